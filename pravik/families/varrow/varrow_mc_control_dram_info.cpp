// The Varrow memory-controller control's DRAM information: the GDDR5 vendor-id and temperature
// words through the mode-register readout, the report of each active sub-channel's DRAM and the
// temperature log "agtvid.log".
#include <array>
#include <span>
#include <string>

#include "pravik/device/controls/clock_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_dram_temperature.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kCaptureLanes = 0x0F000000;
constexpr std::uint32_t kRxReadout = 0x80;
constexpr std::uint32_t kMr1Readout = 0x400;
constexpr std::uint8_t kDwordSpace = 1;
constexpr char kControl[] = "CVarrowMcControl";

}  // namespace

// The readout goes on after an idle wait that timed out as after an idle controller.
std::uint32_t CVarrowMcControl::ReadDramInfo(std::int8_t code, std::int8_t mode)
{
    SaveMcConfig();
    const auto subChannel = static_cast<std::uint32_t>(code);
    SelectPair(subChannel / 2);
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    WaitForMcIdle();
    Modify(kMcSeqTrainStatus, 0, kCaptureLanes);
    ToolPort port(*this);
    std::uint32_t result = 0;
    if (IsGddr5()) {
        WriteRegBroadcast(kMcIoRxcntlDphy0D0, rx | kRxReadout, kDwordSpace);
        result =
            pravik::mc::ReadGddr5InfoWord(port, subChannel & 1, static_cast<std::uint32_t>(mode),
                                          [this](std::uint32_t us) { BusyWait(us); });
        WriteRegBroadcast(kMcIoRxcntlDphy0D0, rx, kDwordSpace);
    } else {
        pravik::mc::SendDramModeRegister(port, m_memory.mr1 | kMr1Readout);
        BusyWait(2);
        result = Read(kMcCaptureD0);
        pravik::mc::SendDramModeRegister(port, m_memory.mr1);
    }
    Modify(kMcSeqTrainStatus, kCaptureLanes, 0);
    RestoreMcConfig();
    return result;
}

// The memory clock as the clock control sets it back, the engine clock as read.
void CVarrowMcControl::RefreshDramInfoClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock)
{
    CClockControl* clocks = m_device->GetClockControl();
    if (clocks == nullptr) {
        return;
    }
    clocks->GetClocks(engineClock, memoryClock, ClockGetFlags{});
    std::uint32_t engineOut = 0;
    clocks->SetClocks(0, &engineOut, *memoryClock, memoryClock, ClockFlags{});
}

bool CVarrowMcControl::DisplayGddr5Info()
{
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    RefreshDramInfoClocks(&engineClock, &memoryClock);
    Printf("GDDR5 Information (%.0fM/%.0fE):\n", memoryClock / 100.0, engineClock / 100.0);
    std::array<std::uint32_t, kMaximumSubChannels> codes = {};
    const std::uint32_t count = GetChannelRemap(codes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto code = static_cast<std::int8_t>(codes[i]);
        const std::uint32_t vid = ReadDramInfo(code, 1);
        Printf("CH %c%d: VID=0x%08x ", 'A' + static_cast<int>(codes[i] >> 1),
               static_cast<int>(codes[i] & 1), vid);
        pravik::mc::Gddr5VendorFields fields = pravik::mc::VendorFieldsOf(vid, false);
        LookupPartNumber(static_cast<std::uint8_t>(fields.vendor),
                         static_cast<std::uint8_t>(fields.revision), fields.density);
        if (std::string(m_memory.partNumber).size() < 4) {
            fields = pravik::mc::VendorFieldsOf(vid, true);
            LookupPartNumber(static_cast<std::uint8_t>(fields.vendor),
                             static_cast<std::uint8_t>(fields.revision), fields.density);
        }
        Printf("%s %s Rev:0x%x ", m_memory.vendor, m_memory.partNumber, fields.revision);
        Printf("Density:%dMb ", static_cast<int>(fields.density));
        Printf("FIFO:%d ", static_cast<int>(fields.fifo));
        Printf(
            "%s",
            pravik::mc::Gddr5TemperatureText(m_memory.partNumber, ReadDramInfo(code, 2)).c_str());
    }
    pravik::mc::FlushConsole();
    RerunTraining();
    SaveRestoreFramebuffer(4);
    return true;
}

// Columns by list position; each sub-channel's pair selected as for its readout.
bool CVarrowMcControl::DisplayOffsets()
{
    std::array<std::uint32_t, kMaximumSubChannels> codes = {};
    const std::uint32_t count = GetChannelRemap(codes);
    ToolPort port(*this);
    pravik::mc::PrintConsole(
        pravik::mc::ChannelOffsetTable(port, std::span<const std::uint32_t>(codes.data(), count),
                                       [this](std::uint32_t code) { SelectPair(code >> 1); }));
    return true;
}

// The frame buffer's start is saved to "mcl0ad.txt" and loaded back around replay off and the
// display pulse first, their answers not looked at; one row for each pair's D0.
bool CVarrowMcControl::LogDRAMTemperature()
{
    if (!IsGddr5()) {
        return false;
    }
    MiscFunctions(1, nullptr, nullptr);
    Gddr5Functions(1, nullptr, nullptr);
    MiscFunctions(2, nullptr, nullptr);
    ToolPort port(*this);
    return pravik::mc::LogDramTemperatures(port, kControl, {GetChannelCount() / 2, false});
}

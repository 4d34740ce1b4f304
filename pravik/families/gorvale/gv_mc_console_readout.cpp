// The console tools' GDDR5 device readout: the DRAMs' vendor-id and temperature words, the
// temperature log "agtvid.log" and the device information report.
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_dram_temperature.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kCaptureLanes = 0x0F000000;

}  // namespace

std::uint32_t CGVMcConsole::RemapByteBits(std::uint32_t value, std::uint32_t map)
{
    return pravik::mc::RemapBits(value & 0xFF, map);
}

// The readout goes on after an idle wait that timed out as after an idle controller.
std::uint32_t CGVMcConsole::ReadGddr5ModeData(std::uint32_t channel, std::uint32_t mode)
{
    const CMcToolSelection selection(m_host);
    SelectChannel(channel);
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    m_host.WaitForMcIdle();
    Write(kMcSeqTrainStatus, Read(kMcSeqTrainStatus) | kCaptureLanes);
    std::uint32_t result = 0;
    if (IsGddr5()) {
        m_host.WriteRegAndMirrors(kMcIoRxcntlDphy0D0,
                                  rx | pravik::mc::MaskOf(kMcIoRxcntlDphy0D0FixedVref));
        result = ReadGddr5Capture(channel, mode);
        m_host.WriteRegAndMirrors(kMcIoRxcntlDphy0D0, rx);
    } else {
        pravik::mc::SendDramModeRegister(m_host, m_memory.modeRegister1 | 0x400);
        m_host.EnvironmentDelay(2);
        result = Read(kMcCaptureD0);
        pravik::mc::SendDramModeRegister(m_host, m_memory.modeRegister1);
    }
    Write(kMcSeqTrainStatus, Read(kMcSeqTrainStatus) & ~kCaptureLanes);
    return result;
}

std::uint32_t CGVMcConsole::ReadGddr5Capture(std::uint32_t channel, std::uint32_t mode)
{
    return pravik::mc::ReadGddr5InfoWord(m_host, channel & 1, mode,
                                         [this](std::uint32_t us) { m_host.EnvironmentDelay(us); });
}

bool CGVMcConsole::LogDramTemperatures()
{
    return pravik::mc::LogDramTemperatures(m_host, Control(), {m_host.McdCount(), false});
}

bool CGVMcConsole::PrintGddr5Information()
{
    RefreshClocks();
    Printf("GDDR5 Information (%.0fM/%.0fE):\n", m_memoryClock / 100.0, m_engineClock / 100.0);
    for (const std::uint32_t ch : m_host.ActiveChannels()) {
        const std::uint32_t v = ReadGddr5ModeData(ch, 1);
        if (m_memory.borrak) {
            Printf("CH %s: VID=0x%08x ", m_host.ChannelName(ch).c_str(), v);
        } else {
            Printf("CH %c%d: VID=0x%08x ", 'A' + static_cast<int>(ch / 2), static_cast<int>(ch & 1),
                   v);
        }
        pravik::mc::Gddr5VendorFields fields = pravik::mc::VendorFieldsOf(v, false);
        std::string vendor;
        std::string part =
            m_host.LookupGddr5PartNumber(fields.vendor, fields.revision, fields.density, &vendor);
        if (part.size() < 4) {
            fields = pravik::mc::VendorFieldsOf(v, true);
            part = m_host.LookupGddr5PartNumber(fields.vendor, fields.revision, fields.density,
                                                &vendor);
        }
        Printf("%s %s Rev:0x%x ", vendor.c_str(), part.c_str(), fields.revision);
        Printf("Density:%dMb ", static_cast<int>(fields.density));
        Printf("FIFO:%d ", static_cast<int>(fields.fifo));
        Printf("%s", pravik::mc::Gddr5TemperatureText(part, ReadGddr5ModeData(ch, 2)).c_str());
    }
    pravik::mc::FlushConsole();
    m_host.RunTraining();
    SaveRestoreFrameBuffer(4);
    return true;
}

// The console tools' GDDR5 device readout: the DRAMs' vendor-id and temperature words, the
// temperature log "agtvid.log" and the device information report.
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc_control_fields.h"
#include "pravik/families/shared/mc_dram_temperature.h"
#include "pravik/families/shared/mc_gddr5_tools.h"

using pravik::mc::Printf;

namespace {

const char kControl[] = "CGVMcControl";

constexpr std::uint32_t kSeqTrainControl = 0xA3A;
constexpr std::uint32_t kRxControl = 0xA4C;
constexpr std::uint32_t kReserveM = 0xA82;
constexpr std::uint32_t kSeqMisc4 = 0xA8C;
constexpr std::uint32_t kCaptureD0 = 0xA7E;
constexpr std::uint32_t kByteRemapD0 = 0xA93;
constexpr std::uint32_t kByteRemapD1 = 0xA94;
constexpr std::uint32_t kBitRemapD0 = 0xAA3;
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
    const std::uint32_t rx = Read(kRxControl);
    m_host.WaitForMcIdle();
    Write(kSeqTrainControl, Read(kSeqTrainControl) | kCaptureLanes);
    std::uint32_t result = 0;
    if (IsGddr5()) {
        m_host.WriteRegAndMirrors(kRxControl, rx | 0x80);
        result = ReadGddr5Capture(channel, mode);
        m_host.WriteRegAndMirrors(kRxControl, rx);
    } else {
        pravik::mc::SendDramModeRegister(m_host, m_memory.modeRegister1 | 0x400);
        m_host.EnvironmentDelay(2);
        result = Read(kCaptureD0);
        pravik::mc::SendDramModeRegister(m_host, m_memory.modeRegister1);
    }
    Write(kSeqTrainControl, Read(kSeqTrainControl) & ~kCaptureLanes);
    return result;
}

// Mode 1 the vendor id, else the temperature, of the channel's half; the bytes back in their
// logical order and bits.
std::uint32_t CGVMcConsole::ReadGddr5Capture(std::uint32_t channel, std::uint32_t mode)
{
    const std::uint32_t mr3 = Bits(Read(kReserveM), 31, 16);
    const std::uint32_t mr7 = Bits(Read(kSeqMisc4), 31, 16);
    if (mode == 1) {
        pravik::mc::SendDramModeRegister(m_host, (mr3 & 0xFF3F) | 0x40);
    } else {
        pravik::mc::SendDramModeRegister(m_host, mr7 | 0x40);
        m_host.EnvironmentDelay(1);
        pravik::mc::SendDramModeRegister(m_host, (mr3 & 0xFF3F) | 0x80);
    }
    m_host.EnvironmentDelay(2);
    const std::uint32_t half = channel & 1;
    const std::uint32_t data = Read(kCaptureD0 + half);
    pravik::mc::SendDramModeRegister(m_host, mr3);
    pravik::mc::SendDramModeRegister(m_host, mr7);
    const std::uint32_t lanes = Read(half == 0 ? kByteRemapD0 : kByteRemapD1);
    std::uint32_t word = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const std::uint32_t lane = Bits(lanes, 2 * k + 1, 2 * k);
        word |=
            RemapByteBits(Bits(data, 8 * lane + 7, 8 * lane), Read(kBitRemapD0 + 4 * half + lane))
            << (8 * k);
    }
    return word;
}

bool CGVMcConsole::ReportDramTemperature()
{
    if (!IsGddr5()) {
        return false;
    }
    MiscFunctions(1, nullptr, nullptr);
    Gddr5Functions(1, nullptr, nullptr, 0);
    MiscFunctions(2, nullptr, nullptr);
    pravik::mc::LogDramTemperatures(m_host, kControl, {m_host.McdCount(), false});
    return true;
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

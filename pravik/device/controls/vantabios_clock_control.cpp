#include "pravik/device/controls/vantabios_clock_control.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vantacmds.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"

namespace {

constexpr std::uint32_t kMemClockFlag26 = 0x4000000;
constexpr std::uint32_t kMemClockFlag28 = 0x10000000;
constexpr std::uint32_t kFirstGPUPLLFormat = 2;
constexpr std::uint32_t kFirstGPUPLLContent = 2;
constexpr const char* kNoImage =
    "CVANTABIOSClockControl::GetDefaultClocks() - cannot find valid ROM image";

// Bytes of the firmware information table each reader needs.
constexpr std::uint32_t kDefaultClocksEnd = vbios::kFirmwareDefaultMemoryClock + 4;
constexpr std::uint32_t kGPUPLLEnd = vbios::kFirmwareGPUPLLOutput + 4;
constexpr std::uint32_t kClockReportEnd = vbios::kFirmwareReferenceClock + 2;

// The firmware information table of the device's image, when it is there and declares at
// least the bytes a reader needs; a shorter one is an Error line and counts as absent.
class FirmwareInfo {
public:
    FirmwareInfo(CGraphicsDevice* device, const char* reader, std::uint32_t needed)
        : m_table(VANTABIOS_GetFirmwareInfo(device->GetVBIOSImage(), device->GetROMSize()))
    {
        if (m_table != nullptr && vbios::Word(m_table) < needed) {
            Error() << std::hex << "CVANTABIOSClockControl::" << reader
                    << "() - firmware information table of 0x" << vbios::Word(m_table)
                    << " bytes ends before byte 0x" << needed << std::endl;
            m_table = nullptr;
        }
    }

    const std::uint8_t* Table() const { return m_table; }
    bool Present() const { return m_table != nullptr; }
    // 0 without a table.
    std::uint32_t Dword(std::uint32_t offset) const
    {
        return m_table != nullptr ? vbios::Dword(m_table + offset) : 0;
    }
    std::uint32_t Word(std::uint32_t offset) const
    {
        return m_table != nullptr ? vbios::Word(m_table + offset) : 0;
    }
    std::uint32_t Byte(std::uint32_t offset) const
    {
        return m_table != nullptr ? m_table[offset] : 0;
    }

private:
    const std::uint8_t* m_table;
};

// A clock of 10 kHz units in MHz, two decimals.
std::string Megahertz(std::uint32_t clock)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << clock * 0.01;
    return text.str();
}

// The same computed in whole numbers: MHz, ".", hundredths as two digits.
std::string WholeMegahertz(std::uint32_t clock)
{
    std::ostringstream text;
    text << clock / 100 << "." << std::setw(2) << std::setfill('0') << clock % 100;
    return text.str();
}

// The five lines of one PLL of the clock report.
void WritePLLLines(std::ostream& text, std::uint32_t referenceClock, std::uint32_t maximum,
                   std::uint32_t minimum)
{
    text << "\tReference frequency\t:  " << Megahertz(referenceClock) << " MHz\n";
    text << "\tReference divider\t\t:  " << std::setw(4) << std::setfill('0') << 1 << "\n";
    text << "\tFeedback divider\t\t:  " << std::setw(4) << std::setfill('0') << 1 << "\n";
    text << "\tMaximum frequency \t:  " << Megahertz(maximum) << " MHz\n";
    text << "\tMinimum frequency\t\t:  " << Megahertz(minimum) << " MHz\n";
}

template <std::size_t N>
const char* CopyText(std::array<char, N>& buffer, const std::string& text)
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), length, buffer.begin());
    buffer[length] = '\0';
    return buffer.data();
}

}  // namespace

bool CVANTABIOSClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                       std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                       ClockFlags flags)
{
    std::uint16_t format = 0;
    std::uint16_t content = 0;
    if (VANTABIOS_GetCommandTableRevision(m_pDevice, &format, &content) && format == 0 &&
        content == 0) {
        Error() << "CVANTABIOSClockControl::SetClocks() - memory clock command table revision "
                   "0.0 is not usable, no clock set"
                << std::endl;
        return false;
    }
    bool result = true;
    if (flags.RestoreClocks != 0 && !GetDefaultClocks(&engineClock, &memoryClock)) {
        engineClock = 0;
        memoryClock = 0;
        result = false;
    }
    std::uint32_t memoryClockWord = memoryClock;
    memoryClockWord |= flags.MemClockFlag26 != 0 ? kMemClockFlag26 : 0;
    memoryClockWord |= flags.MemClockFlag28 != 0 ? kMemClockFlag28 : 0;
    if (engineClock != 0 && !VANTABIOS_SetEngineClock(m_pDevice, engineClock)) {
        Error() << "CVANTABIOSClockControl::SetClocks() - failed to set Engine clock via VANTABIOS"
                << std::endl;
        result = false;
    }
    if (memoryClockWord != 0 && !ChangeMemoryClock(memoryClockWord, flags)) {
        result = false;
    }
    VANTABIOS_GetEngineClock(m_pDevice, engineClockOut);
    VANTABIOS_GetMemoryClock(m_pDevice, memoryClockOut);
    Debug() << "CVANTABIOSClockControl::SetClocks() - Get Engine clock to" << *engineClockOut
            << std::endl;
    Debug() << "CVANTABIOSClockControl::SetClocks() - Get Memory clock to" << *memoryClockOut
            << std::endl;
    return result;
}

bool CVANTABIOSClockControl::ChangeMemoryClock(std::uint32_t memoryClockWord, ClockFlags flags)
{
    bool result = true;
    if (!m_pDevice->StopDisplayControllers()) {
        Error() << "CVANTABIOSClockControl::SetClocks() - failed to perform pre-memory clock "
                   "change routine"
                << std::endl;
        result = false;
    }
    if (flags.KeepDisplaysOn == 0) {
        m_pDevice->DisableDisplays();
    }
    if (!m_pDevice->EnsureMCUcodeLoaded()) {
        Error() << "CVANTABIOSClockControl::SetClocks() - failed to load WMLIB MC ucode"
                << std::endl;
        result = false;
    } else if (!VANTABIOS_SetMemoryClock(m_pDevice, memoryClockWord)) {
        Error() << "CVANTABIOSClockControl::SetClocks() - failed to set Memory clock via VANTABIOS"
                << std::endl;
        result = false;
    }
    if (flags.KeepDisplaysOn == 0) {
        m_pDevice->EnableDisplays();
    }
    if (!m_pDevice->RestoreDisplayControllers()) {
        Error() << "CVANTABIOSClockControl::SetClocks() - failed to perform post-memory clock "
                   "change routine"
                << std::endl;
        result = false;
    }
    return result;
}

bool CVANTABIOSClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                       ClockGetFlags /*flags*/)
{
    static const char* const kFailed =
        "CVANTABIOSClockControl::GetClocks() - failed to retrieve current engine clock. Check if "
        "VBIOS is available.";
    bool result = true;
    if (!VANTABIOS_GetEngineClock(m_pDevice, engineClock)) {
        Error() << kFailed << std::endl;
        result = false;
    }
    if (!VANTABIOS_GetMemoryClock(m_pDevice, memoryClock)) {
        Error() << kFailed << std::endl;
        result = false;
    }
    return result;
}

bool CVANTABIOSClockControl::GetDefaultClocks(std::uint32_t* engineClock,
                                              std::uint32_t* memoryClock)
{
    if (m_pDevice->GetVBIOSImage() == nullptr) {
        Warning() << kNoImage << std::endl;
        return false;
    }
    const FirmwareInfo info(m_pDevice, "GetDefaultClocks", kDefaultClocksEnd);
    Debug() << "CVANTABIOSClockControl::GetDefaultClocks() - vanta_firmware_ptr = "
            << static_cast<const void*>(info.Table()) << std::endl;
    *engineClock = info.Dword(vbios::kFirmwareDefaultEngineClock);
    *memoryClock = info.Dword(vbios::kFirmwareDefaultMemoryClock);
    if (!info.Present()) {
        return false;
    }
    Debug() << "CVANTABIOSClockControl::GetDefaultClocks() - engclock = " << *engineClock
            << std::endl;
    Debug() << "CVANTABIOSClockControl::GetDefaultClocks() - memclock = " << *memoryClock
            << std::endl;
    return true;
}

bool CVANTABIOSClockControl::GetGPUPLLFreq(std::uint32_t* frequency)
{
    const FirmwareInfo info(m_pDevice, "GetGPUPLLFreq", kGPUPLLEnd);
    if (!info.Present()) {
        Error() << "CVANTABIOSClockControl::GetGPUPLLFreq() - cannot determine VANTA_FIRMWARE_INFO "
                   "tablefind valid ROM image."
                << std::endl;
        return false;
    }
    const std::uint32_t format = info.Byte(vbios::kTableFormatRevision);
    const std::uint32_t content = info.Byte(vbios::kTableContentRevision);
    if (format < kFirstGPUPLLFormat ||
        (format == kFirstGPUPLLFormat && content < kFirstGPUPLLContent)) {
        Error() << "CVANTABIOSClockControl::GetGPUPLLFreq() - VANTA_FIRMWARE_INFO revision too old."
                << std::endl;
        return false;
    }
    *frequency = info.Dword(vbios::kFirmwareGPUPLLOutput);
    return true;
}

const char* CVANTABIOSClockControl::GetDeviceInfoText()
{
    char line[128];
    std::string text;
    std::snprintf(line, sizeof line, "ASIC DeviceID\t= 0x%04X\n",
                  unsigned{m_pDevice->GetDeviceID()});
    text += line;
    std::snprintf(line, sizeof line,
                  "Memory Aperture\t= 0x%" PRIX64 "\nRegister Aperture\t= 0x%" PRIX64 "\n",
                  m_pDevice->GetMemoryAperture(), m_pDevice->GetRegisterAperture());
    text += line;
    std::snprintf(line, sizeof line, "IO Base Address  \t= 0x%08X\n",
                  unsigned{m_pDevice->GetIOBase()});
    text += line;
    std::snprintf(line, sizeof line, "ROM Segment\t= %p\n",
                  static_cast<const void*>(m_pDevice->GetVBIOSImage()));
    text += line;
    return CopyText(m_szDeviceInfo, text);
}

const char* CVANTABIOSClockControl::GetClockInfoText()
{
    if (m_pDevice->GetVBIOSImage() == nullptr) {
        Warning() << kNoImage << std::endl;
        return CopyText(m_szClockInfo, "VBIOS ROM not available");
    }
    std::uint32_t defaultEngine = 0;
    std::uint32_t defaultMemory = 0;
    GetDefaultClocks(&defaultEngine, &defaultMemory);
    std::uint32_t currentEngine = 0;
    std::uint32_t currentMemory = 0;
    GetClocks(&currentEngine, &currentMemory, ClockGetFlags{1});
    const FirmwareInfo info(m_pDevice, "GetClockInfoText", kClockReportEnd);
    const std::uint32_t referenceClock = info.Word(vbios::kFirmwareReferenceClock);

    std::ostringstream text;
    text << "General Clock info :\n";
    text << "\tMemory Clock Setting\t:  " << WholeMegahertz(defaultMemory) << " MHz"
         << "\t\tCurrently set to :   " << Megahertz(currentMemory) << " MHz\t\n";
    text << "\tEngine Clock Setting\t:  " << Megahertz(defaultEngine) << " MHz \n";
    text << "\t\tCurrently set to :   " << Megahertz(currentEngine) << " MHz\t\n";
    text << "\nMemory Clock info :\n";
    WritePLLLines(text, referenceClock, info.Dword(vbios::kFirmwareMaxMemoryPLLOutput),
                  info.Word(vbios::kFirmwareMinMemoryPLLOutput));
    text << "Engine Clock info :\n";
    WritePLLLines(text, referenceClock, info.Dword(vbios::kFirmwareMaxEnginePLLOutput),
                  info.Word(vbios::kFirmwareMinEnginePLLOutput));
    return CopyText(m_szClockInfo, text.str());
}

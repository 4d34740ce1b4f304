#include "pravik/families/ravo/ravo_wattmode_control.h"

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/text_copy.h"

namespace {

constexpr std::uint32_t kPowerManagement = 390;
constexpr std::uint32_t kDpmEnabled = 1u << 0;
constexpr std::uint32_t kDpmProfile = 451;
constexpr unsigned kProfileShift = 2;
constexpr std::uint32_t kProfileMask = 0x3;
constexpr std::uint32_t kModeBits = 0xFF;
constexpr std::uint32_t kModeApplied = 1u << 31;
constexpr std::uint32_t kNotSupported = 2;
constexpr std::uint32_t kProfileCount = 3;
const char* const kProfileNames[kProfileCount] = {"Low", "Medium", "High"};

}  // namespace

CRavoWattmodeControl::CRavoWattmodeControl(CGraphicsDevice* device) : CWattmodeControl(device)
{
    m_modeFlags = 1;
}

bool ReadScratchMode(CGraphicsDevice& device, std::uint32_t* mode)
{
    const std::uint32_t scratch = device.GetStatusScratchRegister();
    if (scratch == 0) {
        Error() << "CUlmarWattmodeControl::GetWMMode() - Valid scratch register not found. PRAVIK "
                   "cannot determine current WM mode."
                << std::endl;
        return false;
    }
    *mode = device.MMRegRead32(scratch) & kModeBits;
    return true;
}

bool CRavoWattmodeControl::GetWMMode(std::uint32_t* mode)
{
    return ReadScratchMode(*m_pDevice, mode);
}

bool CRavoWattmodeControl::SetWMMode(std::uint32_t mode)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        return false;
    }
    mode &= 0xFFFF;
    const std::uint32_t engineClock = table->GetEngineClock(mode, 0);
    const std::uint32_t memoryClock = table->GetMemoryClock(mode, 0);
    const std::uint32_t vddc = table->GetVDDC(mode, 0);
    if (engineClock == 0 || memoryClock == 0 || vddc == 0) {
        return true;
    }
    CVoltageControl* voltage = m_pDevice->GetVoltageControl();
    CClockControl* clocks = m_pDevice->GetClockControl();
    if (voltage == nullptr || clocks == nullptr) {
        Error() << "CRavoWattmodeControl::SetWMMode() - device has no "
                << (voltage == nullptr ? "voltage" : "clock") << " control" << std::endl;
        return false;
    }
    if (!voltage->SetVDDC(vddc / 1000.0)) {
        Error() << "CRavoWattmodeControl::SetWMMode() - SetVDDC failed" << std::endl;
        return false;
    }
    std::uint32_t engineOut = 0;
    std::uint32_t memoryOut = 0;
    if (!clocks->SetClocks(engineClock, &engineOut, memoryClock, &memoryOut, ClockFlags{})) {
        Error() << "CRavoWattmodeControl::SetWMMode() - SetClocks failed" << std::endl;
        return false;
    }
    const std::uint32_t scratch = m_pDevice->GetStatusScratchRegister();
    if (scratch == 0) {
        Error() << "CRavoWattmodeControl::SetWMMode() - Valid scratch register not found. PRAVIK "
                   "cannot store WMLIB init status."
                << std::endl;
        return true;
    }
    m_pDevice->MMRegWrite32(scratch, (m_pDevice->MMRegRead32(scratch) & ~kModeBits) |
                                         (mode & kModeBits) | kModeApplied);
    return true;
}

bool CRavoWattmodeControl::QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                             std::uint32_t detail)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    return table != nullptr && table->QueryWMMode(buffer, size, mode, detail);
}

void CRavoWattmodeControl::DumpWattmodeTable(std::ostream& stream)
{
    if (CWattmodeTable* table = m_pDevice->GetWattmodeTable()) {
        LogTable(stream, *table);
    }
}

bool CRavoWattmodeControl::QueryDPMStatusReport(char* /*buffer*/, std::uint32_t /*size*/,
                                                std::uint32_t /*detail*/)
{
    return false;
}

std::uint32_t CRavoWattmodeControl::ForceDPMState(std::uint32_t /*domain*/, std::uint32_t /*state*/)
{
    return kNotSupported;
}

std::uint32_t CRavoWattmodeControl::UnForceDPMState(std::uint32_t /*domain*/)
{
    return kNotSupported;
}

std::uint32_t CRavoWattmodeControl::IsForcedDPMState(std::uint32_t domain)
{
    if (domain != 0) {
        return kNotSupported;
    }
    return IsDPMEnabled(0) ? 1 : 0;
}

std::uint32_t CRavoWattmodeControl::GetDPMStatus(std::uint32_t domain)
{
    return domain != 0 ? kNotSupported : 1;
}

bool CRavoWattmodeControl::IsDPMEnabled(std::uint32_t domain)
{
    return domain == 0 && (m_pDevice->MMRegRead32(kPowerManagement) & kDpmEnabled) != 0;
}

bool CRavoWattmodeControl::EnableDPM(std::uint32_t domain, bool enable)
{
    if (domain == 0) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kPowerManagement) & ~kDpmEnabled;
        m_pDevice->MMRegWrite32(kPowerManagement, enable ? value | kDpmEnabled : value);
    }
    return true;
}

std::uint32_t CRavoWattmodeControl::GetCurrentDPMState(std::uint32_t domain)
{
    return domain != 0 ? 0 : (m_pDevice->MMRegRead32(kDpmProfile) >> kProfileShift) & kProfileMask;
}

std::uint32_t CRavoWattmodeControl::GetMaxNumDPMStates(std::uint32_t domain)
{
    return domain == 0 ? kProfileCount : 0;
}

bool CRavoWattmodeControl::GetDPMStateDescription(std::uint32_t domain, std::uint32_t state,
                                                  char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0 || domain != 0) {
        return false;
    }
    buffer[0] = '\0';
    if (state >= GetMaxNumDPMStates(0)) {
        return false;
    }
    return pravik::CopyTextToBuffer(kProfileNames[state], buffer, size);
}

#include "pravik/families/ravo/ravo_wattmode_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/power/power_state_change.h"

namespace {

constexpr std::uint32_t kModeBits = 0xFF;
constexpr std::uint32_t kNotSupported = 2;
// GENERAL_PWRMGT switches DPM; the clock profile in force is in bits 3:2 of 451.
constexpr DomainZeroDPMLayout kDPMLayout = {390, 451, 2, 2};

}  // namespace

CRavoWattmodeControl::CRavoWattmodeControl(CGraphicsDevice* device)
    : CDomainZeroWattmodeControl(device, kDPMLayout)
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
    // A mode applied without a scratch register to record it in still counts.
    pravik::power_manager::StoreScratchMode(*m_pDevice, mode,
                                            "CRavoWattmodeControl::SetWMMode() - ");
    return true;
}

// Only the table's text, without the table on the Debug stream.
bool CRavoWattmodeControl::QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                             std::uint32_t detail)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    return table != nullptr && table->QueryWMMode(buffer, size, mode, detail);
}

bool CRavoWattmodeControl::QueryDPMStatusReport(char* /*buffer*/, std::uint32_t /*size*/,
                                                std::uint32_t /*detail*/)
{
    return false;
}

std::uint32_t CRavoWattmodeControl::ForceDomainState(std::uint32_t /*state*/)
{
    return kNotSupported;
}

std::uint32_t CRavoWattmodeControl::UnForceDomainState()
{
    return kNotSupported;
}

std::uint32_t CRavoWattmodeControl::IsDomainStateForced()
{
    return IsDPMEnabled(kDPMDomain) ? 1 : 0;
}

std::uint32_t CRavoWattmodeControl::DomainStatus()
{
    return 1;
}

// Answers true for any domain; only domain 0 has the switch.
bool CRavoWattmodeControl::EnableDPM(std::uint32_t domain, bool enable)
{
    CDomainZeroWattmodeControl::EnableDPM(domain, enable);
    return true;
}

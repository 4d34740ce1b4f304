/*
 * Guards clock changes against running DPM, works out the engine clock from PLL registers and
 * passes monitor requests to the SMC. SetClocks and SetDPMMonitorControl depend on IsDPMEnabled in
 * opposite ways: the first needs it off, the second on. Registers are reached through the device,
 * and the reference clock held by the object scales the PLL result.
 */
#include "pravik/families/sorlen/sorlen_clock_control.h"

#include <cstdio>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/smc/smc_mailbox_control.h"
#include "pravik/platform/files.h"

namespace {

constexpr std::uint32_t kGeneralPowerManagement = 399;
constexpr std::uint32_t kEnginePLLControl = 384;
constexpr std::uint32_t kEnginePLLFeedback = 386;
constexpr std::uint32_t kProfileIndex = 411;

constexpr std::uint32_t kFeedbackBits = 0x3FFFFFF;
constexpr std::uint32_t kPostDividerEnable = 1u << 2;
constexpr std::uint32_t kDPMMonitorRestart = 0x1A;
constexpr std::uint32_t kSMCRunningId = 5;

std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    // The field has to be narrower than 32 bits, or the shift by its width would be undefined.
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

}  // namespace

CSorlenClockControl::CSorlenClockControl(CGraphicsDevice* device)
    : CPllFallbackClockControl(device, "CSorlenClockControl")
{
}

bool CSorlenClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                    std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                    ClockFlags flags)
{
    // The test comes first, so a refusal leaves both out values as they were.
    if (IsDPMEnabled()) {
        return false;
    }
    return CVANTABIOSClockControl::SetClocks(engineClock, engineClockOut, memoryClock,
                                             memoryClockOut, flags);
}

// F / 16384 x reference / (reference divider + 1), over the post divider when it is on.
std::uint32_t CSorlenClockControl::EngineClockFromPLL()
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kEnginePLLControl);
    const std::uint32_t feedback = m_pDevice->MMRegRead32(kEnginePLLFeedback) & kFeedbackBits;
    // Feedback 0x280000 stands for 160; with a reference of 2700 and a divider field of 5 that
    // makes 160 x 2700 / 6 = 72000, or 720 MHz.
    const double vco = feedback / 16384.0 * m_ReferenceClock / (Bits(control, 9, 4) + 1);
    // Two post divider fields of 0 give 2, so the divisor is never zero: 72000 becomes 36000.
    const std::uint32_t divider =
        (control & kPostDividerEnable) != 0 ? Bits(control, 19, 16) + Bits(control, 15, 12) + 2 : 1;
    return static_cast<std::uint32_t>(vco) / divider;
}

// A device whose initialisation built no SMC control answers false.
bool CSorlenClockControl::SetDPMMonitorControl(std::uint32_t id, std::uint32_t /*value*/)
{
    if (id != 0) {
        return false;
    }
    Debug() << "CSorlenClockControl::SetDPMMonitorControl()" << std::endl;
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc == nullptr || !IsDPMEnabled()) {
        return false;
    }
    smc->send_cmd(kDPMMonitorRestart);
    return true;
}

bool CSorlenClockControl::GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* value)
{
    // The cast gives null both when there is no SMC control and when it is of another type.
    auto* smc = dynamic_cast<CSMCMailboxControl*>(m_pDevice->GetSMCControl());
    // The id is sorted out before the SMC is needed, so an unknown id gets the warning even
    // without one.
    if (id <= 2 || id == kSMCRunningId) {
        if (smc == nullptr) {
            return false;
        }
        if (id == kSMCRunningId) {
            *value = smc->IsSMCRunning() ? 1 : 0;
        } else {
            smc->GetDPMStatusField(id, value);
        }
        return true;
    }
    Warning() << "CSorlenClockControl::GetDPMMonitorStatus() - id not recognized" << std::endl;
    return false;
}

std::unique_ptr<CSorlenClockControl> CSorlenClockControl::Clone() const
{
    auto copy = std::make_unique<CSorlenClockControl>(m_pDevice);
    // The constructor takes only the device, so the reference clock is carried over here.
    copy->m_ReferenceClock = m_ReferenceClock;
    return copy;
}

void CSorlenClockControl::DumpRegisters(const char* fileName)
{
    // The three lines come to 123 characters plus the terminator; a fourth as long as the first
    // would be cut short.
    char text[160];
    std::snprintf(text, sizeof text,
                  "mmGENERAL_PWRMGT        = 0x%08X\n"
                  "mmCG_SPLL_FUNC_CNTL     = 0x%08X\n"
                  "mmTARGET_AND_CURRENT_PROFILE_INDEX  = 0x%08X\n",
                  m_pDevice->MMRegRead32(kGeneralPowerManagement),
                  m_pDevice->MMRegRead32(kEnginePLLControl), m_pDevice->MMRegRead32(kProfileIndex));
    std::string error;
    pravik::platform::WriteWholeFile(fileName, std::string_view(text), &error);
}

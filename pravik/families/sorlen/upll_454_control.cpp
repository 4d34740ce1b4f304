#include "pravik/families/sorlen/upll_454_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/upll_search.h"
#include "pravik/device/graphics_device.h"

using namespace pravik::upll;

CUpll454Control::CUpll454Control(CGraphicsDevice* device, const UPLLLayout& layout)
    : CUPLLControl(device, layout)
{
    ReadAtConstruction([this, device] {
        LogIdentity();
        Debug() << Layout().className << "::pDevice  = " << static_cast<const void*>(device)
                << std::endl;
    });
}

void CUpll454Control::LogIdentity()
{
    Debug() << Layout().className << "::this  = " << static_cast<const void*>(this) << std::endl;
    Debug() << Layout().className << "::m_pDevice  = " << static_cast<const void*>(m_pDevice)
            << std::endl;
}

void CUpll454Control::LogUpdate(std::uint32_t updateAsic)
{
    Debug() << "UpdateUPLL(), update_asic  = " << updateAsic << std::endl;
    LogIdentity();
}

void CUpll454Control::TraceRead(std::uint32_t reg)
{
    Trace("REGR", reg, m_pDevice->MMRegRead32(reg));
}

void CUpll454Control::TracedWrite(std::uint32_t reg, std::uint32_t value)
{
    Trace("REGW", reg, value);
    m_pDevice->MMRegWrite32(reg, value);
}

bool CUpll454Control::PollControlAck(std::uint32_t& control)
{
    Debug() << "poll CG_UPLL_FUNC_CNTL and check if CTLACK and CTLACK2 get asserted " << std::endl;
    const std::uint32_t reg = Layout().registers.control;
    control = m_pDevice->MMRegRead32(reg);
    return PollBits(reg, kControlAck, control);
}

// The handshake of the programming sequence; the request and acknowledge bits are cleared in
// the last value read and written back.
bool CUpll454Control::Handshake(std::uint32_t& control)
{
    const std::uint32_t reg = Layout().registers.control;
    TraceRead(reg);
    const bool acknowledged = PollControlAck(control);
    if (!acknowledged) {
        Debug() << "ERROR - Time out waiting for CTLACK/CTLACK2" << std::endl;
    }
    control &= ~(kControlRequest | kControlAck);
    TracedWrite(reg, control);
    TraceRead(reg);
    return acknowledged;
}

bool CUpll454Control::ProgramPLL(const Values& values)
{
    const UPLLRegisters& registers = Layout().registers;
    std::uint32_t control = values.control;
    std::uint32_t feedback = values.feedback;
    if ((control & kPowerUpDefault) == kPowerUpDefault) {
        Debug() << "STEP 0 - UPLL in power up default state. Applying one time sequence."
                << std::endl;
        feedback = WithFeedback(feedback, kOneTimeFeedback);
        control &= ~kReset;
        m_pDevice->MMRegWrite32(registers.feedback, feedback);
        m_pDevice->MMRegWrite32(registers.control, control);
    }
    const std::uint32_t bypassed = WithSources(values.postDividers, kSourceBCLK);
    m_pDevice->MMRegWrite32(registers.postDividers, bypassed);
    control &= ~kSleep;
    m_pDevice->MMRegWrite32(registers.control, control);

    Debug() << "STEP 1 - put PLL in bypass mode" << std::endl;
    control = (control & ~kControlRequest) | kBypass;
    TracedWrite(registers.control, control);
    m_pDevice->MMRegWrite32(registers.feedback, feedback);
    m_pDevice->MicroSecondDelay(kResetWait);
    control |= kControlRequest;
    TracedWrite(registers.control, control);
    bool result = Handshake(control);

    Debug() << "STEP 2 - assert PLL_RESET" << std::endl;
    control |= kReset;
    TracedWrite(registers.control, control);
    feedback = WithFeedback(feedback, m_UPLL_FB_DIV);
    control = WithRefDiv(control, m_UPLL_REF_DIV);
    Debug() << "STEP 3 - set FB/REF/POST divider values" << std::endl;
    TracedWrite(registers.control, control);
    m_pDevice->MMRegWrite32(registers.feedback, feedback);
    const std::uint32_t dividers = ProgrammedPostDividers(bypassed);
    TracedWrite(registers.postDividers, dividers);
    Debug() << "STEP 4 - wait for minimum reset time" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);
    Debug() << "STEP 5 - deassert PLL_RESET" << std::endl;
    control &= ~kReset;
    TracedWrite(registers.control, control);
    Debug() << "STEP 6 - wait for PLL to lock" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);

    Debug() << "STEP 7 - switch from bypass to normal mode" << std::endl;
    control &= ~kBypass;
    TracedWrite(registers.control, control);
    control |= kControlRequest;
    TracedWrite(registers.control, control);
    result = Handshake(control) && result;
    m_pDevice->MMRegWrite32(registers.postDividers, WithSources(dividers, kSourceUPLL));
    return result;
}

bool CUpll454Control::TurnOffUPLL()
{
    const UPLLRegisters& registers = Layout().registers;
    const char* className = Layout().className;
    std::uint32_t control = m_pDevice->MMRegRead32(registers.control);
    const std::uint32_t postDividers = m_pDevice->MMRegRead32(registers.postDividers);
    const std::uint32_t feedback = m_pDevice->MMRegRead32(registers.feedback);
    Debug() << className << "::TurnOffUPLL - put PLL source to BCLK" << std::endl;
    m_pDevice->MMRegWrite32(registers.postDividers, WithSources(postDividers, kSourceBCLK));
    if (TurnOffSkipsBypass(control)) {
        m_pDevice->MMRegWrite32(registers.control, control | kSleep);
        return true;
    }
    Debug() << className << "::TurnOffUPLL - put PLL in bypass mode" << std::endl;
    control = (control & ~kControlRequest) | kBypass;
    TracedWrite(registers.control, control);
    m_pDevice->MMRegWrite32(registers.feedback, feedback | kTurnOffFeedback);
    m_pDevice->MicroSecondDelay(kResetWait);
    control |= kControlRequest;
    TracedWrite(registers.control, control);
    TraceRead(registers.control);
    const bool acknowledged = PollControlAck(control);
    if (!acknowledged) {
        Error() << className << "::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2" << std::endl;
    }
    control &= ~kControlRequest;
    TracedWrite(registers.control, control);
    m_pDevice->MMRegWrite32(registers.control, control | kSleep);
    return acknowledged;
}

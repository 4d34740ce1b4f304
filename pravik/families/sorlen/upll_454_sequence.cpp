#include "pravik/families/sorlen/upll_454_sequence.h"

#include <ostream>

#include "pravik/device/controls/upll_search.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/tool_log.h"

namespace {

using pravik::upll::WithFeedback;
using pravik::upll::WithRefDiv;
using pravik::upll::WithSources;

// CG_UPLL_FUNC_CNTL and its bits.
constexpr std::uint32_t kFuncCntl = 454;
constexpr std::uint32_t kReset = 1u << 0;
constexpr std::uint32_t kSleep = 1u << 1;
constexpr std::uint32_t kBypass = 1u << 2;
constexpr std::uint32_t kControlRequest = 1u << 3;
constexpr std::uint32_t kPowerUpDefault = kBypass | kReset;
constexpr std::uint32_t kControlAck = 0xC0000000;
// Post dividers and clock sources.
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kSourceBCLK = 1;
constexpr std::uint32_t kSourceUPLL = 2;
// Feedback divider.
constexpr std::uint32_t kFuncCntl3 = 456;
constexpr std::uint32_t kOneTimeFeedback = 0x050000;
constexpr std::uint32_t kTurnOffFeedback = 1u << 0;

constexpr std::uint32_t kResetWait = 10000;
constexpr std::uint32_t kPollWait = 1000;
constexpr int kPollReads = 10;

}  // namespace

CUpll454Sequence::CUpll454Sequence(CGraphicsDevice* device, const void* control,
                                   const char* className)
    : m_pDevice(device), m_control(control), m_className(className)
{
}

CUpll454Sequence::Registers CUpll454Sequence::Start(std::uint32_t updateAsic)
{
    Debug() << "UpdateUPLL(), update_asic  = " << std::dec << updateAsic << std::endl;
    Debug() << m_className << "::this  = " << m_control << std::endl;
    Debug() << m_className << "::m_pDevice  = " << static_cast<const void*>(m_pDevice) << std::endl;
    const Registers registers{m_pDevice->MMRegRead32(kFuncCntl), m_pDevice->MMRegRead32(kFuncCntl2),
                              m_pDevice->MMRegRead32(kFuncCntl3)};
    Debug() << "upll_func_cntl  = 0x" << pravik::Hex(registers.control, 8) << std::endl;
    Debug() << "upll_func_cntl2 = 0x" << pravik::Hex(registers.control2, 8) << std::endl;
    Debug() << "upll_func_cntl3 = 0x" << pravik::Hex(registers.control3, 8) << std::endl;
    return registers;
}

void CUpll454Sequence::TraceRead(std::uint32_t reg)
{
    Debug() << "REGR : 0x" << pravik::Hex(reg, 8) << " = 0x"
            << pravik::Hex(m_pDevice->MMRegRead32(reg), 8) << std::endl;
}

void CUpll454Sequence::TracedWrite(std::uint32_t reg, std::uint32_t value)
{
    Debug() << "REGW : 0x" << pravik::Hex(reg, 8) << " = 0x" << pravik::Hex(value, 8) << std::endl;
    m_pDevice->MMRegWrite32(reg, value);
}

bool CUpll454Sequence::PollControlAck(std::uint32_t& control)
{
    Debug() << "poll CG_UPLL_FUNC_CNTL and check if CTLACK and CTLACK2 get asserted " << std::endl;
    control = m_pDevice->MMRegRead32(kFuncCntl);
    for (int read = 0; read < kPollReads; ++read) {
        if ((control & kControlAck) == kControlAck) {
            return true;
        }
        control = m_pDevice->MMRegRead32(kFuncCntl);
        m_pDevice->MicroSecondDelay(kPollWait);
    }
    return false;
}

// The handshake of the programming sequence; the request and acknowledge bits are cleared in
// the last value read and written back.
bool CUpll454Sequence::Handshake(std::uint32_t& control)
{
    TraceRead(kFuncCntl);
    const bool acknowledged = PollControlAck(control);
    if (!acknowledged) {
        Debug() << "ERROR - Time out waiting for CTLACK/CTLACK2" << std::endl;
    }
    control &= ~(kControlRequest | kControlAck);
    TracedWrite(kFuncCntl, control);
    TraceRead(kFuncCntl);
    return acknowledged;
}

bool CUpll454Sequence::Program(Registers registers, std::uint32_t feedback, std::uint32_t refDiv,
                               const PostDividers& postDividers)
{
    std::uint32_t control = registers.control;
    std::uint32_t control3 = registers.control3;
    if ((control & kPowerUpDefault) == kPowerUpDefault) {
        Debug() << "STEP 0 - UPLL in power up default state. Applying one time sequence."
                << std::endl;
        control3 = WithFeedback(control3, kOneTimeFeedback);
        control &= ~kReset;
        m_pDevice->MMRegWrite32(kFuncCntl3, control3);
        m_pDevice->MMRegWrite32(kFuncCntl, control);
    }
    const std::uint32_t bypassed = WithSources(registers.control2, kSourceBCLK);
    m_pDevice->MMRegWrite32(kFuncCntl2, bypassed);
    control &= ~kSleep;
    m_pDevice->MMRegWrite32(kFuncCntl, control);

    Debug() << "STEP 1 - put PLL in bypass mode" << std::endl;
    control = (control & ~kControlRequest) | kBypass;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl3, control3);
    m_pDevice->MicroSecondDelay(kResetWait);
    control |= kControlRequest;
    TracedWrite(kFuncCntl, control);
    bool result = Handshake(control);

    Debug() << "STEP 2 - assert PLL_RESET" << std::endl;
    control |= kReset;
    TracedWrite(kFuncCntl, control);
    control3 = WithFeedback(control3, feedback);
    control = WithRefDiv(control, refDiv);
    Debug() << "STEP 3 - set FB/REF/POST divider values" << std::endl;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl3, control3);
    const std::uint32_t dividers = postDividers(bypassed);
    TracedWrite(kFuncCntl2, dividers);
    Debug() << "STEP 4 - wait for minimum reset time" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);
    Debug() << "STEP 5 - deassert PLL_RESET" << std::endl;
    control &= ~kReset;
    TracedWrite(kFuncCntl, control);
    Debug() << "STEP 6 - wait for PLL to lock" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);

    Debug() << "STEP 7 - switch from bypass to normal mode" << std::endl;
    control &= ~kBypass;
    TracedWrite(kFuncCntl, control);
    control |= kControlRequest;
    TracedWrite(kFuncCntl, control);
    result = Handshake(control) && result;
    m_pDevice->MMRegWrite32(kFuncCntl2, WithSources(dividers, kSourceUPLL));
    return result;
}

bool CUpll454Sequence::TurnOff(bool skipWhenBypassed)
{
    std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    const std::uint32_t control2 = m_pDevice->MMRegRead32(kFuncCntl2);
    const std::uint32_t control3 = m_pDevice->MMRegRead32(kFuncCntl3);
    Debug() << m_className << "::TurnOffUPLL - put PLL source to BCLK" << std::endl;
    m_pDevice->MMRegWrite32(kFuncCntl2, WithSources(control2, kSourceBCLK));
    if (skipWhenBypassed && (control & kBypass) != 0) {
        m_pDevice->MMRegWrite32(kFuncCntl, control | kSleep);
        return true;
    }
    Debug() << m_className << "::TurnOffUPLL - put PLL in bypass mode" << std::endl;
    control = (control & ~kControlRequest) | kBypass;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl3, control3 | kTurnOffFeedback);
    m_pDevice->MicroSecondDelay(kResetWait);
    control |= kControlRequest;
    TracedWrite(kFuncCntl, control);
    TraceRead(kFuncCntl);
    const bool acknowledged = PollControlAck(control);
    if (!acknowledged) {
        CToolLog::Instance()->Error
            << m_className << "::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2" << std::endl;
    }
    control &= ~kControlRequest;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl, control | kSleep);
    return acknowledged;
}

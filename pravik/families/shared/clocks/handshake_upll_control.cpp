/*
 * Programs the UPLL behind registers 504 and 505, whose control register answers a request with
 * acknowledge bits. The constructor picks a layout for the chip, and the base class does the
 * search and divider arithmetic with it. The post-divider setters change held values only;
 * ProgramPLL later merges those with the register contents that UpdateUPLL has read. One running
 * control word passes from step to step there, so the order of the writes matters.
 */
#include "pravik/families/shared/clocks/handshake_upll_control.h"

#include <limits>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/upll_search.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

using namespace pravik::upll;

namespace {

// CG_UPLL_FUNC_CNTL bits of this PLL only.
constexpr std::uint32_t kBypassFeedbackBit = 1u << 4;
constexpr std::uint32_t kProgramming = 1u << 29;
// Spans the reference divider and all of the feedback divider but its lowest bit, which the bypass
// step has already set.
constexpr std::uint32_t kDividerFields = 0x003FFFE0;  // bits 21:5; bit 4 is kept
constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
// Lorvik parts only: bit 1 cleared before the final handshake.
constexpr std::uint32_t kLorvikControl = 3120;
constexpr std::uint32_t kLorvikControlBit = 1u << 1;

// The UPLL of 504-505, its feedback divider in the control's bits 15:4.
constexpr UPLLRegisters kUPLL504 = {504, 505, 504, 4, 0xFFF, false, 4094, 0, 0};

bool IsLorvik(CGraphicsDevice* device)
{
    return pravik::IsLorvikDevice(device) || pravik::IsLorvikAltDevice(device);
}

// The reference divider is held as one less than the divisor: 7 divides by 8, 3 by 4. On a later
// chip that is not a Lorvik part the multiplier of 2 evens this out, since 2/8 equals 1/4; a later
// Lorvik part gets 1/8.
UPLLLayout LayoutOf(CGraphicsDevice* device)
{
    const bool later = device->IsLaterRavoChip();
    return {
        .className = "CUlmarQVXPLLControl",
        .registers = kUPLL504,
        .postDividers = PostDividerForm::kHighLow,
        .refDiv = later ? 7u : 3u,
        .feedbackMultiplier = later && !IsLorvik(device) ? 2u : 1u,
        .vcoStep = 500,
        .logsCandidates = true,
        .logsSettings = true,
    };
}

// The register in the trace: its dword index, or its byte offset.
constexpr std::uint32_t kIndexLabel = kUPLL504.control;
constexpr std::uint32_t ByteLabel(std::uint32_t reg)
{
    return reg * 4;
}

}  // namespace

CUlmarQVXPLLControl::CUlmarQVXPLLControl(CGraphicsDevice* device)
    : CUPLLControl(device, LayoutOf(device))
{
    LogReference();
    Debug() << "m_ulFBDIVMultiplier  = " << Layout().feedbackMultiplier << std::endl;
    UpdateUPLL(0);
}

bool CUlmarQVXPLLControl::IsLorvikPart()
{
    return IsLorvik(m_pDevice);
}

bool CUlmarQVXPLLControl::SetDivider(UPLL_POST_DIV& held, const char* label, std::uint32_t clock,
                                     const UPLL_POST_DIV& divider, bool setVco)
{
    if (clock == 0) {
        Error() << "CUlmarQVXPLLControl::" << label << " - a clock of 0 cannot be set" << std::endl;
        return false;
    }
    held = divider;
    const std::uint64_t vco = std::uint64_t{DivisorOf(divider)} * clock;
    Debug() << label << "  = " << clock << ", VCO = " << vco
            << ", diven = " << unsigned{divider.DIV_EN} << ", hilen = " << divider.HILEN
            << ", lolen = " << divider.LOLEN << std::endl;
    if (setVco) {
        // The product is formed in 64 bits and capped at the 32-bit maximum, so a large divisor
        // and clock ask for a very high VCO rather than a wrapped, low one. SetUPLLVCO then
        // applies the PLL's own limits.
        return SetUPLLVCO(vco > std::numeric_limits<std::uint32_t>::max()
                              ? std::numeric_limits<std::uint32_t>::max()
                              : static_cast<std::uint32_t>(vco));
    }
    const std::uint32_t heldVCO = HeldVCO();
    // At a ratio of 2 or less the divider is switched off and its lengths stay as the caller gave
    // them. Past this point the ratio exceeds 2, so the subtraction below cannot go negative.
    if (heldVCO <= 2 * std::uint64_t{clock}) {
        held.DIV_EN = 0;
        return true;
    }
    held.DIV_EN = 1;
    // Rounds the ratio to the nearest whole number, takes off 2 and splits the rest, an odd unit
    // going to LOLEN. A held VCO of 100000 and a clock of 14000 give 7.14, hence lengths 5, HILEN
    // 2 and LOLEN 3.
    const auto lengths = static_cast<std::uint16_t>(
        static_cast<std::uint32_t>(static_cast<double>(heldVCO) / clock + 0.5 - 2.0));
    held.HILEN = static_cast<std::uint16_t>(lengths / 2);
    held.LOLEN = static_cast<std::uint16_t>(lengths - held.HILEN);
    return true;
}

bool CUlmarQVXPLLControl::SetDCLK(std::uint32_t dclk, const UPLL_POST_DIV* divider, bool setVco)
{
    return SetDivider(m_POST_DIV_DCLK, "SetDCLK", dclk, *divider, setVco);
}

bool CUlmarQVXPLLControl::SetVCLK(std::uint32_t vclk, const UPLL_POST_DIV* divider, bool setVco)
{
    return SetDivider(m_POST_DIV_VCLK, "SetVCLK", vclk, *divider, setVco);
}

bool CUlmarQVXPLLControl::TurnOffUPLL()
{
    Error() << "CUlmarQVXPLLControl::TurnOffUPLL() - Not Implemented!!!" << std::endl;
    return false;
}

void CUlmarQVXPLLControl::TraceRead(std::uint32_t label, std::uint32_t reg)
{
    Trace("REGR", label, m_pDevice->MMRegRead32(reg));
}

void CUlmarQVXPLLControl::TracedWrite(std::uint32_t label, std::uint32_t reg, std::uint32_t value)
{
    Trace("REGW", label, value);
    m_pDevice->MMRegWrite32(reg, value);
}

void CUlmarQVXPLLControl::WriteAndWait(std::uint32_t reg, std::uint32_t value,
                                       std::uint32_t microseconds)
{
    m_pDevice->MMRegWrite32(reg, value);
    m_pDevice->MicroSecondDelay(microseconds);
}

// Replaces the caller's control word with what the register held, less the request and acknowledge
// bits, so the next steps build on the register's own state. The bits are cleared after a timeout
// too, which leaves the register ready for another request.
bool CUlmarQVXPLLControl::Handshake(std::uint32_t& control)
{
    constexpr std::uint32_t reg = kUPLL504.control;
    TraceRead(kIndexLabel, reg);
    control = m_pDevice->MMRegRead32(reg);
    const bool acknowledged = PollBits(reg, kControlAck, control);
    control &= ~(kControlRequest | kControlAck);
    TracedWrite(ByteLabel(reg), reg, control);
    TraceRead(ByteLabel(reg), reg);
    return acknowledged;
}

bool CUlmarQVXPLLControl::ProgramPLL(const Values& values)
{
    constexpr std::uint32_t reg = kUPLL504.control;
    constexpr std::uint32_t reg2 = kUPLL504.postDividers;
    std::uint32_t control = (values.control & ~kSleep) | kProgramming;
    WriteAndWait(reg, control, kStepWait);
    const std::uint32_t bypassed = WithSources(values.postDividers, kSourceBCLK);
    WriteAndWait(reg2, bypassed, kStepWait);
    control &= ~kReset;
    WriteAndWait(reg, control, kStepWait);
    control |= kReset;
    WriteAndWait(reg, control, kStepWait);
    control &= ~(kReset | kControlRequest);
    WriteAndWait(reg, control, kStepWait);
    control = (control & ~kControlRequest) | kBypass | kBypassFeedbackBit;
    Trace("REGW", kIndexLabel, control);
    WriteAndWait(reg, control, kStepWait);
    control |= kControlRequest;
    TracedWrite(kIndexLabel, reg, control);
    bool result = Handshake(control);

    control |= kReset;
    TracedWrite(ByteLabel(reg), reg, control);
    // The OR with 1 makes the written feedback value odd, so a held 240 goes in as 241. That low
    // bit is bit 4, which is cleared again on leaving bypass, and the field then reads 240.
    control = (control & ~kDividerFields) |
              (((m_UPLL_FB_DIV | 1) & kUPLL504.feedbackMask) << kUPLL504.feedbackShift) |
              ((m_UPLL_REF_DIV & kRefDivMask) << kRefDivShift);
    TracedWrite(ByteLabel(reg), reg, control);
    // Built on the bypassed word, so both clocks stay on BCLK while the new dividers go in.
    const std::uint32_t dividers = ProgrammedPostDividers(bypassed);
    Trace("REGW", ByteLabel(reg2), dividers);
    WriteAndWait(reg2, dividers, kStepWait);
    control &= ~kReset;
    Trace("REGW", ByteLabel(reg), control);
    WriteAndWait(reg, control, kResetWait);
    control &= ~(kBypass | kBypassFeedbackBit);
    TracedWrite(ByteLabel(reg), reg, control);
    if (IsLorvikPart()) {
        const std::uint32_t lorvik = m_pDevice->MMRegRead32(kLorvikControl) & ~kLorvikControlBit;
        m_pDevice->MMRegWrite32(kLorvikControl, lorvik);
        Trace("REGW", ByteLabel(kLorvikControl), lorvik);
    }
    control |= kControlRequest;
    TracedWrite(kIndexLabel, reg, control);
    // The call stands to the left of && so that the second handshake runs even when the first
    // timed out.
    result = Handshake(control) && result;
    // The clocks move to the UPLL in the last write, once the dividers are in and reset and bypass
    // are released.
    m_pDevice->MMRegWrite32(reg2, WithSources(dividers, kSourceUPLL));
    return result;
}

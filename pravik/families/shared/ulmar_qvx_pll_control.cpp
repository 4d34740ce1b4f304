#include "pravik/families/shared/ulmar_qvx_pll_control.h"

#include <limits>
#include <ostream>

#include "pravik/device/controls/upll_search.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/tool_log.h"

namespace {

// CG_UPLL_FUNC_CNTL and its bits.
constexpr std::uint32_t kFuncCntl = 504;
constexpr std::uint32_t kReset = 1u << 0;
constexpr std::uint32_t kSleep = 1u << 1;
constexpr std::uint32_t kBypass = 1u << 2;
constexpr std::uint32_t kControlRequest = 1u << 3;
constexpr std::uint32_t kBypassFeedbackBit = 1u << 4;
constexpr std::uint32_t kProgramming = 1u << 29;
constexpr std::uint32_t kControlAck = 0xC0000000;
constexpr unsigned kFeedbackShift = 4;
constexpr std::uint32_t kFeedbackMask = 0xFFF;
constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr std::uint32_t kDividerFields = 0x003FFFE0;  // bits 21:5; bit 4 is kept
// Post dividers and clock sources.
constexpr std::uint32_t kFuncCntl2 = 505;
constexpr std::uint32_t kSourceBCLK = 1;
constexpr std::uint32_t kSourceUPLL = 2;
// Lorvik parts only: bit 1 cleared before the final handshake.
constexpr std::uint32_t kLorvikControl = 3120;
constexpr std::uint32_t kLorvikControlBit = 1u << 1;

constexpr std::uint32_t kFeedbackLimit = 4094;
constexpr std::uint32_t kVCOStep = 500;
constexpr std::uint32_t kStepWait = 1000;
constexpr std::uint32_t kLockWait = 10000;
constexpr int kPollReads = 10;

// The register in the trace: its dword index, or its byte offset.
constexpr std::uint32_t kIndexLabel = kFuncCntl;
constexpr std::uint32_t ByteLabel(std::uint32_t reg)
{
    return reg * 4;
}

std::uint32_t RefDivOf(CGraphicsDevice* device)
{
    return device->IsLaterRavoChip() ? 7 : 3;
}

bool IsLorvik(CGraphicsDevice* device)
{
    return pravik::IsLorvikDevice(device) || pravik::IsLorvikAltDevice(device);
}

}  // namespace

CUlmarQVXPLLControl::CUlmarQVXPLLControl(CGraphicsDevice* device)
    : CHighLowUPLLControl(device, {kFuncCntl2, kFeedbackLimit, kVCOStep}, RefDivOf(device)),
      m_ulFBDIVMultiplier(device->IsLaterRavoChip() && !IsLorvik(device) ? 2 : 1)
{
    Debug() << std::dec << "RefClock  = " << m_RefClock << std::endl;
    Debug() << "RefDiv  = " << m_RefDiv << std::endl;
    Debug() << "m_ulFBDIVMultiplier  = " << m_ulFBDIVMultiplier << std::endl;
    UpdateUPLL(0);
}

bool CUlmarQVXPLLControl::IsLorvikPart()
{
    return IsLorvik(m_pDevice);
}

std::uint32_t CUlmarQVXPLLControl::HeldVCO() const
{
    return m_UPLL_FB_DIV * m_ulFBDIVMultiplier * m_RefClock / (m_UPLL_REF_DIV + 1);
}

// A reference clock of 0 gives no feedback divider rather than a division by 0.
std::uint32_t CUlmarQVXPLLControl::FeedbackFor(std::uint32_t vco) const
{
    const std::uint32_t input = m_ulFBDIVMultiplier * m_RefClock;
    return input == 0 ? 0 : (m_RefDiv + 1) * vco / input;
}

bool CUlmarQVXPLLControl::GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider)
{
    *vclk = ClockOf(m_POST_DIV_VCLK, kVclkSourceShift);
    *divider = m_POST_DIV_VCLK;
    return true;
}

bool CUlmarQVXPLLControl::GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider)
{
    *dclk = ClockOf(m_POST_DIV_DCLK, kDclkSourceShift);
    *divider = m_POST_DIV_DCLK;
    return true;
}

CUlmarQVXPLLControl::Clocks CUlmarQVXPLLControl::CurrentClocks()
{
    Clocks clocks{};
    UPLL_POST_DIV scratch;
    GetVCLK(&clocks.vclk, &scratch);
    GetDCLK(&clocks.dclk, &scratch);
    return clocks;
}

bool CUlmarQVXPLLControl::SetDivider(UPLL_POST_DIV& held, const char* label, std::uint32_t clock,
                                     const UPLL_POST_DIV& divider, bool setVco)
{
    if (clock == 0) {
        CToolLog::Instance()->Error << "CUlmarQVXPLLControl::" << label
                                    << " - a clock of 0 cannot be set" << std::endl;
        return false;
    }
    held = divider;
    const std::uint64_t vco = std::uint64_t{pravik::upll::DivisorOf(divider)} * clock;
    Debug() << std::dec << label << "  = " << clock << ", VCO = " << vco
            << ", diven = " << unsigned{divider.DIV_EN} << ", hilen = " << divider.HILEN
            << ", lolen = " << divider.LOLEN << std::endl;
    if (setVco) {
        return SetUPLLVCO(vco > std::numeric_limits<std::uint32_t>::max()
                              ? std::numeric_limits<std::uint32_t>::max()
                              : static_cast<std::uint32_t>(vco));
    }
    const std::uint32_t heldVCO = HeldVCO();
    if (heldVCO <= 2 * std::uint64_t{clock}) {
        held.DIV_EN = 0;
        return true;
    }
    held.DIV_EN = 1;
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
    CToolLog::Instance()->Error << "CUlmarQVXPLLControl::TurnOffUPLL() - Not Implemented!!!"
                                << std::endl;
    return false;
}

bool CUlmarQVXPLLControl::UpdateUPLL(std::uint32_t updateAsic)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    const std::uint32_t control2 = m_pDevice->MMRegRead32(kFuncCntl2);
    Debug() << "upll_func_cntl  = 0x" << pravik::Hex(control, 8) << std::endl;
    Debug() << "upll_func_cntl2 = 0x" << pravik::Hex(control2, 8) << std::endl;
    if (updateAsic == 0) {
        m_UPLL_FB_DIV = (control >> kFeedbackShift) & kFeedbackMask;
        m_UPLL_REF_DIV = (control >> kRefDivShift) & kRefDivMask;
        pravik::upll::ReadHighLowDividers(control2, m_POST_DIV_VCLK, m_POST_DIV_DCLK);
        return true;
    }
    return ProgramPLL(control, control2);
}

void CUlmarQVXPLLControl::Trace(std::uint32_t label, std::uint32_t value)
{
    Debug() << "REGW : 0x" << pravik::Hex(label, 8) << " = 0x" << pravik::Hex(value, 8)
            << std::endl;
}

void CUlmarQVXPLLControl::TraceRead(std::uint32_t label, std::uint32_t reg)
{
    Debug() << "REGR : 0x" << pravik::Hex(label, 8) << " = 0x"
            << pravik::Hex(m_pDevice->MMRegRead32(reg), 8) << std::endl;
}

void CUlmarQVXPLLControl::TracedWrite(std::uint32_t label, std::uint32_t reg, std::uint32_t value)
{
    Trace(label, value);
    m_pDevice->MMRegWrite32(reg, value);
}

void CUlmarQVXPLLControl::WriteAndWait(std::uint32_t reg, std::uint32_t value,
                                       std::uint32_t microseconds)
{
    m_pDevice->MMRegWrite32(reg, value);
    m_pDevice->MicroSecondDelay(microseconds);
}

bool CUlmarQVXPLLControl::Handshake(std::uint32_t& control)
{
    TraceRead(kIndexLabel, kFuncCntl);
    control = m_pDevice->MMRegRead32(kFuncCntl);
    bool acknowledged = false;
    for (int read = 0; read < kPollReads && !acknowledged; ++read) {
        acknowledged = (control & kControlAck) == kControlAck;
        if (!acknowledged) {
            control = m_pDevice->MMRegRead32(kFuncCntl);
            m_pDevice->MicroSecondDelay(kStepWait);
        }
    }
    control &= ~(kControlRequest | kControlAck);
    TracedWrite(ByteLabel(kFuncCntl), kFuncCntl, control);
    TraceRead(ByteLabel(kFuncCntl), kFuncCntl);
    return acknowledged;
}

// Out of sleep, both clocks to BCLK, a reset pulse, bypass and a handshake; then the dividers
// under reset, out of reset and bypass and a second handshake. A handshake that times out
// makes the result false; the sequence goes on.
bool CUlmarQVXPLLControl::ProgramPLL(std::uint32_t control, std::uint32_t control2)
{
    control = (control & ~kSleep) | kProgramming;
    WriteAndWait(kFuncCntl, control, kStepWait);
    const std::uint32_t bypassed = pravik::upll::WithSources(control2, kSourceBCLK);
    WriteAndWait(kFuncCntl2, bypassed, kStepWait);
    control &= ~kReset;
    WriteAndWait(kFuncCntl, control, kStepWait);
    control |= kReset;
    WriteAndWait(kFuncCntl, control, kStepWait);
    control &= ~(kReset | kControlRequest);
    WriteAndWait(kFuncCntl, control, kStepWait);
    control = (control & ~kControlRequest) | kBypass | kBypassFeedbackBit;
    Trace(kIndexLabel, control);
    WriteAndWait(kFuncCntl, control, kStepWait);
    control |= kControlRequest;
    TracedWrite(kIndexLabel, kFuncCntl, control);
    bool result = Handshake(control);

    control |= kReset;
    TracedWrite(ByteLabel(kFuncCntl), kFuncCntl, control);
    control = (control & ~kDividerFields) |
              (((m_UPLL_FB_DIV | 1) & kFeedbackMask) << kFeedbackShift) |
              ((m_UPLL_REF_DIV & kRefDivMask) << kRefDivShift);
    TracedWrite(ByteLabel(kFuncCntl), kFuncCntl, control);
    const std::uint32_t dividers =
        pravik::upll::WithHighLowDividers(bypassed, m_POST_DIV_VCLK, m_POST_DIV_DCLK);
    Trace(ByteLabel(kFuncCntl2), dividers);
    WriteAndWait(kFuncCntl2, dividers, kStepWait);
    control &= ~kReset;
    Trace(ByteLabel(kFuncCntl), control);
    WriteAndWait(kFuncCntl, control, kLockWait);
    control &= ~(kBypass | kBypassFeedbackBit);
    TracedWrite(ByteLabel(kFuncCntl), kFuncCntl, control);
    if (IsLorvikPart()) {
        const std::uint32_t lorvik = m_pDevice->MMRegRead32(kLorvikControl) & ~kLorvikControlBit;
        m_pDevice->MMRegWrite32(kLorvikControl, lorvik);
        Trace(ByteLabel(kLorvikControl), lorvik);
    }
    control |= kControlRequest;
    TracedWrite(kIndexLabel, kFuncCntl, control);
    result = Handshake(control) && result;
    m_pDevice->MMRegWrite32(kFuncCntl2, pravik::upll::WithSources(dividers, kSourceUPLL));
    return result;
}

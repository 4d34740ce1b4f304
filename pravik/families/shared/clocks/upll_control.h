#pragma once

#include <cstdint>
#include <functional>

#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/upll_search.h"
#include "pravik/families/shared/clocks/upll_post_divider.h"

// The bits and timings of the UPLLs' control register (454, or 504 of the Ulmar parts) that
// every programming sequence uses.
namespace pravik::upll {

constexpr std::uint32_t kReset = 1u << 0;
constexpr std::uint32_t kSleep = 1u << 1;
constexpr std::uint32_t kBypass = 1u << 2;
constexpr std::uint32_t kControlRequest = 1u << 3;
constexpr std::uint32_t kPowerUpDefault = kBypass | kReset;
constexpr std::uint32_t kControlAck = 0xC0000000;  // CTLACK and CTLACK2
constexpr std::uint32_t kSourceBCLK = 1;
constexpr std::uint32_t kSourceUPLL = 2;
// The feedback divider of the one-time sequence at power-up, and the bit the turn-off sets.
constexpr std::uint32_t kOneTimeFeedback = 0x050000;
constexpr std::uint32_t kTurnOffFeedback = 1u << 0;
// The spread-spectrum enable of 487.
constexpr std::uint32_t kSpreadEnable = 1u << 0;

constexpr std::uint32_t kStepWait = 1000;    // us, also between two reads of a poll
constexpr std::uint32_t kResetWait = 10000;  // us, of the reset and of the lock
constexpr int kPollReads = 10;

}  // namespace pravik::upll

// Where a UPLL keeps its dividers (dword indices).
struct UPLLRegisters {
    std::uint32_t control;       // reset, bypass, request, acknowledges, reference divider 21:16
    std::uint32_t postDividers;  // post dividers and clock sources
    std::uint32_t feedback;      // of the feedback divider: the control on the Ulmar parts
    unsigned feedbackShift;
    std::uint32_t feedbackMask;
    // A feedback divider with 14 fraction bits, else an integer one times the layout's
    // multiplier.
    bool fractionalFeedback;
    std::uint32_t feedbackLimit;  // the VCO limit: reference clock x this / (RefDiv + 1)
    std::uint32_t spreadControl;  // enable and step count (CLKS in 15:4)
    std::uint32_t spreadStep;     // step size (CLKV in 25:0)
};

// The UPLL of 454-456 (Tamsel, Fennic and Sorlen parts), spread spectrum in 487 and 488.
inline constexpr UPLLRegisters kUPLL454 = {454, 455, 456, 0, 0x3FFFFFF, true, 4095, 487, 488};

// What the video-decoder PLL controls of the families differ in, their programming sequences
// aside. A layout that leaves a field out takes the 454 PLL's value, or the option off.
struct UPLLLayout {
    const char* className;  // names the control in its messages
    UPLLRegisters registers;
    pravik::upll::PostDividerForm postDividers;
    std::uint32_t refDiv = 3;              // the reference divider of every search
    std::uint32_t feedbackMultiplier = 1;  // of an integer feedback divider
    std::uint32_t vcoStep = 50;            // of the search
    bool spreadSpectrum = false;
    // The maximum VCO is raised to the minimum with a Debug line, and the search logs its
    // bounds; else it is stored as given.
    bool floorsMaxVCO = false;
    // The search logs every candidate; with logsSettings also every VCO and the post dividers
    // found for it.
    bool logsCandidates = false;
    bool logsSettings = false;
    // The lines of the chosen feedback and reference dividers are not aligned.
    bool compactDividerLines = false;
    // The clocks reached are read once the PLL is programmed, not before.
    bool readsClocksAfterProgramming = false;
    // A PLL already in bypass only goes to sleep at turn-off.
    bool turnOffSkipsBypass = false;
    std::uint32_t maxVCO = 150000;  // until SetMaxVCO
    std::uint32_t minVCO = 80000;   // of the search
    int pollReads = pravik::upll::kPollReads;
    // A register read and logged after the three at an update's start ("upll_func_cntl5 =
    // 0x"); 0: none.
    std::uint32_t loggedFifthControl = 0;
    // The spread-spectrum enable field of the step-count register and its value when on.
    std::uint32_t spreadEnableMask = pravik::upll::kSpreadEnable;
    // The reference clock of the spread-spectrum steps, per 10 kHz of the PLL's reference.
    std::uint32_t spreadReferencePer10KHz = 10;
};

// The video-decoder PLL (UPLL) of a device, which clocks the video decoder with VCLK and DCLK.
// The control holds the PLL's dividers (feedback, reference, one post divider per clock), finds
// the VCO and post dividers nearest below two requested clocks, reads the dividers back, and
// with spread spectrum programs its step count and size. The family's control adds the
// programming sequence and the turn-off. Clocks in 10 kHz units.
class CUPLLControl : public CQVXPLLControl {
public:
    bool GetUPLLVCO(std::uint32_t* vco) override;
    // Sets the held dividers for the VCO, at most the feedback field's limit and the maximum
    // VCO; writes nothing.
    bool SetUPLLVCO(std::uint32_t vco) override;
    bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) override;
    // Mode 1 favours the DCLK, mode 2 the VCLK. With a maximum VCO below the minimum no
    // candidate is tried and the PLL is programmed for the maximum.
    bool SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                   std::uint32_t* dclkReached, std::uint32_t mode) override;
    bool UpdateUPLL(std::uint32_t updateAsic) override;
    bool SetMaxVCO(std::uint32_t vco) override;
    bool GetUPLLMaxVCO(std::uint32_t* vco) override;
    bool QueryUPLLSpreadSpectrum() override;
    std::uint32_t GetUPLLSpreadSpectrumStatus() override;
    // 1 on, 2 off; any other status is refused with nothing written.
    bool SetUPLLSpreadSpectrumStatus(std::uint32_t status) override;
    // Modulation rate in kHz (0 counts as 1) and depth in percent, from the PLL's dividers as
    // programmed; the enable keeps its value. A depth below 0 or beyond the step field is
    // refused with an Error line.
    bool SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent) override;
    // False, with nothing written, when no step count or no feedback divider is programmed.
    bool GetUPLLSpreadSpectrum(std::uint32_t* modulationKHz, double* depthPercent) override;

    // The clock of the post divider, 0 when its source is not the UPLL, and a copy of the
    // divider; always true.
    virtual bool GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider);
    virtual bool GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider);
    bool GetDCLKPostDivider(UPLL_POST_DIV* divider);
    bool GetVCLKPostDivider(UPLL_POST_DIV* divider);

protected:
    using Clocks = pravik::upll::Clocks;

    // The registers as read at the start of an update.
    struct Values {
        std::uint32_t control;
        std::uint32_t postDividers;
        std::uint32_t feedback;
    };

    CUPLLControl(CGraphicsDevice* device, const UPLLLayout& layout);

    // The lines of the update's start, before the registers are read.
    virtual void LogUpdate(std::uint32_t /*updateAsic*/) {}
    // Programs the held dividers; false when a handshake timed out.
    virtual bool ProgramPLL(const Values& values) = 0;
    // After the step count and size were programmed while spread spectrum was on; the control
    // register as read before.
    virtual bool SpreadSpectrumReprogrammed(std::uint32_t /*control*/) { return true; }
    // A read of the programming sequence.
    virtual std::uint32_t ReadRegister(std::uint32_t reg);
    // Where the PLL's registers are: the register space of the device by default.
    virtual std::uint32_t ReadPLL(std::uint32_t reg);
    virtual void WritePLL(std::uint32_t reg, std::uint32_t value);

    // A PLL that turn-off finds in bypass only goes to sleep when the layout says so.
    bool TurnOffSkipsBypass(std::uint32_t control) const;
    // "<class>()", the reference lines, the family's lines, the first read of the PLL, and
    // "<class>() complete".
    void ReadAtConstruction(const std::function<void()>& logIdentity);
    // The reference clock and divider.
    void LogReference();
    // The VCO of the held dividers.
    std::uint32_t HeldVCO() const;
    // The post-divider register for the held dividers, from the value with both sources BCLK.
    std::uint32_t ProgrammedPostDividers(std::uint32_t bypassed) const;
    // Waits for the bits to read set in the register, testing the value first; false after the
    // layout's number of further reads (or the given one), 1 ms apart; the reads made go to
    // readsMade when it is given.
    bool PollBits(std::uint32_t reg, std::uint32_t bits, std::uint32_t& value,
                  int* readsMade = nullptr);
    bool PollBits(std::uint32_t reg, std::uint32_t bits, std::uint32_t& value, int reads,
                  int* readsMade = nullptr);
    // A "REGR : 0x..." or "REGW : 0x..." line of the register trace.
    static void Trace(const char* access, std::uint32_t label, std::uint32_t value);

    const UPLLLayout& Layout() const { return m_layout; }

    std::uint32_t m_RefClock;
    std::uint32_t m_ulMaxVCO;
    UPLL_POST_DIV m_POST_DIV_VCLK;
    UPLL_POST_DIV m_POST_DIV_DCLK;
    std::uint32_t m_UPLL_FB_DIV = 0;
    std::uint32_t m_UPLL_REF_DIV = 0;

private:
    // The reference clock in kHz and the dividers the PLL runs with now, for spread spectrum.
    struct SpreadBase {
        std::uint32_t control;
        std::uint64_t referenceKHz;
        std::uint32_t refDiv;
        std::uint32_t feedback;
    };

    // The feedback divider for a VCO within the limit.
    std::uint32_t FeedbackFor(std::uint32_t vco) const;
    std::uint32_t ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift, const char* name);
    Clocks CurrentClocks();
    // The held dividers for the VCO, at most the feedback field's limit and the maximum VCO;
    // the VCO they are for.
    std::uint32_t HoldDividersFor(std::uint32_t vco);
    // Post dividers for the targets at the held VCO (vco); the clocks they give.
    Clocks SearchPostDividers(const Clocks& targets, std::uint32_t vco);
    void LogSearchBounds();
    void LogChosenDividers();
    void ReportClocks(std::uint32_t* vclk, std::uint32_t* dclk);
    Values ReadValues();
    void ReadDividers(const Values& values);
    SpreadBase ReadSpreadBase();
    // The step count and size for the rate and depth, with their Debug lines; false with an
    // Error line when the step size does not fit.
    bool SpreadStepsFor(const SpreadBase& base, std::uint32_t modulationKHz, double depthPercent,
                        std::uint32_t* steps, std::uint32_t* stepSize);
    // Writes them with spread spectrum off in between; whether it was on.
    bool WriteSpreadSteps(std::uint32_t steps, std::uint32_t stepSize);

    UPLLLayout m_layout;
};

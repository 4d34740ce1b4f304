// The Glent clock control's changes: DID writes between done-bit waits, the display clocks'
// sequence, and the DPM-aware engine, link and video clocks.
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/glent/glent_clock_control.h"
#include "pravik/families/glent/glent_did_clocks.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"

namespace {

constexpr std::uint32_t kDividerUpdate = 1u << 8;
constexpr std::uint32_t kDisplayControl = 0x131;
constexpr std::uint32_t kDisplayControlSet = 0x000100F0;
// Divisors a DID can give; anything else (0, negative, NaN, infinite) is refused before any
// arithmetic on it.
constexpr double kSmallestDivisor = 2.0;
constexpr double kLargestDivisor = 128.0;
// Scale that keeps two decimals of a divisor through an integer division.
constexpr std::uint32_t kPercent = 100;
constexpr std::uint32_t kGnbVoltageLevels = 4;
constexpr std::uint32_t kLclkFstates = 8;

// Stated as what is accepted, so NaN fails both comparisons and is refused; a test for "below 2 or
// above 128" would let NaN pass. Both ends count as in range.
bool DivisorInRange(double divisor)
{
    return divisor >= kSmallestDivisor && divisor <= kLargestDivisor;
}

// For DCLK and "before" this gives "CGlentClockControl::SetDCLKDivider() - timeout while polling
// DCLK status before setting DCLK".
std::string TimeoutText(const GlentDidClock& clock, const char* when)
{
    return std::string(clock.timeoutOwner) + "::" + clock.setter + "() - timeout while polling " +
           clock.name + " status " + when + " setting " + clock.name;
}

// A DID at an end of the scale runs the clock at its fastest or slowest: logged, not refused.
void LogDidAtScaleEnd(const GlentDidClock& clock, std::uint32_t code)
{
    if (code != pravik::did::kFirstDid && code != pravik::did::kLastDid) {
        return;
    }
    Warning() << "CGlentClockControl::" << clock.setter << "() - DID 0x" << std::hex << code
              << std::dec << " gives the "
              << (code == pravik::did::kFirstDid ? "highest" : "lowest") << " " << clock.name
              << std::endl;
}

}  // namespace

// Reads at most kPollLimit times and stores every word read in last, so the caller has the newest
// register value even after a timeout. WriteDisplayDid builds its write from that word; WriteDid
// ignores it.
bool CGlentClockControl::WaitForDone(const GlentDidClock& clock, const char* when,
                                     std::uint32_t* last)
{
    for (std::uint32_t read = 0; read < kPollLimit; ++read) {
        // The pause comes only before a repeated read, so a bit that is already set costs no
        // delay. A display clock that never becomes ready waits 999 times 1 us; the other clocks
        // poll without a pause.
        if (read > 0 && clock.display) {
            m_pDevice->MicroSecondDelay(1);
        }
        *last = m_pDevice->MMRegRead32(clock.done);
        if ((*last & clock.doneBit) != 0) {
            return true;
        }
    }
    Error() << TimeoutText(clock, when) << std::endl;
    return false;
}

// The DID is looked up before any register is touched, so a divisor without a DID leaves the
// hardware as it was. A timeout of the last wait returns false although the new code is already
// written.
bool CGlentClockControl::WriteDid(const GlentDidClock& clock, double divisor, bool useNearest)
{
    std::uint32_t code = 0;
    if (!FindDivider(divisor, &code, useNearest)) {
        return false;
    }
    LogDidAtScaleEnd(clock, code);
    std::uint32_t control = m_pDevice->MMRegRead32(clock.control);
    std::uint32_t status = 0;
    // The link clock is recognised by its control register, not by its table entry, so a derived
    // class's own entry takes this path only if it uses the same register. The other clocks drop
    // the update bit before the first wait; the link clock may do so only after it.
    if (clock.control != glent::kLclk.control) {
        control &= ~kDividerUpdate;
        m_pDevice->MMRegWrite32(clock.control, control);
    }
    if (!WaitForDone(clock, "before", &status)) {
        return false;
    }
    if (clock.control == glent::kLclk.control) {
        if ((control & kDividerUpdate) != 0) {
            // Clearing the update bit rewrites the whole register, DID field included. The field
            // is therefore filled with the DID now in use, so that this intermediate write does
            // not ask for whatever older code the field held.
            const std::uint32_t current =
                (m_pDevice->MMRegRead32(clock.current) >> clock.currentShift) & glent::kDidBits;
            control = (control & ~kDividerUpdate & ~glent::kDidBits) | current;
            m_pDevice->MMRegWrite32(clock.control, control);
        }
        // Runs even when the update bit was already clear, so the link clock passes two waits
        // before its new code is written.
        if (!WaitForDone(clock, "before", &status)) {
            return false;
        }
    }
    // By now control has the update bit clear on either path, and its remaining bits are those
    // first read. The code is put in at bit 0 without codeShift, so this sequence suits only
    // clocks whose code starts there, as the four non-display entries do.
    m_pDevice->MMRegWrite32(clock.control, (control & ~glent::kDidBits) | code);
    return WaitForDone(clock, "after", &status);
}

bool CGlentClockControl::WriteDisplayDid(const GlentDidClock& clock, double divisor,
                                         bool useNearest)
{
    std::uint32_t code = 0;
    if (!FindDivider(divisor, &code, useNearest)) {
        return false;
    }
    m_pDevice->MMRegRead32(clock.control);
    const std::uint32_t control = m_pDevice->MMRegRead32(kDisplayControl);
    LogDidAtScaleEnd(clock, code);
    std::uint32_t clocks = 0;
    // Code and done bit share one register, so the word of a successful wait is also the fresh
    // base for the write below. On a timeout neither display register has been written.
    if (!WaitForDone(clock, "before", &clocks)) {
        return false;
    }
    // Must come after the wait and before the DID write. A control word of 0 becomes 0x000100F0,
    // and with the default mask one of all ones becomes 0xFE01C0F0.
    m_pDevice->MMRegWrite32(kDisplayControl,
                            (control & clock.displayControlKept) | kDisplayControlSet);
    // DISPCLK and DPREFCLK keep their codes in the same register, so only this clock's field may
    // change. For DPREFCLK, with its shift of 24, the field is 0x7F000000 and code 0x10 goes in as
    // 0x10000000.
    const std::uint32_t field = glent::kDidBits << clock.codeShift;
    m_pDevice->MMRegWrite32(clock.control, (clocks & ~field) | (code << clock.codeShift));
    return WaitForDone(clock, "after", &clocks);
}

bool CGlentClockControl::SetThroughDivider(std::uint32_t clock, ClockFlags flags,
                                           bool (CGlentClockControl::*setDivider)(double, bool))
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    // The member pointer names a virtual function, so a derived class's override is the one
    // called. A PLL of 320000 and a clock of 80000 give divisor 4.0. The division is done in
    // double, so a clock of 0 becomes an infinite divisor, which DivisorInRange refuses on the
    // engine clock's DPM path.
    return (this->*setDivider)(static_cast<double>(pll) / clock, flags.UseNearest != 0);
}

bool CGlentClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetThroughDivider(clock, flags, &CGlentClockControl::SetSCLKDivider);
}

bool CGlentClockControl::SetDCLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CGlentClockControl::SetDCLK() = " << clock << std::endl;
    return SetThroughDivider(clock, flags, &CGlentClockControl::SetDCLKDivider);
}

bool CGlentClockControl::SetVCLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CGlentClockControl::SetVCLK() = " << clock << std::endl;
    return SetThroughDivider(clock, flags, &CGlentClockControl::SetVCLKDivider);
}

bool CGlentClockControl::SetDISPCLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CGlentClockControl::SetDISPCLK() = " << clock << std::endl;
    return SetThroughDivider(clock, flags, &CGlentClockControl::SetDISPCLKDivider);
}

bool CGlentClockControl::SetDISPCLKDivider(double divisor, bool useNearest)
{
    return WriteDisplayDid(DidClock(DidClockId::kDispclk), divisor, useNearest);
}

// This class has no divider setter for DPREFCLK that SetThroughDivider could call, so the divisor
// is worked out here.
bool CGlentClockControl::SetDPREFCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    return WriteDisplayDid(DidClock(DidClockId::kDprefclk), static_cast<double>(pll) / clock,
                           flags.UseNearest != 0);
}

bool CGlentClockControl::SetSCLKDivider(double divisor, bool useNearest)
{
    if (!IsSCLKDPMEnabled()) {
        return WriteDid(DidClock(DidClockId::kSclk), divisor, useNearest);
    }
    return SetSCLKThroughDriver(divisor, useNearest);
}

// The driver takes clocks, not divisors, so the divisor is turned back into a clock. The engine
// clock's DID register is not written on this path.
bool CGlentClockControl::SetSCLKThroughDriver(double divisor, bool useNearest)
{
    std::uint32_t pll = 0;
    // The range check comes first: it keeps the division below away from 0 and NaN and its result
    // small enough for the integer conversion.
    if (!DivisorInRange(divisor) || !GetMAINPLLCLK(&pll)) {
        return false;
    }
    std::uint32_t adjusted = 0;
    // With a PLL of 320000 and divisor 4.5 the search starts from 71111, the fraction dropped. A
    // failed search ends the change here, whereas SetClocks goes on with the unadjusted clock.
    if (!FindSCLKTarget(static_cast<std::uint32_t>(pll / divisor), &adjusted, useNearest)) {
        Error() << "CGlentClockControl::SetSCLK() - Error while trying to determine suitable "
                   "target SCLK used for wattmode clock control /w rounding to nearest in mind"
                << std::endl;
        return false;
    }
    CClockControl* driver = m_pDevice->GetWattmodeClockControl();
    std::uint32_t engineOut = 0;
    std::uint32_t memoryOut = 0;
    // An adjusted target of 80000 is requested as 80005. The rounding choice has been spent in the
    // search, so the driver gets default flags, and the clocks it reports back are not used. No
    // driver and a refusing driver end in the same error.
    if (driver == nullptr ||
        !driver->SetClocks(adjusted + kDriverClockMargin, &engineOut, 0, &memoryOut, {})) {
        Error() << "CGlentClockControl::SetSCLK() - SCLK change requested while DPM is still on, "
                   "and wattmode method not available."
                << std::endl;
        return false;
    }
    return true;
}

// Both output pointers must be valid. With DPM on and no driver control the result stays false
// without an error line, but the outputs are still filled.
bool CGlentClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                   ClockFlags flags)
{
    bool result = false;
    if (!IsSCLKDPMEnabled()) {
        result = SetSCLK(engineClock, flags);
    } else if (CClockControl* driver = m_pDevice->GetWattmodeClockControl()) {
        std::uint32_t target = 0;
        if (!FindSCLKTarget(engineClock, &target, flags.UseNearest != 0)) {
            Error() << ClassName()
                    << "::SetSCLK() - Error while trying to determine suitable target SCLK used "
                       "for wattmode clock control /w rounding to nearest in mind"
                    << std::endl;
            // A failed search is not fatal here: the requested clock itself, plus the margin, goes
            // to the driver.
            target = engineClock;
        }
        Debug() << ClassName() << "::SetClocks - setting clocks using GlentWattmodeClockControl"
                << std::endl;
        result = driver->SetClocks(target + kDriverClockMargin, engineClockOut, memoryClock,
                                   memoryClockOut, flags);
    }
    // Replaces whatever the driver reported with the clock read from the hardware, also after a
    // failed change. Whether this read succeeds does not affect the result.
    GetSCLK(engineClockOut);
    *memoryClockOut = 0;
    return result;
}

// The divisor is truncated to two decimals before the search.
bool CGlentClockControl::SetLCLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CGlentClockControl::SetLCLK() = " << clock << std::endl;
    std::uint32_t pll = 0;
    // Zero has to be refused here because the division below is an integer one.
    if (!GetMAINPLLCLK(&pll) || clock == 0) {
        return false;
    }
    // A PLL of 320000 and a clock of 70000 give 32000000 / 70000 = 457, so divisor 4.57. The
    // product is formed in 64 bits so that it cannot wrap.
    const double divisor =
        static_cast<double>(static_cast<std::uint64_t>(pll) * kPercent / clock) / kPercent;
    if (!IsLCLKDPMEnabled()) {
        return WriteDid(DidClock(DidClockId::kLclk), divisor, flags.UseNearest != 0);
    }
    // Looked up before DPM is switched off, so a divisor without a DID fails with DPM untouched.
    // This code is meant for the F-states; WriteDid searches again with the caller's rounding
    // choice.
    std::uint32_t code = 0;
    if (!FindDivider(divisor, &code, false)) {
        return false;
    }
    return SetLCLKUnderDPM(code, divisor, flags.UseNearest != 0);
}

// DPM off around the register sequence, then every F-state gets the DID and the highest GNB
// voltage level. Levels the voltage control does not fill count as 0 V.
bool CGlentClockControl::SetLCLKUnderDPM(std::uint32_t code, double divisor, bool useNearest)
{
    CGNBDPMControl* dpm = m_pDevice->GetGNBDPMControl();
    if (dpm == nullptr) {
        return false;
    }
    if (!dpm->SetDPMControl(0)) {
        Error() << "CGlentClockControl::SetLCLK() - Failed to disable LCLK DPM" << std::endl;
        return false;
    }
    CVoltageControl* voltage = m_pDevice->GetVoltageControl();
    if (voltage == nullptr) {
        Error() << "CGlentClockControl::SetLCLK() - Failed to obtain Voltage Control" << std::endl;
        return false;
    }
    if (!WriteDid(DidClock(DidClockId::kLclk), divisor, useNearest)) {
        Error() << "CGlentClockControl::SetLCLK() - Failure in SetLCLKDivider call" << std::endl;
        return false;
    }
    // Holds the index of the level, not its voltage, since the F-states take an index. The strict
    // comparison keeps the lower index on a tie: 0.9, 1.0, 1.1 and 1.1 V give level 2, and level 0
    // remains if none is above 0 V.
    std::uint32_t highest = 0;
    double highestVolts = 0.0;
    for (std::uint32_t level = 0; level < kGnbVoltageLevels; ++level) {
        double volts = 0.0;
        voltage->GetGNBVoltageLevel(level, &volts);
        if (volts > highestVolts) {
            highest = level;
            highestVolts = volts;
        }
    }
    for (std::uint32_t state = 0; state < kLclkFstates; ++state) {
        if (!dpm->SetFstateLCLKDID(state, code)) {
            Error() << "CGlentClockControl::SetLCLK() - Failed to set LCLK DID" << std::endl;
            return false;
        }
        if (!dpm->SetFstateVID(state, highest)) {
            Error() << "CGlentClockControl::SetLCLK() - Failed to set LCLK VID" << std::endl;
            return false;
        }
    }
    // Reached only once all eight F-states have taken both DID and voltage level, so DPM does not
    // restart over a half-written set.
    if (!dpm->SetDPMControl(1)) {
        Error() << "CGlentClockControl::SetLCLK() - Failed to re-enable LCLK DPM" << std::endl;
        return false;
    }
    return true;
}

// With LCLK DPM on the change goes through SetLCLK, which runs the register sequence itself:
// the two cannot call each other.
bool CGlentClockControl::SetLCLKDivider(double divisor, bool useNearest)
{
    if (!IsLCLKDPMEnabled()) {
        return WriteDid(DidClock(DidClockId::kLclk), divisor, useNearest);
    }
    std::uint32_t pll = 0;
    if (!DivisorInRange(divisor) || !GetMAINPLLCLK(&pll)) {
        return false;
    }
    ClockFlags flags;
    flags.UseNearest = useNearest ? 1 : 0;
    // The dropped fraction makes the clock slightly low, so the divisor SetLCLK works out is never
    // below the one given, and its cut to two decimals restores it: 320000 / 4.5 gives 71111, and
    // 32000000 / 71111 gives 450, again 4.5.
    return SetLCLK(static_cast<std::uint32_t>(pll / divisor), flags);
}

bool CGlentClockControl::SetDCLKDivider(double divisor, bool useNearest)
{
    // The register changes first and the driver is told only if that worked. A failure in the
    // driver step returns false with the new DID already in place.
    return WriteDid(DidClock(DidClockId::kDclk), divisor, useNearest) &&
           FollowInDriver("CGlentClockControl::SetDCLK()", divisor, useNearest, true);
}

bool CGlentClockControl::SetVCLKDivider(double divisor, bool useNearest)
{
    return WriteDid(DidClock(DidClockId::kVclk), divisor, useNearest) &&
           FollowInDriver("CGlentClockControl::SetVCLK()", divisor, useNearest, false);
}

// Both texts name DCLK, as they always have.
bool CGlentClockControl::FollowInDriver(const char* owner, double divisor, bool useNearest,
                                        bool isDclk)
{
    if (!IsSCLKDPMEnabled()) {
        return true;
    }
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    CClockControl* driver = m_pDevice->GetWattmodeClockControl();
    // Unlike for the engine clock, a missing driver control counts as success, because the
    // register change has already been made.
    if (driver == nullptr) {
        return true;
    }
    Debug() << owner
            << " - DPM enabled, wattmode clock control available, updating QVX clocks used by "
               "wattmode"
            << std::endl;
    std::uint32_t adjusted = 0;
    // The divisor needs no range check here, as WriteDid has already found a DID for it. The
    // target comes from the requested divisor, not from the DID written, and uses the engine
    // clock's search.
    if (!FindSCLKTarget(static_cast<std::uint32_t>(pll / divisor), &adjusted, useNearest)) {
        Error() << owner
                << " - Error while trying to determine suitable target DCLK used for wattmode "
                   "clock control /w rounding to nearest in mind"
                << std::endl;
        return false;
    }
    const std::uint32_t clock = adjusted + kDriverClockMargin;
    // The video clock is the first argument and DCLK the second; the one not being changed is
    // passed as 0. A DCLK target of 80000 is sent as (0, 80005).
    if (!driver->SetDriverQVXClocks(isDclk ? 0 : clock, isDclk ? clock : 0)) {
        Error() << owner << " - DCLK change in driver failed" << std::endl;
        return false;
    }
    return true;
}

// The Calvik clock control's changes (LCLK with and without DPM, the display clocks, ECLK and
// its driver follow-up) and its clock information.
#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/calvik/calvik_clock_control.h"
#include "pravik/families/calvik/calvik_did_clocks.h"
#include "pravik/families/shared/apu/lclk_fstate_dids.h"
#include "pravik/families/shared/apu/nb_pstate_info.h"

namespace {

// Keeps the register address in bounds even if the power-state control reports more states: the
// last one read is 0x1F008 + 7 x 0x20 = 0x1F0E8.
constexpr std::uint32_t kSclkDpmStates = 8;
constexpr std::uint32_t kSclkStateCounters = 0x1F008;
constexpr std::uint32_t kSclkStateStride = 0x20;
// The count is the upper half of the register, so a reading lies between 0 and 65535.
constexpr unsigned kCounterShift = 16;
// Clocks are held in 10 kHz units, so 80000 becomes 800 MHz.
constexpr double kMegahertzPerUnit = 0.01;

constexpr std::uint8_t kD18F4 = 4;
constexpr std::uint8_t kD18F5 = 5;
constexpr std::uint32_t kCorePstates = 0x1E0;
constexpr std::uint32_t kHighestCorePstate = 7;
constexpr std::uint32_t kPerformanceSelections = 0x40;
constexpr std::uint32_t kPerformanceCounts = 0x48;
constexpr std::uint32_t kPerformanceStride = 0x10;
constexpr std::uint32_t kHighestPerformanceCounter = 3;

enum ClockInfo : std::uint32_t {
    kSclkStateCounter = 0,
    kModeEngineClock = 1,
    kProgramCounter = 2,
    kReadCounter = 3,
    kCorePstateClock = 4,
};

// The high word is widened before the shift because shifting a 32-bit value by 32 is undefined.
std::uint64_t Joined(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t{high} << 32) | low;
}

}  // namespace

bool CCalvikClockControl::SetLCLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CCalvikClockControl::SetLCLK() = " << clock << std::endl;
    std::uint32_t pll = 0;
    // A clock of 0 has to be refused before the division below.
    if (!GetMAINPLLCLK(&pll) || clock == 0) {
        return false;
    }
    // With the PLL at 360000 and a wanted clock of 40000 the divisor is 9.0.
    const double divisor = static_cast<double>(pll) / clock;
    if (!IsLCLKDPMEnabled()) {
        return SetLCLKDivider(divisor, flags.UseNearest != 0);
    }
    std::uint32_t code = 0;
    // Only the code is looked up here, and the nearest-divider flag has no effect on this path:
    // the search is given false whatever the caller asked for.
    if (!FindDivider(divisor, &code, false)) {
        return false;
    }
    return SetLclkDidOfAllFstates(*m_pDevice, code, "CCalvikClockControl");
}

bool CCalvikClockControl::SetLCLKDivider(double divisor, bool useNearest)
{
    return WriteDid(calvik::kLclk, divisor, useNearest);
}

bool CCalvikClockControl::SetECLK(std::uint32_t clock, ClockFlags flags)
{
    Debug() << "CGlentClockControl::SetECLK() = " << clock << std::endl;
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll) || clock == 0) {
        return false;
    }
    return SetECLKDivider(static_cast<double>(pll) / clock, flags.UseNearest != 0);
}

bool CCalvikClockControl::SetECLKDivider(double divisor, bool useNearest)
{
    // The driver is told only after the register write succeeded. A false answer can therefore
    // also mean that the divider did change and the driver step failed.
    return WriteDid(calvik::kEclk, divisor, useNearest) && FollowECLKInDriver(divisor, useNearest);
}

// The driver's power states carry the encoder clock too while SCLK DPM runs.
bool CCalvikClockControl::FollowECLKInDriver(double divisor, bool useNearest)
{
    // Without SCLK DPM there is nothing for the driver to follow, which counts as success.
    if (!IsSCLKDPMEnabled()) {
        return true;
    }
    std::uint32_t pll = 0;
    if (!GetMAINPLLCLK(&pll)) {
        return false;
    }
    // The cast gives null both for a missing clock control and for one of another type; either way
    // the divider change stands alone and succeeds.
    auto* driver = dynamic_cast<CWattmodeClockControl*>(m_pDevice->GetWattmodeClockControl());
    if (driver == nullptr) {
        return true;
    }
    Debug() << "CVarrowClockControl::SetECLKDivider() - DPM enabled, wattmode clock control "
               "available, updating QVN clock used by wattmode"
            << std::endl;
    std::uint32_t adjusted = 0;
    // The divisor is turned back into a clock, cut to a whole unit: 360000 / 7.0 gives 51428. The
    // driver gets the target found for that clock plus the margin, not the clock itself.
    if (!FindSCLKTarget(static_cast<std::uint32_t>(pll / divisor), &adjusted, useNearest)) {
        Error() << "CVarrowClockControl::SetECLKDivider() - Error while trying to determine "
                   "suitable target ECLK used for wattmode clock control /w rounding to nearest "
                   "in mind"
                << std::endl;
        return false;
    }
    if (!driver->SetDriverEClock(adjusted + kDriverClockMargin)) {
        Error() << "CVarrowClockControl::SetECLKDivider() - ECLK change in driver failed"
                << std::endl;
        return false;
    }
    return true;
}

bool CCalvikClockControl::GetSclkDPMStateCounter(std::uint32_t state, std::uint32_t* count)
{
    CWattmodeControl* powerStates = m_pDevice->GetWattmodeControl();
    // On refusal the count is left untouched, so callers that ignore the answer must start it at
    // 0.
    if (powerStates == nullptr || state >= powerStates->GetMaxNumDPMStates(0) ||
        state >= kSclkDpmStates) {
        return false;
    }
    *count = m_pDevice->SMUINDConfigRegRead32(kSclkStateCounters + kSclkStateStride * state) >>
             kCounterShift;
    return true;
}

// The sum takes the states the power-state control still reports; with every counter at 0
// there is no share to give.
bool CCalvikClockControl::GetSclkDPMStateResidency(std::uint32_t state, float* share)
{
    CWattmodeControl* powerStates = m_pDevice->GetWattmodeControl();
    if (powerStates == nullptr || state >= powerStates->GetMaxNumDPMStates(0)) {
        return false;
    }
    float sum = 0.0F;
    // The control is fetched anew on each pass, so the loop ends if it is gone. States from 8 up
    // are refused by the counter read and add 0. Eight counts of at most 65535 stay below 2^24, so
    // the float sum is exact.
    for (std::uint32_t each = 0; m_pDevice->GetWattmodeControl() != nullptr &&
                                 each < m_pDevice->GetWattmodeControl()->GetMaxNumDPMStates(0);
         ++each) {
        std::uint32_t count = 0;
        GetSclkDPMStateCounter(each, &count);
        sum += static_cast<float>(count);
    }
    std::uint32_t own = 0;
    GetSclkDPMStateCounter(state, &own);
    // Guards the division; with counts of 100 and 300 the second state's share would be 0.75.
    if (sum == 0.0F) {
        *share = 0.0F;
        return false;
    }
    *share = static_cast<float>(own) / sum;
    return true;
}

// Must be kept in step with GetClockInfo, whose default branch hands every id it does not know to
// the NB P-state reader.
bool CCalvikClockControl::QueryClockInfo(std::uint32_t id)
{
    return id <= kCorePstateClock ||
           (id >= pravik::apu::kNbPstateHigh && id <= pravik::apu::kCurrentNbPstate);
}

bool CCalvikClockControl::ProgramPerformanceCounter(std::uint32_t selection, std::uint32_t b)
{
    // The second argument packs two fields: bits 8:0 are the upper part of the selection, bits
    // 16:9 the counter. For example 0x405 means counter 2 with upper part 5, giving selection
    // registers 0x60/0x64 and count registers 0x68/0x6C. Counter numbers above 3 fall back to
    // counter 0.
    std::uint32_t counter = (b >> 9) & 0xFF;
    if (counter < 1 || counter > kHighestPerformanceCounter) {
        counter = 0;
    }
    const std::uint32_t select = kPerformanceSelections + kPerformanceStride * counter;
    const std::uint32_t count = kPerformanceCounts + kPerformanceStride * counter;
    WriteNorthbridge(kD18F5, select, selection);
    WriteNorthbridge(kD18F5, select + 4, b & 0x1FF);
    // The count is cleared after the new selection is in place, so events counted under the former
    // one are dropped.
    WriteNorthbridge(kD18F5, count, 0);
    WriteNorthbridge(kD18F5, count + 4, 0);
    return true;
}

double CCalvikClockControl::ReadPerformanceCounter(std::uint64_t counter)
{
    // The full 64-bit number is compared before it is narrowed, and anything above 3 reads counter
    // 0, matching the fallback used when programming.
    const std::uint32_t index =
        counter <= kHighestPerformanceCounter ? static_cast<std::uint32_t>(counter) : 0;
    const std::uint32_t count = kPerformanceCounts + kPerformanceStride * index;
    // A double holds the joined count exactly up to 2^53.
    return static_cast<double>(
        Joined(ReadNorthbridge(kD18F5, count), ReadNorthbridge(kD18F5, count + 4)));
}

bool CCalvikClockControl::CorePstateClock(std::uint64_t index, double* value)
{
    // Checked at 64 bits, before the cast: an index of 0x100000000 would otherwise wrap to P-state
    // 0.
    if (index > kHighestCorePstate) {
        return false;
    }
    // Bits 5:0 plus 16 are the multiplier of 100, and bits 8:6 the power of two that divides it. A
    // low part of 0x54 has 20 and 1, hence 36 x 100 / 2 = 1800.
    const std::uint32_t pstate =
        ReadNorthbridge(kD18F4, kCorePstates + 4 * static_cast<std::uint32_t>(index));
    *value = ((pstate & 0x3F) + 16) * 100.0 / std::ldexp(1.0, static_cast<int>((pstate >> 6) & 7));
    return true;
}

// What a and b mean depends on the id: a state or table index in a, a counter selection spread
// over both, or the low and high halves of one 64-bit index.
bool CCalvikClockControl::GetClockInfo(std::uint32_t id, double* value, std::uint32_t a,
                                       std::uint32_t b)
{
    switch (id) {
    case kSclkStateCounter: {
        std::uint32_t count = 0;
        // The answer is ignored on purpose of the zero start: a refused state is reported as a
        // count of 0 with true.
        GetSclkDPMStateCounter(a, &count);
        *value = count;
        return true;
    }
    case kModeEngineClock: {
        CWattmodeTable* table = m_pDevice->GetWattmodeTable();
        CWattmodeControl* powerStates = m_pDevice->GetWattmodeControl();
        std::uint32_t mode = 0;
        if (table == nullptr || powerStates == nullptr) {
            return false;
        }
        powerStates->GetWMMode(&mode);
        *value = table->GetEngineClock(mode, a) * kMegahertzPerUnit;
        return true;
    }
    case kProgramCounter:
        // Programming yields no reading, so the value is left as the caller had it.
        return ProgramPerformanceCounter(a, b);
    case kReadCounter:
        *value = ReadPerformanceCounter(Joined(a, b));
        return true;
    case kCorePstateClock:
        return CorePstateClock(Joined(a, b), value);
    default:
        return pravik::apu::ReadNbPstateInfo(
            id, [this](std::uint32_t reg) { return ReadNorthbridge(kD18F5, reg); }, value);
    }
}

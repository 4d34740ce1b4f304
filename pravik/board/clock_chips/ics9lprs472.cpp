/*
 * Reads and changes four PLLs through a 32-byte register image, which the constructor loads and
 * the setters load again before a change. Queries decode that image without touching the bus, so
 * they report what was last read or stepped. A change checks the output and its range, refreshes
 * the image, and lets RunSetter call SetPll, which works out a target N and walks to it with one
 * full write per step. The GFX and SB references come from the SRC codes, so moving SRC also moves
 * the frequencies computed for those two.
 */
#include "pravik/board/clock_chips/ics9lprs472.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/board/smbus/smbus.h"

namespace {

// Indexed by the low four bits of a PLL's select register. The PLL's clock is divided by the
// entry: select 1 divides HT by 3 and select 5 by 6, which halves the output.
constexpr std::array<std::uint32_t, 16> kHTDividers = {2, 3,  5,  15, 4,  6,  10, 30,
                                                       8, 12, 20, 60, 16, 24, 40, 120};
constexpr std::array<std::uint32_t, 16> kSRCDividers = {4,  3,  5,  15, 8,  6,  10, 30,
                                                        16, 12, 20, 60, 32, 24, 40, 120};
constexpr std::array<std::uint32_t, 16> kPCIEDividers = {2, 3,  5,  7,  4,  6,  10, 14,
                                                         8, 12, 20, 28, 16, 24, 40, 56};
// Indexed by the low five bits of register 3; codes 15 and 16 both give 200 MHz.
constexpr std::array<double, 32> kHTSelect = {
    133.33, 137.78, 142.22, 146.67, 151.11, 155.56, 160.0,  164.44, 168.89, 173.33, 177.78,
    182.22, 186.67, 191.11, 195.56, 200.0,  200.0,  206.25, 212.5,  218.75, 225.0,  231.25,
    237.5,  243.75, 250.0,  256.25, 262.5,  268.75, 275.0,  281.25, 287.5,  293.75};
// Shared by SRC, GFX and SB, whose codes sit in the low five bits of registers 4, 5 and 6.
constexpr std::array<double, 32> kPCIESelect = {
    87.0,  87.87,  88.73,  89.6,  90.47,  91.33,  92.2,   93.07,  93.93,  94.8,   95.67,
    96.53, 97.4,   98.27,  99.13, 100.0,  100.0,  100.87, 101.73, 102.6,  103.47, 104.33,
    105.2, 106.07, 106.93, 107.8, 108.67, 109.53, 110.4,  111.27, 112.13, 113.0};
// This table and the three below follow the order of kPlls, because one output number indexes all
// of them.
constexpr std::array<const char*, 4> kOutputNames = {"HT Reference", "GFX PCIE Reference",
                                                     "SRC PCIE Reference", "SB PCIE Reference"};
constexpr std::array<std::uint32_t, 4> kDefaults = {200, 100, 100, 100};
constexpr std::array<std::uint32_t, 4> kMaxima = {500, 200, 200, 200};
constexpr std::array<std::uint32_t, 4> kMinima = {100, 80, 80, 80};

constexpr double kCrystalMHz = 48.0;
constexpr double kVcoDivider = 12.0;
constexpr std::size_t kEnableRegister = 12;
constexpr std::uint32_t kNLimit = 1023;
constexpr std::uint32_t kStepMilliseconds = 5;

}  // namespace

// Output order: HT, GFX, SRC, SB.
const std::array<CICS9LPRS472::Pll, 4> CICS9LPRS472::kPlls = {{{16, 17, 20, 0x80, &kHTDividers},
                                                               {26, 27, 28, 0x20, &kPCIEDividers},
                                                               {21, 22, 25, 0x40, &kSRCDividers},
                                                               {29, 30, 31, 0x10, &kPCIEDividers}}};

CICS9LPRS472::CICS9LPRS472(CSMBUS* smbus) : CICSProgrammable(smbus, kRegisterCount, "ICS9LPR47X")
{
    m_VendorIdRegister = 7;
    m_DeviceIdRegister = 8;
    // A failed read leaves an all-zero image. Detect then refuses the chip, and with M at 0 no PLL
    // frequency is computed.
    if (!m_pSMBus->BlockRead(0, m_Image.data(), kAddress, kRegisterCount)) {
        std::fill(m_Image.begin(), m_Image.end(), 0);
    }
}

// Works from the image loaded by the constructor and replaces the provisional name, which the
// Error lines print, with the exact model.
bool CICS9LPRS472::Detect()
{
    if ((m_Image[8] & 0x0F) != 1) {
        return false;
    }
    switch (m_Image[7]) {
    case 0x70:
        m_Name = "ICS9LPRS472";
        return true;
    case 0x71:
        m_Name = "ICS9LPRS471";
        return true;
    case 0x78:
        m_Name = "ICS9LPRS478";
        return true;
    default:
        return false;
    }
}

bool CICS9LPRS472::SyncRegisters(bool write)
{
    if (write) {
        return m_pSMBus->SingleBlockWrite(0, m_Image.data(), kAddress, kRegisterCount);
    }
    return m_pSMBus->SingleBlockRead(0, m_Image.data(), kAddress, kRegisterCount);
}

// Joins N from three registers: with 100 in the N register, 2 in bits 7:6 of the M register and
// bit 7 of the select register set, N is 800 + 4 + 1 = 805.
std::uint32_t CICS9LPRS472::N(const Pll& pll) const
{
    return (std::uint32_t{m_Image[pll.nRegister]} << 3) |
           (((m_Image[pll.mRegister] >> 6) & 3u) << 1) | ((m_Image[pll.selectRegister] >> 7) & 1u);
}

std::uint32_t CICS9LPRS472::M(const Pll& pll) const
{
    return m_Image[pll.mRegister] & 0x3Fu;
}

std::uint32_t CICS9LPRS472::Divider(const Pll& pll) const
{
    return (*pll.dividers)[m_Image[pll.selectRegister] & 0x0Fu];
}

// The inverse of N(): 805 is stored as 100, 2 and 1. The masks keep M and the post-divider select,
// which share two of these registers. Only the image changes; the caller has to write it.
void CICS9LPRS472::StoreN(const Pll& pll, std::uint32_t n)
{
    m_Image[pll.nRegister] = static_cast<std::uint8_t>(n >> 3);
    m_Image[pll.mRegister] =
        static_cast<std::uint8_t>((m_Image[pll.mRegister] & 0x3Fu) | (((n >> 1) & 3u) << 6));
    m_Image[pll.selectRegister] =
        static_cast<std::uint8_t>((m_Image[pll.selectRegister] & 0x7Fu) | ((n & 1u) << 7));
}

// Returns 0 for GFX and SB when the SRC code M is 0, which SetPll treats as a failure before it
// divides by the reference.
double CICS9LPRS472::Reference(PllIndex index) const
{
    if (index == kHT || index == kSRC) {
        return kCrystalMHz;
    }
    const Pll& src = kPlls[kSRC];
    if (M(src) == 0) {
        return 0.0;
    }
    // The post-divider is taken out again on the next line, leaving the SRC VCO / 12. With N 100,
    // M 4 and divider 12, SRC runs at 100 MHz, its VCO at 1200, and the reference is 100 MHz.
    const double srcMHz = N(src) * kCrystalMHz / (Divider(src) * M(src));
    return srcMHz * Divider(src) / kVcoDivider;
}

std::optional<double> CICS9LPRS472::PllFrequency(PllIndex index) const
{
    const Pll& pll = kPlls[index];
    if (M(pll) == 0) {
        return std::nullopt;
    }
    return Reference(index) * N(pll) / (Divider(pll) * M(pll));
}

double CICS9LPRS472::GetHostSelectedFrequency()
{
    return kHTSelect[m_Image[3] & 0x1Fu];
}

double CICS9LPRS472::GetPCIESelectedFrequency()
{
    return kPCIESelect[m_Image[4] & 0x1Fu];
}

double CICS9LPRS472::GetGfxSelectedFrequency()
{
    return kPCIESelect[m_Image[5] & 0x1Fu];
}

double CICS9LPRS472::GetHostFrequency()
{
    double mhz = 0.0;
    return GetFrequency(0, &mhz) ? mhz : 0.0;
}

double CICS9LPRS472::GetGfxFrequency()
{
    double mhz = 0.0;
    return GetFrequency(1, &mhz) ? mhz : 0.0;
}

// HT and SRC report their strap selection while their enable bit is clear; GFX and SB are computed
// from their codes whatever the bit says. An unknown output or an M of 0 goes to the base class,
// which stores 0 and returns false.
bool CICS9LPRS472::GetFrequency(int output, double* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetFrequency(output, mhz);
    }
    const auto index = static_cast<PllIndex>(output);
    const bool enabled = (m_Image[kEnableRegister] & kPlls[index].enableBit) != 0;
    if (!enabled && index == kHT) {
        *mhz = GetHostSelectedFrequency();
        return true;
    }
    if (!enabled && index == kSRC) {
        *mhz = GetPCIESelectedFrequency();
        return true;
    }
    const std::optional<double> frequency = PllFrequency(index);
    if (!frequency) {
        return CICSProgrammable::GetFrequency(output, mhz);
    }
    *mhz = *frequency;
    return true;
}

// The default that restoreDefault steps to, taken from the strap codes in the image.
// GetDefaultFrequency answers from the fixed table instead, so the two can differ.
double CICS9LPRS472::DefaultOf(PllIndex index)
{
    switch (index) {
    case kHT:
        return GetHostSelectedFrequency();
    case kSRC:
        return GetPCIESelectedFrequency();
    case kGFX:
        return GetGfxSelectedFrequency();
    default:
        return kPCIESelect[m_Image[6] & 0x1Fu];
    }
}

bool CICS9LPRS472::WriteImage()
{
    if (m_pSMBus->BlockWrite(0, m_Image.data(), kAddress, kRegisterCount)) {
        return true;
    }
    Error() << "C" << m_Name << "::SetFrequency() - the register image could not be written"
            << std::endl;
    return false;
}

CICSProgrammable::StepResult CICS9LPRS472::SetPll(PllIndex index, const Aim& aim)
{
    const Pll& pll = kPlls[index];
    const std::optional<double> frequency = PllFrequency(index);
    // Cut to whole MHz, so a PLL computed below 1 MHz counts as stopped and fails here. The check
    // also keeps the division by current below from dividing by zero.
    const auto current = static_cast<std::int64_t>(frequency.value_or(0.0));
    const double reference = Reference(index);
    if (current <= 0 || reference <= 0.0) {
        return StepResult::kFailed;
    }
    std::uint32_t n0 = N(pll);
    const std::uint32_t m = M(pll);
    // A default inverts the PLL formula: 200 MHz with M 6, divider 4 and a 48 MHz reference gives
    // N = 200 * 6 * 4 / 48 = 100. A target in MHz scales the present code instead: N 400 at 200
    // MHz aimed at 210 gives 420. Fractions are dropped in both cases.
    std::int64_t n =
        aim.restoreDefault
            ? static_cast<std::int64_t>(DefaultOf(index) * m * Divider(pll) / reference)
        : aim.percent ? PercentCode(n0, 0, *aim.percent)
                      : std::int64_t{n0} * aim.mhz / current;
    // The lower bound also catches the -1 that PercentCode can return, so the loop below never
    // counts under 0.
    n = std::clamp<std::int64_t>(n, 0, kNLimit);
    if (n >= kNLimit && m > 1) {
        StoreN(pll, (m + 1) * n0 / m);
        m_Image[pll.mRegister] =
            static_cast<std::uint8_t>((m_Image[pll.mRegister] & 0xC0u) | (m - 1));
        if (!WriteImage()) {
            return StepResult::kFailed;
        }
        clock_chips::Wait(kStepMilliseconds);
        // RunSetter calls again, and the next pass takes its codes and frequency from the updated
        // image.
        return StepResult::kNotDone;
    }
    // One code per write keeps each jump of the running clock small. A failed write ends the walk
    // where it stands; earlier steps are not undone. A PLL already at its target code writes
    // nothing.
    while (n0 != n) {
        n0 = n0 < n ? n0 + 1 : n0 - 1;
        // Set in the image before the write, so the enable bit and the first new code go out in
        // the same transfer.
        m_Image[kEnableRegister] |= pll.enableBit;
        StoreN(pll, n0);
        if (!WriteImage()) {
            return StepResult::kFailed;
        }
        clock_chips::Wait(kStepMilliseconds);
    }
    return StepResult::kDone;
}

bool CICS9LPRS472::SetFrequency(int output, std::uint32_t mhz, bool restoreDefault)
{
    // The order matters: HasOutput guards the kPlls index used below, and the range check comes
    // before any bus access. With restoreDefault, mhz is ignored and not checked.
    if (!HasOutput(output) || (!restoreDefault && !InRange(output, mhz)) || !RefreshImage()) {
        return false;
    }
    return RunSetter([&] {
        return SetPll(static_cast<PllIndex>(output), {mhz, restoreDefault, std::nullopt});
    });
}

bool CICS9LPRS472::SetPllByPercent(const char* method, PllIndex index, bool restoreDefault,
                                   double percent)
{
    // The frequency is passed as a callback because ChangeByPercent refreshes the image first; a
    // value computed here would come from the old codes. An M of 0 yields 0.0, which falls below
    // the output's minimum and is refused.
    return ChangeByPercent(
        method, index, restoreDefault, percent, [&] { return PllFrequency(index).value_or(0.0); },
        [&] {
            return SetPll(index, {0, restoreDefault, percent});
        });
}

bool CICS9LPRS472::SetGfxFrequencyByPercent(bool restoreDefault, double percent)
{
    return SetPllByPercent("SetGfxFrequencyByPercent", kGFX, restoreDefault, percent);
}

bool CICS9LPRS472::SetHostFrequencyByPercent(bool restoreDefault, double percent)
{
    return SetPllByPercent("SetHostFrequencyByPercent", kHT, restoreDefault, percent);
}

bool CICS9LPRS472::GetDefaultFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetDefaultFrequency(output, mhz);
    }
    *mhz = kDefaults[static_cast<std::size_t>(output)];
    return true;
}

// Besides answering callers, this and GetMinFrequency supply the bounds that InRange applies to
// both kinds of change.
bool CICS9LPRS472::GetMaxFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMaxFrequency(output, mhz);
    }
    *mhz = kMaxima[static_cast<std::size_t>(output)];
    return true;
}

bool CICS9LPRS472::GetMinFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMinFrequency(output, mhz);
    }
    *mhz = kMinima[static_cast<std::size_t>(output)];
    return true;
}

bool CICS9LPRS472::GetOutputName(int output, const char** name)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetOutputName(output, name);
    }
    *name = kOutputNames[static_cast<std::size_t>(output)];
    return true;
}

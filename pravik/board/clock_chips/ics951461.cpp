/*
 * Reads and changes the CPU, graphics and southbridge PCIE clocks of an ICS951461-type generator
 * through a local image of its registers. The six outputs are three pairs of a reference clock and
 * an interface clock, the second a fixed multiple of the first. CPU and graphics each have a PLL
 * that SetPll steps towards the target, while the southbridge clock is a small code written at
 * once by SetSBCode. What differs between chips comes from the Variant given to the constructor.
 * Getters work on the image, so they show the last transfer and not a fresh read.
 */
#include "pravik/board/clock_chips/ics951461.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/board/clock_chips/northbridge_registers.h"
#include "pravik/board/smbus/smbus.h"
#include "pravik/hwaccess/hw_service_functions.h"

namespace {

// The crystal as the chip's formula takes it, held in single precision.
constexpr double kReferenceMHz = static_cast<double>(14.318f);
// The formula adds these to the stored codes: the clock is (N + 8) x 14.318 / ((M + 2) x divider).
// Code that scales N must add the 8 first and take it off afterwards.
constexpr std::uint32_t kMultiplierOffset = 8;
constexpr std::uint32_t kDividerOffset = 2;
constexpr std::uint32_t kNLimit = 1023;
constexpr std::uint32_t kStepMilliseconds = 5;
constexpr std::uint32_t kSettleMilliseconds = 1;

// Each PLL picks one of 16 output dividers with its own four bits of register 19.
constexpr std::array<std::uint32_t, 16> kCpuDividers = {2, 3,  5,  15, 4,  6,  10, 30,
                                                        8, 12, 20, 60, 16, 24, 40, 120};
constexpr std::array<std::uint32_t, 16> kGfxDividers = {2, 3,  5,  7,  4,  6,  10, 14,
                                                        8, 12, 20, 28, 16, 24, 40, 56};
// Indexed by the strap bits of register 0: four bits for the selected clock, only the low three
// for the default.
constexpr CICS951461::Straps kCpuStraps = {266.67, 133.33, 200.0,  166.67, 333.33, 100.0,
                                           400.0,  999.99, 293.33, 146.67, 240.0,  200.0,
                                           400.0,  105.0,  420.0,  999.99};
constexpr CICS951461::Straps kGfxStraps = {100, 105, 110, 115, 120, 125, 130, 135,
                                           100, 105, 110, 115, 120, 125, 130, 135};

constexpr std::size_t kStrapRegister = 0;
// Bit 4 of the southbridge code is kept apart from the rest, in bit 5 of register 0.
constexpr std::uint8_t kSBCodeBit4 = 0x20;
constexpr std::size_t kSBCodeRegister = 5;
// The same bit is bit 3 of the southbridge code, so writing a code also changes the mode.
constexpr std::uint8_t kSBModeBit = 0x08;
constexpr std::size_t kGfxStrapRegister = 9;
constexpr std::size_t kDividerSelectRegister = 19;
constexpr std::size_t kAnnounceRegister = 6;
constexpr std::uint8_t kAnnounce = 0x80;

// The northbridge's CPU interface registers.
constexpr std::uint32_t kNBLinkRegister = 0x44;
constexpr std::uint32_t kNBLinkSet = 0x10000;
constexpr std::uint32_t kNBLinkField = 0xF000;
constexpr std::uint32_t kNBLinkStep = 0x1000;
constexpr std::uint32_t kNBClockRegister = 0x1C;
constexpr std::uint32_t kNBLowClock = 0x200000;

constexpr int kCpuInterface = 1;
constexpr int kGfxReference = 2;
constexpr int kGfxInterface = 3;
constexpr int kSBReference = 4;
constexpr int kSBInterface = 5;
constexpr std::uint32_t kInterfaceFactor = 25;

// The shift puts the device number in the upper five bits of the PCI device and function byte,
// leaving function 0. The result stays 0 if the read stores nothing.
std::uint16_t VendorOf(std::uint8_t device)
{
    std::uint16_t vendor = 0;
    ReadPCIConfig16(0, static_cast<std::uint8_t>(device << 3), 0, &vendor);
    return vendor;
}

// Before the CPU clock moves: the link field of function 1's register 0x44 brought up once,
// and bit 21 of the indirect register 0x1C set for clocks up to the chipset's threshold.
void AdjustNorthbridge(double mhz)
{
    const std::uint32_t link = northbridge::ReadNBFunction1Register(0, 0, kNBLinkRegister);
    // Bit 16 marks the link field as already brought up, so later clock changes skip this block.
    if ((link & kNBLinkSet) == 0) {
        // Copies bits 28 to 31 into the field at bits 12 to 15 with bit 16 clear; the next write
        // sets bit 16. From 0x50000000 the writes are 0x50005000, 0x50015000, then 0x50016000,
        // 0x50017000 and 0x50018000.
        std::uint32_t w = (link & ~(kNBLinkSet | kNBLinkField)) | ((link >> 16) & kNBLinkField);
        northbridge::WriteNBFunction1Register(0, 0, kNBLinkRegister, w);
        w |= kNBLinkSet;
        northbridge::WriteNBFunction1Register(0, 0, kNBLinkRegister, w);
        clock_chips::Wait(kSettleMilliseconds);
        for (int step = 0; step < 3; ++step) {
            w += kNBLinkStep;
            // Raising a field of 0xF carries into the bits above it. The loop ends before that
            // value is written, so the field stays at 0xF.
            if ((w & kNBLinkField) == 0) {
                break;
            }
            northbridge::WriteNBFunction1Register(0, 0, kNBLinkRegister, w);
            if (step < 2) {
                clock_chips::Wait(kSettleMilliseconds);
            }
        }
    }
    // The higher threshold applies when devices 2 and 3 on bus 0 both report this vendor. It lies
    // just below the 266.67 MHz strap, which therefore counts as above it.
    const double threshold = VendorOf(2) == 0x1002 && VendorOf(3) == 0x1002 ? 266.0 : 200.0;
    const std::uint32_t clock = northbridge::ReadNBIndexRegister(kNBClockRegister);
    northbridge::WriteNBIndexRegister(
        kNBClockRegister, mhz <= threshold ? clock | kNBLowClock : clock & ~kNBLowClock);
}

}  // namespace

// In each list the interface value is the reference value times its factor, 4 for CPU and 25 for
// PCIE: 200 and 800, 107 and 2675. Keep the pairs in step, because SetFrequency checks the
// interface value and then divides it back.
const CICS951461::Variant CICS951461::kICS951461 = {
    "ICS951461",
    0x61,
    {"CPU Reference", "CPU Interface", "GFX PCIE Reference", "GFX PCIE Interface",
     "SB PCIE Reference", "SB PCIE Interface"},
    {200, 800, 100, 2500, 100, 2500},
    {500, 2000, 200, 5000, 107, 2675},
    {100, 400, 80, 2000, 100, 2500},
    kCpuStraps,
    4,
    true,
    false};

// The last number is the shift of the divider selector: high half of register 19 for CPU, low half
// for graphics.
const CICS951461::Pll CICS951461::kCpuPll{11, 12, &kCpuDividers, 4};
const CICS951461::Pll CICS951461::kGfxPll{15, 16, &kGfxDividers, 0};

CICS951461::CICS951461(CSMBUS* smbus) : CICS951461(smbus, kICS951461) {}

CICS951461::CICS951461(CSMBUS* smbus, const Variant& variant)
    : CICSProgrammable(smbus, kRegisterCount, variant.name), m_Variant(variant)
{
    // After a failed read the zeroed image cannot pass Detect, which wants 1 in the low half of
    // register 7.
    if (!m_pSMBus->BlockRead(0, m_Image.data(), kAddress, kRegisterCount)) {
        std::fill(m_Image.begin(), m_Image.end(), 0);
    }
}

bool CICS951461::Detect()
{
    return m_Image[6] == m_Variant.deviceId && (m_Image[7] & 0x0F) == 1;
}

bool CICS951461::SyncRegisters(bool write)
{
    if (write) {
        return m_pSMBus->SingleBlockWrite(0, m_Image.data(), kAddress, kRegisterCount);
    }
    return m_pSMBus->SingleBlockRead(0, m_Image.data(), kAddress, kRegisterCount);
}

// N has ten bits, and its top two sit in the M register in swapped order: bit 8 in bit 7, bit 9 in
// bit 6. With M = 13, N = 411 (0x19B) is stored as 0x9B and 0x8D.
std::uint32_t CICS951461::N(const Pll& pll) const
{
    const std::uint32_t high = m_Image[pll.mRegister];
    return m_Image[pll.nRegister] | ((high & 0x80u) << 1) | ((high & 0x40u) << 3);
}

std::uint32_t CICS951461::M(const Pll& pll) const
{
    return m_Image[pll.mRegister] & 0x3Fu;
}

// Example: N = 411, M = 13 and divider 2 give 419 x 14.318 / 30, about 199.97 MHz.
double CICS951461::Frequency(const Pll& pll) const
{
    const std::uint32_t divider =
        (*pll.dividers)[(m_Image[kDividerSelectRegister] >> pll.selectShift) & 0xFu];
    return (N(pll) + kMultiplierOffset) * kReferenceMHz / ((M(pll) + kDividerOffset) * divider);
}

void CICS951461::StoreN(const Pll& pll, std::uint32_t n)
{
    m_Image[pll.nRegister] = static_cast<std::uint8_t>(n);
    m_Image[pll.mRegister] = static_cast<std::uint8_t>(
        (m_Image[pll.mRegister] & 0x3Fu) | (((n >> 8) & 1u) << 7) | (((n >> 9) & 1u) << 6));
}

// Keeps the two N bits held in the same register, so N and M can be stored in either order.
void CICS951461::StoreM(const Pll& pll, std::uint32_t m)
{
    m_Image[pll.mRegister] =
        static_cast<std::uint8_t>((m_Image[pll.mRegister] & 0xC0u) | (m & 0x3Fu));
}

std::uint32_t CICS951461::SBCode() const
{
    return ((m_Image[kStrapRegister] & kSBCodeBit4) != 0 ? 0x10u : 0u) |
           (m_Image[kSBCodeRegister] & 0x0Fu);
}

// Bit 3 of the strap is ignored here but counts in GetHostSelectedFrequency: strap 0x0A has a
// default of 200 MHz and a selected clock of 240.
double CICS951461::CpuDefault() const
{
    return m_Variant.hostStraps[m_Image[kStrapRegister] & 0x07u];
}

double CICS951461::GfxDefault() const
{
    return kGfxStraps[m_Image[kGfxStrapRegister] & 0x07u];
}

bool CICS951461::WriteImage()
{
    if (m_pSMBus->BlockWrite(0, m_Image.data(), kAddress, kRegisterCount)) {
        return true;
    }
    Error() << "C" << m_Variant.name << "::SetFrequency() - the register image could not be written"
            << std::endl;
    return false;
}

// For variants that ask for it, sets bit 7 of register 6 and writes that register alone, ahead of
// the change itself. The bit stays in the image, so later whole-image writes carry it too. Other
// variants succeed without a transfer.
bool CICS951461::AnnounceChange()
{
    if (!m_Variant.announcesChanges) {
        return true;
    }
    m_Image[kAnnounceRegister] |= kAnnounce;
    if (m_pSMBus->BlockWrite(kAnnounceRegister, &m_Image[kAnnounceRegister], kAddress, 1)) {
        return true;
    }
    Error() << "C" << m_Variant.name << "::SetFrequency() - register 6 could not be written"
            << std::endl;
    return false;
}

CICSProgrammable::StepResult CICS951461::SetPll(const Pll& pll, const Aim& aim)
{
    // Told apart by address, so callers must pass kCpuPll itself and not a copy.
    const bool cpu = &pll == &kCpuPll;
    const double defaultMHz = cpu ? CpuDefault() : GfxDefault();
    std::uint32_t n0 = N(pll);
    const std::uint32_t m = M(pll);
    const double frequency = Frequency(pll);
    const auto current = static_cast<std::int64_t>(frequency);
    // AnnounceChange stands last so that an aim refused by the first two tests writes nothing. The
    // first test also keeps the division below from dividing by zero.
    if (current <= 0 || (aim.restoreDefault && defaultMHz <= 0.0) || !AnnounceChange()) {
        return StepResult::kFailed;
    }
    std::int64_t n = 0;
    double aimedMHz = aim.mhz;
    if (aim.restoreDefault) {
        const double divider =
            (*pll.dividers)[(m_Image[kDividerSelectRegister] >> pll.selectShift) & 0xFu];
        // Solves the clock formula for N. With M = 13, divider 2 and a 200 MHz default this is
        // 6000 / 14.318 - 8, cut to 411.
        n = static_cast<std::int64_t>((m + kDividerOffset) * divider * defaultMHz / kReferenceMHz -
                                      kMultiplierOffset);
        aimedMHz = defaultMHz;
    } else if (aim.percent) {
        n = PercentCode(n0, kMultiplierOffset, *aim.percent);
        // In the percent case this clock is needed only for the northbridge threshold; the code
        // itself comes from PercentCode.
        aimedMHz = frequency * (100.0 + *aim.percent) / 100.0;
    } else {
        // Scales N + 8, not N. From 411 at 199 whole MHz, a target of 220 gives 419 x 220 / 199 =
        // 463, so N = 455.
        n = (n0 + kMultiplierOffset) * std::int64_t{aim.mhz} / current - kMultiplierOffset;
    }
    // StoreN keeps ten bits, so a larger code would wrap. The lower bound also lets the unsigned
    // n0 reach the target in the loop below.
    n = std::clamp<std::int64_t>(n, 0, kNLimit);
    if (cpu && m_Variant.adjustsNorthbridge) {
        AdjustNorthbridge(aimedMHz);
    }
    // When N runs out of range, M is lowered by one to leave N more room. N is rescaled so that
    // the clock hardly moves: M = 13 with N = 411 becomes M = 12 with 14 x 419 / 15 - 8 = 383,
    // still about 199.9 MHz. The target itself is not reached yet, hence kNotDone. With M at 1 or
    // 0 the loop below walks to the limit instead.
    if (n >= kNLimit && m > 1) {
        StoreN(pll, (m + 1) * (n0 + kMultiplierOffset) / (m + kDividerOffset) - kMultiplierOffset);
        StoreM(pll, m - 1);
        if (!WriteImage()) {
            return StepResult::kFailed;
        }
        clock_chips::Wait(kStepMilliseconds);
        return StepResult::kNotDone;
    }
    // Moves N by one per write with a pause after each, so the clock changes in small steps and
    // not in one jump.
    while (n0 != n) {
        n0 = n0 < n ? n0 + 1 : n0 - 1;
        SetProgramEnable(true);
        StoreN(pll, n0);
        if (!WriteImage()) {
            return StepResult::kFailed;
        }
        clock_chips::Wait(kStepMilliseconds);
    }
    return StepResult::kDone;
}

bool CICS951461::SetFrequency(int output, std::uint32_t mhz, bool restoreDefault)
{
    if (!HasOutput(output) || (!restoreDefault && !InRange(output, mhz)) || !RefreshImage()) {
        return false;
    }
    if (output >= kSBReference) {
        // The code is the number of MHz above 100: 107, or 2675 on the interface output, gives
        // code 7.
        const std::uint32_t sb = output == kSBInterface ? mhz / kInterfaceFactor : mhz;
        // The subtraction is skipped for a default, where mhz has not been range checked. Codes 0
        // to 7 leave bits 3 and 4 clear, so GetSBMode reads 0 from the image afterwards.
        SetSBCode(restoreDefault ? 0 : static_cast<std::uint8_t>(sb - 100));
        clock_chips::Wait(kSettleMilliseconds);
        return true;
    }
    const Pll& pll = output < kGfxReference ? kCpuPll : kGfxPll;
    // The PLLs are set by their reference clock, so 800 on the CPU interface with factor 4 becomes
    // a target of 200.
    const std::uint32_t target = output == kCpuInterface   ? mhz / m_Variant.hostInterfaceFactor
                                 : output == kGfxInterface ? mhz / kInterfaceFactor
                                                           : mhz;
    return RunSetter([&] { return SetPll(pll, {target, restoreDefault, std::nullopt}); });
}

bool CICS951461::SetPllByPercent(const char* method, int output, const Pll& pll,
                                 bool restoreDefault, double percent)
{
    return ChangeByPercent(
        method, output, restoreDefault, percent, [&] { return Frequency(pll); },
        [&] {
            // SetPll ignores the zero MHz, since a default or the percentage takes precedence.
            return SetPll(pll, {0, restoreDefault, percent});
        });
}

bool CICS951461::SetGfxFrequencyByPercent(bool restoreDefault, double percent)
{
    return SetPllByPercent("SetGfxFrequencyByPercent", kGfxReference, kGfxPll, restoreDefault,
                           percent);
}

bool CICS951461::SetHostFrequencyByPercent(bool restoreDefault, double percent)
{
    return SetPllByPercent("SetHostFrequencyByPercent", 0, kCpuPll, restoreDefault, percent);
}

bool CICS951461::GetFrequency(int output, double* mhz)
{
    switch (output) {
    case 0:
        *mhz = Frequency(kCpuPll);
        return true;
    case kCpuInterface:
        *mhz = m_Variant.hostInterfaceFactor * Frequency(kCpuPll);
        return true;
    case kGfxReference:
        *mhz = Frequency(kGfxPll);
        return true;
    case kGfxInterface:
        *mhz = kInterfaceFactor * Frequency(kGfxPll);
        return true;
    // This pair comes from the southbridge code and not from a PLL: code 3 reads as 103 and 2575
    // MHz.
    case kSBReference:
        *mhz = GetPCIESelectedFrequency();
        return true;
    case kSBInterface:
        *mhz = kInterfaceFactor * GetPCIESelectedFrequency();
        return true;
    default:
        return CICSProgrammable::GetFrequency(output, mhz);
    }
}

bool CICS951461::GetDefaultFrequency(int output, std::uint32_t* mhz)
{
    // The check guards the array index; unknown outputs go to the base class.
    if (!HasOutput(output)) {
        return CICSProgrammable::GetDefaultFrequency(output, mhz);
    }
    *mhz = m_Variant.defaults[static_cast<std::size_t>(output)];
    return true;
}

bool CICS951461::GetMaxFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMaxFrequency(output, mhz);
    }
    *mhz = m_Variant.maxima[static_cast<std::size_t>(output)];
    return true;
}

bool CICS951461::GetMinFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMinFrequency(output, mhz);
    }
    *mhz = m_Variant.minima[static_cast<std::size_t>(output)];
    return true;
}

bool CICS951461::GetOutputName(int output, const char** name)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetOutputName(output, name);
    }
    *name = m_Variant.outputNames[static_cast<std::size_t>(output)];
    return true;
}

double CICS951461::GetGfxSelectedFrequency()
{
    return kGfxStraps[m_Image[kGfxStrapRegister] & 0x0Fu];
}

double CICS951461::GetHostSelectedFrequency()
{
    return m_Variant.hostStraps[m_Image[kStrapRegister] & 0x0Fu];
}

double CICS951461::GetPCIESelectedFrequency()
{
    // Only the low three bits count as MHz, since bits 3 and 4 also carry the mode: code 0x1B
    // gives 103.
    return 100.0 + SBCode() % 8;
}

int CICS951461::GetSBMode()
{
    if ((m_Image[kStrapRegister] & kSBCodeBit4) == 0) {
        // With the strap bit clear the mode is 0, whatever the mode bit holds.
        return 0;
    }
    return 1 + ((m_Image[kSBCodeRegister] & kSBModeBit) != 0 ? 1 : 0);
}

void CICS951461::SetSBCode(std::uint8_t code)
{
    if (!AnnounceChange()) {
        return;
    }
    std::uint8_t& strap = m_Image[kStrapRegister];
    strap = static_cast<std::uint8_t>((code & 0x10u) != 0 ? (strap | kSBCodeBit4)
                                                          : (strap & ~kSBCodeBit4));
    // The high half of the register does not belong to the code and is kept.
    m_Image[kSBCodeRegister] =
        static_cast<std::uint8_t>((m_Image[kSBCodeRegister] & 0xF0u) | (code & 0x0Fu));
    WriteImage();
}

// Changes only the two bits that GetSBMode reads. The low three bits of the code stay, so the
// frequency from GetPCIESelectedFrequency is the same before and after. A mode other than 0, 1 or
// 2 leaves both registers unchanged, yet the image is still written.
void CICS951461::SetSBMode(int mode)
{
    if (!AnnounceChange()) {
        return;
    }
    std::uint8_t& strap = m_Image[kStrapRegister];
    std::uint8_t& sb = m_Image[kSBCodeRegister];
    if (mode == 0) {
        strap = static_cast<std::uint8_t>(strap & ~kSBCodeBit4);
        sb = static_cast<std::uint8_t>(sb & ~kSBModeBit);
    } else if (mode == 1) {
        strap = static_cast<std::uint8_t>(strap | kSBCodeBit4);
        sb = static_cast<std::uint8_t>(sb & ~kSBModeBit);
    } else if (mode == 2) {
        strap = static_cast<std::uint8_t>(strap | kSBCodeBit4);
        sb = static_cast<std::uint8_t>(sb | kSBModeBit);
    }
    WriteImage();
}

double CICS951461::GetGfxFrequency()
{
    return Frequency(kGfxPll);
}

double CICS951461::GetHostFrequency()
{
    // The reference clock of output 0, without the host interface factor.
    return Frequency(kCpuPll);
}

/*
 * Reads and changes three clock outputs through a local image of the chip's registers. The
 * constructor fills the image, Detect judges it, and the getters compute from it without touching
 * the bus, so they are as fresh as the last transfer. A change refreshes the image, turns the
 * target into a divider code and lets Step walk there, writing the whole image each time. Output
 * numbers are 0 for CPU, 1 for ZebG and 2 for SRC, and index the tables below.
 */
#include "pravik/board/clock_chips/cy28rs680.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/board/smbus/smbus.h"

namespace {

// Indexed by the low three bits of register 3. Code 7 has no entry, and Fsb() then returns none.
constexpr std::array<double, 7> kFsb = {266.67, 133.33, 200.0, 166.67, 333.33, 100.0, 400.0};
constexpr std::array<const char*, 3> kOutputNames = {"CPU Reference", "ZebG Reference",
                                                     "SRC Reference"};
constexpr std::array<std::uint32_t, 3> kDefaults = {200, 100, 100};
constexpr std::array<std::uint32_t, 3> kMaxima = {500, 200, 200};
constexpr std::array<std::uint32_t, 3> kMinima = {100, 80, 80};

constexpr std::size_t kFsbRegister = 3;
constexpr std::size_t kSrcRegister = 8;
constexpr std::size_t kCpuNLow = 12;
constexpr std::size_t kCpuM = 13;
constexpr std::size_t kZebGNLow = 14;
// Besides the three enable bits, bit 7 of this register holds bit 8 of the ZebG N.
constexpr std::size_t kEnables = 16;
constexpr std::uint8_t kCpuEnable = 0x04;
constexpr std::uint8_t kZebGEnable = 0x08;
constexpr std::uint8_t kSrcEnable = 0x10;
// The largest nine-bit code; the Store functions keep no higher bits.
constexpr std::uint32_t kNLimit = 511;
constexpr std::uint32_t kSrcLowest = 256;
constexpr double kSrcReference = static_cast<double>(14.31818f);
constexpr double kSrcDivider = 64.0;
constexpr std::uint32_t kStepMilliseconds = 5;

}  // namespace

CCY28RS680::CCY28RS680(CSMBUS* smbus) : CICSProgrammable(smbus, kRegisterCount, "CY28RS680")
{
    if (!SyncRegisters(false)) {
        // A failed read may leave part of the image filled. Zeroing it makes Detect return false.
        std::fill(m_Image.begin(), m_Image.end(), 0);
    }
}

bool CCY28RS680::Detect()
{
    return m_Image[6] == 0x12 && m_Image[7] == 0x08;
}

bool CCY28RS680::SyncRegisters(bool write)
{
    if (write) {
        return m_pSMBus->SingleBlockWrite(0, m_Image.data(), kAddress, kRegisterCount);
    }
    return m_pSMBus->SingleBlockRead(0, m_Image.data(), kAddress, kRegisterCount);
}

// N has nine bits: the low eight in register 12, the ninth in bit 7 of register 13, next to M. N =
// 400 (0x190) is stored as 0x90 with that bit set.
std::uint32_t CCY28RS680::CpuN() const
{
    return m_Image[kCpuNLow] + ((m_Image[kCpuM] & 0x80u) != 0 ? 256u : 0u);
}

std::uint32_t CCY28RS680::CpuM() const
{
    return m_Image[kCpuM] & 0x7Fu;
}

std::optional<double> CCY28RS680::Fsb() const
{
    const std::size_t code = m_Image[kFsbRegister] & 0x07u;
    return code < kFsb.size() ? std::optional<double>(kFsb[code]) : std::nullopt;
}

std::uint32_t CCY28RS680::ZebGN() const
{
    return m_Image[kZebGNLow] + ((m_Image[kEnables] & 0x80u) != 0 ? 256u : 0u);
}

std::uint32_t CCY28RS680::ZebGDivider() const
{
    const unsigned select = (m_Image[kFsbRegister] >> 3) & 3u;
    // Selects 1 and 3 both mean 240, at which the ZebG clock in MHz equals N.
    return select == 0 ? 360 : select == 2 ? 480 : 240;
}

std::optional<double> CCY28RS680::CpuPllFrequency() const
{
    const std::optional<double> fsb = Fsb();
    // M is a divisor here, and a zeroed image has M = 0.
    if (!fsb || CpuM() == 0) {
        return std::nullopt;
    }
    return CpuN() * *fsb / CpuM();
}

std::optional<double> CCY28RS680::CpuFrequency() const
{
    if ((m_Image[kEnables] & kCpuEnable) == 0) {
        // With the enable bit clear the output runs at its fixed clock, whatever N and M hold.
        return 200.0;
    }
    return CpuPllFrequency();
}

double CCY28RS680::ZebGPllFrequency() const
{
    return ZebGN() * 240.0 / ZebGDivider();
}

double CCY28RS680::ZebGFrequency() const
{
    return (m_Image[kEnables] & kZebGEnable) != 0 ? ZebGPllFrequency() : 100.0;
}

double CCY28RS680::SrcFrequency() const
{
    return (m_Image[kEnables] & kSrcEnable) != 0
               ? (m_Image[kSrcRegister] + kSrcLowest) * kSrcReference / kSrcDivider
               : 100.0;
}

double CCY28RS680::GetHostFrequency()
{
    // Callers get 0.0 when the frequency cannot be computed, while GetFrequency passes that case
    // on to the base class.
    return CpuFrequency().value_or(0.0);
}

double CCY28RS680::GetGfxFrequency()
{
    return ZebGFrequency();
}

bool CCY28RS680::GetFrequency(int output, double* mhz)
{
    std::optional<double> frequency;
    if (output == 0) {
        frequency = CpuFrequency();
    } else if (output == 1) {
        frequency = ZebGFrequency();
    } else if (output == 2) {
        frequency = SrcFrequency();
    }
    // Taken for an unknown output, and also for the CPU clock when its FSB code is 7 or M is 0.
    if (!frequency) {
        return CICSProgrammable::GetFrequency(output, mhz);
    }
    *mhz = *frequency;
    return true;
}

void CCY28RS680::StoreCpuN(std::uint32_t n)
{
    m_Image[kCpuNLow] = static_cast<std::uint8_t>(n);
    // Masking with 0x7F keeps M, which shares this register with the top bit of N.
    m_Image[kCpuM] = static_cast<std::uint8_t>((m_Image[kCpuM] & 0x7Fu) | ((n >> 8) & 1u) << 7);
}

void CCY28RS680::StoreZebGN(std::uint32_t n)
{
    m_Image[kZebGNLow] = static_cast<std::uint8_t>(n);
    // The enable bits share this register, so only bit 7 is replaced.
    m_Image[kEnables] =
        static_cast<std::uint8_t>((m_Image[kEnables] & 0x7Fu) | ((n >> 8) & 1u) << 7);
}

bool CCY28RS680::WriteImage()
{
    if (SyncRegisters(true)) {
        return true;
    }
    Error() << "CCY28RS680::SetFrequency() - the register image could not be written" << std::endl;
    return false;
}

// The store callback puts each code into the image, and the write that follows sends it together
// with the enable bit. Going from 60 to 66 takes six writes and about 30 ms of waiting; equal
// codes write nothing. On a failed write the walk stops, and the image is then one step ahead of
// the last successful write.
template <class Store>
bool CCY28RS680::Step(std::uint32_t from, std::uint32_t to, std::uint8_t enableBit, Store store)
{
    while (from != to) {
        from = from < to ? from + 1 : from - 1;
        m_Image[kEnables] |= enableBit;
        store(from);
        if (!WriteImage()) {
            return false;
        }
        clock_chips::Wait(kStepMilliseconds);
    }
    return true;
}

CICSProgrammable::StepResult CCY28RS680::SetCpu(const Aim& aim)
{
    const std::optional<double> fsb = Fsb();
    const std::uint32_t m = CpuM();
    if (!fsb || m == 0) {
        return StepResult::kFailed;
    }
    const std::uint32_t n0 = CpuN();
    // Cut to whole MHz, so anything below 1 MHz becomes 0 and is refused before it can divide the
    // target.
    const auto current = static_cast<std::int64_t>(n0 * *fsb / m);
    if (current <= 0) {
        return StepResult::kFailed;
    }
    // The code scales with the clock. With FSB 200, M = 60 and N = 60 the clock is 200 MHz, and a
    // target of 220 gives 60 x 220 / 200 = 66. The default solves the formula for 200 MHz, the
    // same as the fixed clock.
    std::int64_t n = aim.restoreDefault ? static_cast<std::int64_t>(m * 200.0 / *fsb)
                     : aim.percent      ? PercentCode(n0, 0, *aim.percent)
                                        : std::int64_t{n0} * aim.mhz / current;
    // Code 512 would lose its top bit in StoreCpuN and be stored as 0.
    n = std::clamp<std::int64_t>(n, 0, kNLimit);
    if (n >= kNLimit && m > 1) {
        StoreCpuN((m + 1) * n0 / m);
        m_Image[kCpuM] = static_cast<std::uint8_t>((m_Image[kCpuM] & 0x80u) | (m - 1));
        m_Image[kEnables] |= kCpuEnable;
        if (!WriteImage()) {
            return StepResult::kFailed;
        }
        clock_chips::Wait(kStepMilliseconds);
        return StepResult::kNotDone;
    }
    return Step(n0, static_cast<std::uint32_t>(n), kCpuEnable,
                [this](std::uint32_t code) { StoreCpuN(code); })
               ? StepResult::kDone
               : StepResult::kFailed;
}

CICSProgrammable::StepResult CCY28RS680::SetZebG(const Aim& aim)
{
    const std::uint32_t divider = ZebGDivider();
    const std::uint32_t n0 = ZebGN();
    const auto current = static_cast<std::int64_t>(ZebGPllFrequency());
    // The default does not depend on the present clock, so it can still be set from N = 0; the
    // other two aims scale the present code and need a clock above zero.
    if (current <= 0 && !aim.restoreDefault) {
        return StepResult::kFailed;
    }
    // The default is the N that gives 100 MHz: 150 for divider 360, 200 for 480 and 100 for 240.
    std::int64_t n = aim.restoreDefault ? divider * 100 / 240
                     : aim.percent      ? PercentCode(n0, 0, *aim.percent)
                                        : std::int64_t{n0} * aim.mhz / current;
    n = std::clamp<std::int64_t>(n, 0, kNLimit);
    return Step(n0, static_cast<std::uint32_t>(n), kZebGEnable,
                [this](std::uint32_t code) { StoreZebGN(code); })
               ? StepResult::kDone
               : StepResult::kFailed;
}

// The SRC code N = register 8 + 256 runs from 256 to 511: the target's code is the one just
// below it, 100 MHz the default.
CICSProgrammable::StepResult CCY28RS680::SetSrc(std::uint32_t target, bool restoreDefault)
{
    const double mhz = restoreDefault ? 100.0 : target;
    // Rounds down: 100 MHz gives 446.98, so 446, which runs at about 99.8 MHz and is stored as
    // 190. 115 MHz gives 514 and is refused below, although kMaxima allows SRC targets up to 200.
    const auto n = static_cast<std::uint32_t>(mhz * kSrcDivider / kSrcReference);
    if (n < kSrcLowest || n > kNLimit) {
        Error() << "CCY28RS680::SetFrequency() - " << mhz << " MHz is beyond the SRC clock's codes"
                << std::endl;
        return StepResult::kFailed;
    }
    const std::uint32_t n0 = m_Image[kSrcRegister] + kSrcLowest;
    return Step(n0, n, kSrcEnable,
                [this](std::uint32_t code) {
                    m_Image[kSrcRegister] = static_cast<std::uint8_t>(code - kSrcLowest);
                })
               ? StepResult::kDone
               : StepResult::kFailed;
}

bool CCY28RS680::SetFrequency(int output, std::uint32_t mhz, bool restoreDefault)
{
    // The arguments are checked first, so a refused request never gets as far as the refresh. A
    // default needs no range check, since mhz is then not used as the target.
    if (!HasOutput(output) || (!restoreDefault && !InRange(output, mhz)) || !RefreshImage()) {
        return false;
    }
    const Aim aim{mhz, restoreDefault, std::nullopt};
    return RunSetter([&] {
        return output == 0 ? SetCpu(aim) : output == 1 ? SetZebG(aim) : SetSrc(mhz, restoreDefault);
    });
}

bool CCY28RS680::SetGfxFrequencyByPercent(bool restoreDefault, double percent)
{
    return ChangeByPercent(
        "SetGfxFrequencyByPercent", 1, restoreDefault, percent,
        [this] { return ZebGPllFrequency(); },
        [&] {
            // The zero stands in the MHz field, which SetZebG does not read when a default or a
            // percentage is asked for.
            return SetZebG({0, restoreDefault, percent});
        });
}

bool CCY28RS680::SetHostFrequencyByPercent(bool restoreDefault, double percent)
{
    return ChangeByPercent(
        "SetHostFrequencyByPercent", 0, restoreDefault, percent,
        [this] { return CpuPllFrequency().value_or(0.0); },
        [&] {
            return SetCpu({0, restoreDefault, percent});
        });
}

bool CCY28RS680::GetDefaultFrequency(int output, std::uint32_t* mhz)
{
    // HasOutput must hold before the number is used as an array index; other outputs are left to
    // the base class.
    if (!HasOutput(output)) {
        return CICSProgrammable::GetDefaultFrequency(output, mhz);
    }
    *mhz = kDefaults[static_cast<std::size_t>(output)];
    return true;
}

bool CCY28RS680::GetMaxFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMaxFrequency(output, mhz);
    }
    *mhz = kMaxima[static_cast<std::size_t>(output)];
    return true;
}

bool CCY28RS680::GetMinFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMinFrequency(output, mhz);
    }
    *mhz = kMinima[static_cast<std::size_t>(output)];
    return true;
}

bool CCY28RS680::GetOutputName(int output, const char** name)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetOutputName(output, name);
    }
    *name = kOutputNames[static_cast<std::size_t>(output)];
    return true;
}

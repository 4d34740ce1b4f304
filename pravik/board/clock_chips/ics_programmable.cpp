/*
 * Holds what the clock chip drivers share: fallback answers for operations a chip lacks, and the
 * frame around a change of frequency. A driver supplies SyncRegisters, its limits and a setter;
 * ChangeByPercent refreshes the image, checks the result against those limits and hands the setter
 * to RunSetter. The image is the common state, and a refresh replaces edits that were not yet
 * written.
 */
#include "pravik/board/clock_chips/ics_programmable.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace {

constexpr std::size_t kProgramEnableRegister = 10;
constexpr std::uint8_t kProgramEnable = 0x80;
constexpr std::uint32_t kSettleMilliseconds = 1;
// Above every code a PLL takes.
constexpr double kCodeCeiling = 1 << 20;

template <class Value>
bool Fail(Value* out)
{
    *out = Value{};
    return false;
}

}  // namespace

void clock_chips::Wait(std::uint32_t milliseconds)
{
    pravik::CPlatformService::Instance()->Sleep(milliseconds);
}

CICSProgrammable::CICSProgrammable(CSMBUS* smbus, std::size_t registers, std::string name)
    : m_pSMBus(smbus), m_Image(registers, 0), m_Name(std::move(name))
{
}

bool CICSProgrammable::SetFrequency(int /*output*/, std::uint32_t /*mhz*/, bool /*restoreDefault*/)
{
    return false;
}

bool CICSProgrammable::GetFrequency(int /*output*/, double* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetDefaultFrequency(int /*output*/, std::uint32_t* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetMaxFrequency(int /*output*/, std::uint32_t* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetMinFrequency(int /*output*/, std::uint32_t* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetOutputName(int /*output*/, const char** name)
{
    *name = nullptr;
    return false;
}

// Changes the image only; the chip sees the bit after the image is written. The image needs at
// least 11 registers.
void CICSProgrammable::SetProgramEnable(bool enable)
{
    std::uint8_t& reg = m_Image[kProgramEnableRegister];
    reg = static_cast<std::uint8_t>(enable ? (reg | kProgramEnable) : (reg & ~kProgramEnable));
}

bool CICSProgrammable::SetGfxFrequencyByPercent(bool /*restoreDefault*/, double /*percent*/)
{
    return false;
}

bool CICSProgrammable::SetHostFrequencyByPercent(bool /*restoreDefault*/, double /*percent*/)
{
    return false;
}

// Both bounds are inclusive. An output without limits or a name is refused too, and the Error line
// then prints whatever was found, with "no output" for a missing name.
bool CICSProgrammable::InRange(int output, double mhz, const char* method)
{
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    const char* name = nullptr;
    if (GetMinFrequency(output, &minimum) && GetMaxFrequency(output, &maximum) &&
        GetOutputName(output, &name) && mhz >= minimum && mhz <= maximum) {
        return true;
    }
    Error() << "C" << m_Name << "::" << method << "() - " << mhz << " MHz is outside " << minimum
            << "-" << maximum << " MHz of " << (name != nullptr ? name : "no output") << std::endl;
    return false;
}

bool CICSProgrammable::RefreshImage(const char* method)
{
    if (SyncRegisters(false)) {
        return true;
    }
    Error() << "C" << m_Name << "::" << method
            << "() - the registers could not be read, nothing is written" << std::endl;
    return false;
}

// There is no limit on the number of passes, so a setter has to reach kDone or kFailed in the end.
bool CICSProgrammable::RunSetter(const std::function<StepResult()>& setter)
{
    StepResult result = StepResult::kNotDone;
    while (result == StepResult::kNotDone) {
        result = setter();
    }
    if (result == StepResult::kFailed) {
        return false;
    }
    clock_chips::Wait(kSettleMilliseconds);
    return true;
}

bool CICSProgrammable::ChangeByPercent(const char* method, int output, bool restoreDefault,
                                       double percent, const std::function<double()>& pllMHz,
                                       const std::function<StepResult()>& setter)
{
    // Checked here because restoreDefault skips the range check, yet the setter still receives
    // percent.
    if (!std::isfinite(percent) || !RefreshImage(method)) {
        return false;
    }
    // Minus 10 percent on a 200 MHz PLL is checked as 200 * 90 / 100 = 180 MHz.
    if (!restoreDefault && !InRange(output, pllMHz() * (100.0 + percent) / 100.0, method)) {
        return false;
    }
    return RunSetter(setter);
}

std::int64_t CICSProgrammable::PercentCode(std::uint32_t n0, std::uint32_t offset, double percent)
{
    // Scaled by (100 + percent) / 100 so that a whole percentage meets its halves exactly.
    const double scaled = (n0 + offset) * (100.0 + percent) / 100.0 - offset;
    // Code 201 raised by 50 percent is 301.5 and becomes 302. Clamping before the cast keeps a
    // huge percentage from overflowing the integer; results below -1 come back as -1.
    return static_cast<std::int64_t>(std::clamp(std::floor(scaled + 0.5), -1.0, kCodeCeiling));
}

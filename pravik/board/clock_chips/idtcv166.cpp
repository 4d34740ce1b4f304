/*
 * Drives a clock chip whose HT and GFX codes map directly to frequency, so no PLL formula is
 * needed. A change validates the target, refreshes the image, sets the programming bit and then
 * moves the code by one per write with a pause after each. The reference and interface outputs of
 * a pair share one code, so changing either moves both. Unlike the refresh, these writes send only
 * the registers concerned.
 */
#include "pravik/board/clock_chips/idtcv166.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/board/smbus/smbus.h"

namespace {

// The HT code counts whole MHz in nine bits, with the top bit in register 16. The GFX code counts
// half MHz in one byte, so the default code 200 means 100 MHz. StepHT writes both HT registers in
// one transfer, which needs them to be adjacent.
constexpr std::size_t kHTHigh = 16;
constexpr std::size_t kHTLow = 17;
constexpr std::size_t kGfx = 18;
constexpr std::size_t kControl = 19;
constexpr std::uint8_t kProgramming = 0x08;
constexpr std::uint32_t kStepMilliseconds = 5;
constexpr std::uint32_t kHTDefault = 200;
constexpr std::uint32_t kGfxDefaultCode = 200;
constexpr std::uint32_t kGfxCodeLimit = 0xFF;
constexpr std::uint32_t kGfxCodesPerMHz = 2;
constexpr std::uint32_t kInterfaceFactor = 25;

constexpr std::array<const char*, 4> kOutputNames = {"HT Reference", "HT Interface",
                                                     "GFX PCIE Reference", "GFX PCIE Interface"};
constexpr std::array<std::uint32_t, 4> kDefaults = {200, 200, 100, 2500};
constexpr std::array<std::uint32_t, 4> kMaxima = {250, 250, 200, 5000};
constexpr std::array<std::uint32_t, 4> kMinima = {100, 100, 80, 2000};

// The code changed by percent, up to the next whole code; the range checks come first, so it
// stays far inside 32 bits.
std::uint32_t CeilingCode(std::uint32_t code, double percent)
{
    // Code 201 raised by 2 percent is 205.02 and becomes 206. Decreases round up as well, so the
    // code never drops further than asked.
    return static_cast<std::uint32_t>(std::ceil(code * (100.0 + percent) / 100.0));
}

}  // namespace

CIDTCV166::CIDTCV166(CSMBUS* smbus) : CICSProgrammable(smbus, kRegisterCount, "IDTCV166")
{
    // After a failed read the zeroed image cannot pass Detect, which wants 5 in register 7.
    if (!m_pSMBus->BlockRead(0, m_Image.data(), kAddress, kRegisterCount)) {
        std::fill(m_Image.begin(), m_Image.end(), 0);
    }
}

bool CIDTCV166::Detect()
{
    return m_Image[6] == 0x00 && m_Image[7] == 0x05;
}

bool CIDTCV166::SyncRegisters(bool write)
{
    if (write) {
        return m_pSMBus->SingleBlockWrite(0, m_Image.data(), kAddress, kRegisterCount);
    }
    return m_pSMBus->SingleBlockRead(0, m_Image.data(), kAddress, kRegisterCount);
}

std::uint32_t CIDTCV166::HTCode() const
{
    // Code 300 is bit 0 of register 16 set and 44 in register 17: 256 + 44.
    return ((m_Image[kHTHigh] & 1u) << 8) | m_Image[kHTLow];
}

double CIDTCV166::GetHostFrequency()
{
    return HTCode();
}

double CIDTCV166::GetGfxFrequency()
{
    return m_Image[kGfx] * 0.5;
}

// Sends count registers starting at firstRegister straight from the image, so the caller updates
// the image first and keeps the span inside it.
bool CIDTCV166::Write(std::uint8_t firstRegister, std::uint8_t count)
{
    if (m_pSMBus->BlockWrite(firstRegister, &m_Image[firstRegister], kAddress, count)) {
        return true;
    }
    Error() << "CIDTCV166::SetFrequency() - register " << unsigned{firstRegister}
            << " could not be written" << std::endl;
    return false;
}

bool CIDTCV166::EnableProgramming()
{
    m_Image[kControl] |= kProgramming;
    return Write(kControl, 1);
}

// Steps through every code between the present one and the target. On a failed write it stops,
// leaving the chip at the last code it accepted.
bool CIDTCV166::StepHT(std::uint32_t target)
{
    if (!EnableProgramming()) {
        return false;
    }
    for (std::uint32_t code = HTCode(); code != target;) {
        code = code < target ? code + 1 : code - 1;
        // The mask keeps the other seven bits of register 16. Both halves are updated before the
        // write, so a step from 255 to 256 goes out as one change.
        m_Image[kHTHigh] = static_cast<std::uint8_t>((m_Image[kHTHigh] & 0xFEu) | (code >> 8));
        m_Image[kHTLow] = static_cast<std::uint8_t>(code);
        if (!Write(kHTHigh, 2)) {
            return false;
        }
        clock_chips::Wait(kStepMilliseconds);
    }
    return true;
}

bool CIDTCV166::StepGfx(std::uint32_t target, const char* method)
{
    // The code is a single byte, so 127.5 MHz is the highest it can express. A 150 MHz target lies
    // within the output's table limits but needs code 300 and is refused here, before the
    // programming bit is written.
    if (target > kGfxCodeLimit) {
        Error() << "CIDTCV166::" << method << "() - " << target / double{kGfxCodesPerMHz}
                << " MHz is beyond the GFX clock's codes" << std::endl;
        return false;
    }
    if (!EnableProgramming()) {
        return false;
    }
    for (std::uint32_t code = m_Image[kGfx]; code != target;) {
        code = code < target ? code + 1 : code - 1;
        m_Image[kGfx] = static_cast<std::uint8_t>(code);
        if (!Write(kGfx, 1)) {
            return false;
        }
        clock_chips::Wait(kStepMilliseconds);
    }
    return true;
}

bool CIDTCV166::SetFrequency(int output, std::uint32_t mhz, bool restoreDefault)
{
    if (!HasOutput(output) || (!restoreDefault && !InRange(output, mhz)) || !RefreshImage()) {
        return false;
    }
    return RunSetter([&] {
        // Outputs 0 and 1 take the target as the HT code itself. Both steppers finish in one call,
        // so RunSetter runs this only once.
        if (output <= 1) {
            return Finished(StepHT(restoreDefault ? kHTDefault : mhz));
        }
        // The interface target is reduced to its reference in whole MHz: 2530 / 25 gives 101,
        // hence code 202, and the interface then reads back as 2525.
        const std::uint32_t gfx = output == 3 ? mhz / kInterfaceFactor : mhz;
        return Finished(
            StepGfx(restoreDefault ? kGfxDefaultCode : kGfxCodesPerMHz * gfx, "SetFrequency"));
    });
}

bool CIDTCV166::SetGfxFrequencyByPercent(bool restoreDefault, double percent)
{
    return ChangeByPercent(
        "SetGfxFrequencyByPercent", 2, restoreDefault, percent,
        [this] { return GetGfxFrequency(); },
        [&] {
            // The code is read inside the callback, after ChangeByPercent has refreshed the image
            // and checked the range.
            return Finished(
                StepGfx(restoreDefault ? kGfxDefaultCode : CeilingCode(m_Image[kGfx], percent),
                        "SetGfxFrequencyByPercent"));
        });
}

bool CIDTCV166::SetHostFrequencyByPercent(bool restoreDefault, double percent)
{
    return ChangeByPercent(
        "SetHostFrequencyByPercent", 0, restoreDefault, percent,
        [this] { return GetHostFrequency(); },
        [&] {
            // The range check caps the exact result at 250 MHz, a whole code, so rounding up
            // cannot pass it.
            return Finished(StepHT(restoreDefault ? kHTDefault : CeilingCode(HTCode(), percent)));
        });
}

bool CIDTCV166::GetFrequency(int output, double* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetFrequency(output, mhz);
    }
    *mhz =
        output <= 1 ? GetHostFrequency() : (output == 2 ? 1 : kInterfaceFactor) * GetGfxFrequency();
    return true;
}

bool CIDTCV166::GetDefaultFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetDefaultFrequency(output, mhz);
    }
    *mhz = kDefaults[static_cast<std::size_t>(output)];
    return true;
}

// The table values are whole MHz as seen on each output, so the interface limits are 25 times
// those of the GFX reference.
bool CIDTCV166::GetMaxFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMaxFrequency(output, mhz);
    }
    *mhz = kMaxima[static_cast<std::size_t>(output)];
    return true;
}

bool CIDTCV166::GetMinFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMinFrequency(output, mhz);
    }
    *mhz = kMinima[static_cast<std::size_t>(output)];
    return true;
}

bool CIDTCV166::GetOutputName(int output, const char** name)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetOutputName(output, name);
    }
    *name = kOutputNames[static_cast<std::size_t>(output)];
    return true;
}

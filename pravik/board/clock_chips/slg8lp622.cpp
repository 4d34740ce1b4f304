#include "pravik/board/clock_chips/slg8lp622.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/board/smbus/smbus.h"

namespace {

using Table = std::array<double, 32>;

constexpr double kNone = -1.0;
constexpr Table kHTTable = {kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  160.18, 164.21,
                            168.24, 174.06, 178.08, 182.11, 186.14, 191.95, 195.98, 200.01,
                            200.01, 206.27, 212.09, 218.35, 226.41, 232.22, 238.04, 244.3,
                            250.12, 256.38, 262.2,  268.02, 276.07, 281.89, 288.15, 293.97};
constexpr Table kPCIETableA = {kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,
                               kNone,  kNone,  kNone,  kNone,  kNone,  97.99,  98.99,  100.0,
                               100.0,  101.12, 102.02, 103.14, 103.14, 104.03, 105.15, 106.04,
                               107.16, 108.06, 108.95, 110.07, 110.07, 110.97, kNone,  kNone};
constexpr Table kPCIETableB = {kNone,  kNone,  kNone,  kNone,  87.1,   91.16,  95.93, 99.99,
                               106.19, 113.11, 119.08, 125.05, 131.25, 138.17, kNone, kNone,
                               kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone, kNone,
                               kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone, kNone};

constexpr std::size_t kHTRegister = 3;
constexpr std::size_t kTableARegister = 4;
constexpr std::size_t kTableBRegister = 6;
constexpr std::size_t kTableSelectRegister = 18;
constexpr std::uint8_t kCodeMask = 0x1F;
constexpr std::uint8_t kByteCommand = 0x80;
constexpr std::uint32_t kSettleMilliseconds = 1;

constexpr std::array<const char*, 4> kOutputNames = {"HT Reference", "GFX PCIE Reference",
                                                     "SRC PCIE Reference", "SB PCIE Reference"};
// The table-B select bit of the PCIE outputs 1 to 3 in register 18.
constexpr std::array<std::uint8_t, 4> kTableBBits = {0, 0x04, 0x02, 0x01};
constexpr std::array<std::uint32_t, 4> kDefaults = {201, 100, 100, 100};
constexpr std::array<std::uint32_t, 4> kMaxima = {294, 111, 111, 111};
constexpr std::array<std::uint32_t, 4> kMinima = {160, 98, 98, 98};

}  // namespace

CSLG8LP622::CSLG8LP622(CSMBUS* smbus) : CICSProgrammable(smbus, kRegisterCount, "SLG8LP622")
{
    if (!SyncRegisters(false)) {
        std::fill(m_Image.begin(), m_Image.end(), 0);
    }
    m_Snapshot = m_Image;
}

bool CSLG8LP622::Detect()
{
    return m_Image[8] == 0x06;
}

bool CSLG8LP622::SyncRegisters(bool write)
{
    for (std::size_t reg = 0; reg < kRegisterCount; ++reg) {
        const auto command = static_cast<std::uint8_t>(reg | kByteCommand);
        const bool done = write ? m_pSMBus->ByteDataWrite(command, m_Image[reg], kAddress)
                                : m_pSMBus->ByteDataRead(command, &m_Image[reg], kAddress);
        if (!done) {
            return false;
        }
    }
    return true;
}

CSLG8LP622::Selection CSLG8LP622::SelectionOf(int output) const
{
    if (output == 0) {
        return {kHTRegister, kHTTable.data()};
    }
    const bool tableB =
        (m_Image[kTableSelectRegister] & kTableBBits[static_cast<std::size_t>(output)]) != 0;
    return tableB ? Selection{kTableBRegister, kPCIETableB.data()}
                  : Selection{kTableARegister, kPCIETableA.data()};
}

double CSLG8LP622::FrequencyOf(int output) const
{
    const Selection selection = SelectionOf(output);
    return selection.table[m_Image[selection.reg] & kCodeMask];
}

double CSLG8LP622::GetHostFrequency()
{
    return FrequencyOf(0);
}

double CSLG8LP622::GetGfxFrequency()
{
    return FrequencyOf(1);
}

bool CSLG8LP622::GetFrequency(int output, double* mhz)
{
    if (!HasOutput(output) || FrequencyOf(output) <= 0.0) {
        return CICSProgrammable::GetFrequency(output, mhz);
    }
    *mhz = FrequencyOf(output);
    return true;
}

bool CSLG8LP622::SetFrequency(int output, std::uint32_t mhz, bool restoreDefault)
{
    if (!HasOutput(output) || (!restoreDefault && !InRange(output, mhz)) || !RefreshImage()) {
        return false;
    }
    const Selection selection = SelectionOf(output);
    int code = restoreDefault ? m_Snapshot[selection.reg] & kCodeMask : -1;
    for (int candidate = kCodeMask; !restoreDefault && candidate >= 0 && code < 0; --candidate) {
        const double frequency = selection.table[candidate];
        if (frequency > 0.0 && frequency < mhz) {
            code = candidate;
        }
    }
    if (code < 0) {
        Error() << "CSLG8LP622::SetFrequency() - no code of "
                << kOutputNames[static_cast<std::size_t>(output)] << " lies below " << mhz << " MHz"
                << std::endl;
        return false;
    }
    std::uint8_t& reg = m_Image[selection.reg];
    reg = static_cast<std::uint8_t>((reg & ~kCodeMask) | code);
    if (!SyncRegisters(true)) {
        Error() << "CSLG8LP622::SetFrequency() - the registers could not be written" << std::endl;
        return false;
    }
    clock_chips::Wait(kSettleMilliseconds);
    return true;
}

bool CSLG8LP622::GetDefaultFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetDefaultFrequency(output, mhz);
    }
    *mhz = kDefaults[static_cast<std::size_t>(output)];
    return true;
}

bool CSLG8LP622::GetMaxFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMaxFrequency(output, mhz);
    }
    *mhz = kMaxima[static_cast<std::size_t>(output)];
    return true;
}

bool CSLG8LP622::GetMinFrequency(int output, std::uint32_t* mhz)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetMinFrequency(output, mhz);
    }
    *mhz = kMinima[static_cast<std::size_t>(output)];
    return true;
}

bool CSLG8LP622::GetOutputName(int output, const char** name)
{
    if (!HasOutput(output)) {
        return CICSProgrammable::GetOutputName(output, name);
    }
    *name = kOutputNames[static_cast<std::size_t>(output)];
    return true;
}

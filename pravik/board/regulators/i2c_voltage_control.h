#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/generic_voltage_control.h"
#include "pravik/device/controls/i2c_control.h"

// One row of a regulator's code table: the code the chip takes or gives, and its volts.
struct VIDEntry {
    std::uint8_t code;
    double volts;
};
using VIDTable = std::vector<VIDEntry>;

// What every I2C regulator driver shares: the device's I2C control (not owned), the chip's
// 8-bit write address, the line it hangs on, the offset register of the board regulators that
// have one, and whether Detect found the chip. Every operation selects the line before its
// first transfer; a transfer counts as done only with status 0, and none is retried.
class CI2CVoltageControl : public CGenericVoltageControl {
protected:
    CI2CVoltageControl(CI2CControl* i2c, std::uint32_t line, std::uint8_t address,
                       std::uint8_t reg = 0);

    void SelectLine();
    // {address, reg} without STOP, then count bytes from address | 1.
    bool ReadRegister(std::uint8_t reg, std::uint8_t* buffer, I2CResult* status,
                      std::uint32_t count = 1);
    bool ReadRegister(std::uint8_t reg, std::uint8_t* value);
    // {address, reg, value} with START and STOP.
    bool WriteRegister(std::uint8_t reg, std::uint8_t value, I2CResult* status);
    bool WriteRegister(std::uint8_t reg, std::uint8_t value);
    // The write, then FreeBus: done when both report 0.
    bool WriteRegisterAndFreeBus(std::uint8_t reg, std::uint8_t value);
    // FreeBus's status.
    I2CResult FreeBus();

    // Sets bits in a register by read-modify-write with a FreeBus after the write. Each text
    // that is not null is logged on the Debug stream: readFailed when the read fails, value
    // followed by the byte read, writeFailed when the write does not go through.
    struct BitSetTexts {
        const char* readFailed = nullptr;
        const char* value = nullptr;
        const char* writeFailed = nullptr;
    };
    bool SetRegisterBits(std::uint8_t reg, std::uint8_t bits, const BitSetTexts& texts);

    CI2CControl* m_pI2CControl;
    std::uint8_t m_DeviceAddress;
    std::uint8_t m_Register;
    std::uint32_t m_nLine;
    bool m_bDetected = false;
};

namespace regulator {

// The code of the highest table voltage not above the request, or of the lowest voltage when
// every entry is above it.
std::uint8_t FloorSearch(const VIDTable& table, double volts);
// The volts of the first entry with the code, none when no entry has it. Every entry looked
// at is a Debug line: text, ", hex 0x" code, ", volt = " volts.
std::optional<double> ExactLookup(const VIDTable& table, std::uint8_t code, const char* text);

// Millivolts as the lists give them: volts * 1000 truncated toward zero.
std::uint32_t Millivolts(double volts);
// The list of count levels, level i at voltsOf(i) volts; at most the list maximum.
template <class VoltsOf>
void ListLevels(std::uint32_t count, VoltsOf voltsOf, std::uint32_t* millivolts,
                std::uint32_t* listed)
{
    *listed = std::min(count, CGenericVoltageControl::kMaxVoltageListEntries);
    for (std::uint32_t i = 0; i < *listed; ++i) {
        millivolts[i] = Millivolts(voltsOf(i));
    }
}
// The table's voltages in table order; at most the list maximum.
void ListTable(const VIDTable& table, std::uint32_t* millivolts, std::uint32_t* listed);

// Whether volts lies in [low, high]; false for a value that is no number.
bool InRange(double volts, double low, double high);

// A number in hexadecimal digits, the stream left in decimal.
struct HexValue {
    std::uint32_t value;
};
std::ostream& operator<<(std::ostream& out, HexValue hex);
inline HexValue Hex(std::uint32_t value)
{
    return HexValue{value};
}

}  // namespace regulator

#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// The VDDC regulator of the Trasp boards, and the behaviour of every older board regulator
// set by one offset register at a fixed address and line: the chip answers 0xFF at register 0
// and a step code at its offset register, which takes the code of the highest table voltage
// not above a request. Each read and write is followed by a FreeBus.
class CI2CVoltageControlTraspVDDC : public CI2CVoltageControl {
public:
    explicit CI2CVoltageControlTraspVDDC(CI2CControl* i2c);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;

protected:
    // Where a board's regulator is and the volts of its codes.
    struct Board {
        std::uint8_t address;
        std::uint8_t reg;
        std::uint32_t line;
        const VIDTable& table;
    };
    CI2CVoltageControlTraspVDDC(CI2CControl* i2c, const Board& board);

private:
    std::uint8_t VoltToHex(double volts) const;
    bool HexToVolt(std::uint8_t code, double* volts) const;
    // Reads the register, then frees the bus; the status is both transfers' bits.
    I2CResult ReadAndFreeBus(std::uint8_t reg, std::uint8_t* value);
    void LogRegister(const char* text, std::uint8_t reg, I2CResult status,
                     std::uint8_t value) const;

    const VIDTable* m_pVIDTable;
};

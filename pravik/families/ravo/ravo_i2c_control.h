#pragma once

#include <cstdint>

#include "pravik/device/controls/i2c_control.h"

// The display-controller I2C engine of the Halvo chips: DDC lines 1 to 3, each with its own
// speed and setup register, and one shared transaction, buffer (144 bytes) and status
// register set. The prescale runs from a fixed 27 MHz reference. Clocks are in kHz.
class CRavoI2CControl : public CI2CControl {
public:
    // Sets every line to 50 kHz; line 3 is selected afterwards.
    explicit CRavoI2CControl(CGraphicsDevice* device);

    // A line of the list selected; the transfers need the last selection to have succeeded.
    bool SetDDCLine(std::uint32_t line) override;
    bool SetLine_Debug(std::uint32_t line) override;

    // The engine's transactions on the selected line.
    I2CResult ReadI2CData(std::uint32_t address, std::uint8_t* buffer, std::uint32_t count,
                          I2CTransferMode mode) override;
    I2CResult WriteI2CData(std::uint8_t* data, std::uint32_t count, I2CTransferMode mode) override;
    // The same, refused with status 8 without a usable line. count includes the address byte:
    // 1 to 256.
    bool SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                 I2CResult* result) override;
    // count: 0 to 255; at most 144 bytes are delivered.
    bool GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                 I2CTransferMode mode, I2CResult* result) override;
    // Waits for the engine; status 8 without a usable line.
    bool FreeBus(I2CResult* result) override;

    // The line's speed: 0 kHz is refused and changes nothing.
    std::uint32_t SetI2CClock(std::uint32_t clock) override;
    std::uint32_t GetI2CClock() override;
    // Nothing to reset: true.
    bool ResetEngine() override;

private:
    std::uint32_t Multiplier();
    std::uint32_t SpeedRegister() const;
    std::uint32_t SetupRegister() const;
    // Clears the engine's pointers and selects the current line, with the setup word.
    void Prepare(std::uint32_t setupKept, std::uint32_t setup);
    std::uint32_t Transaction(std::uint32_t count, bool read, I2CTransferMode mode) const;
    // Starts the engine and waits for done; the status bits.
    I2CResult Run();
    I2CResult WaitForEngine();

    bool m_bLineUsable = false;
};

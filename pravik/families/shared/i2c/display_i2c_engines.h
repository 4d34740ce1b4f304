#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "pravik/device/controls/i2c_control.h"

// The two display I2C engines of the Sorlen generation and of the later discrete families,
// which differ in where their registers are and in a few habits: line 4 is driven by the
// display controller's DDC engine (DC), every other line by the GENERIC engine, whose two pads
// the pin-select register chooses. Both are register-programmed transaction engines with a
// byte buffer. GENERIC requests are split into transactions of at most 16 buffer entries,
// each polled to its end; the outcome is the OR of their status bits. Clocks are in kHz. The
// family classes choose the lines, select them and frame the transfers.
class CDisplayI2CEngines : public CI2CControl {
public:
    // Registers are dword indices.
    struct Layout {
        const char* className;  // the class named in the log lines
        std::uint32_t genericControl;
        std::uint32_t genericRequest;
        std::uint32_t genericStatus;
        std::uint32_t genericSpeed;
        std::uint32_t genericSetup;
        std::uint32_t genericTransaction;
        std::uint32_t genericData;
        std::uint32_t pinSelect;
        std::uint32_t dcControl;
        std::uint32_t dcSetup;
        std::uint32_t dcConfig;
        std::uint32_t dcStatus;
        std::uint32_t dcSpeed;
        std::uint32_t dcLineRegister;
        std::uint32_t dcTransaction;
        std::uint32_t dcData;
        std::span<const std::uint32_t> dcPads;  // bits 0 and 8 cleared before a DC transfer
        std::uint32_t dcConfigBits;
        std::uint32_t dcPollCount;  // status reads after the first before a DC time-out
        std::uint32_t clockMultiplierRegister;
        std::uint32_t transmitDelay;  // microseconds before each GENERIC write
        // The later engines: a write of the address alone is one transaction, a read waits on
        // after a NAK, and an engine time-out of a read counts as a hardware time-out.
        bool laterEngine;
    };

    // Sets the clock of the current line's engine and returns the clock read back; 0 kHz is
    // refused and changes nothing.
    std::uint32_t SetI2CClock(std::uint32_t clock) override;
    std::uint32_t GetI2CClock() override;
    bool ResetEngine() override;
    bool FreeBus(I2CResult* result) override;

protected:
    static constexpr std::uint32_t kDCLine = 4;
    static constexpr std::uint32_t kInitialClock = 50;

    CDisplayI2CEngines(CGraphicsDevice* device, const std::vector<std::uint32_t>* lines,
                       const Layout& layout);

    // The engine of the current line carries the transfer; data[0] is the address byte.
    I2CResult Transmit(std::uint8_t* data, std::uint32_t count, I2CTransferMode mode);
    I2CResult Receive(std::uint8_t address, std::uint8_t* buffer, std::uint32_t count,
                      I2CTransferMode mode);
    // The Warning line of a failed transfer (reads and writes report alike, under the write).
    void LogTransferError(I2CResult status);
    // The initial clock of the current line's engine, the pin selection saved, the GENERIC
    // engine reset and configured.
    void StartEngines();
    // The board maker's lines from the OEM I2C table of the video BIOS (its place and size
    // checked against the image), each engine-1 entry through OEMLineOfMux.
    void ReadOEMI2CLines();
    virtual std::uint32_t OEMLineOfMux(std::uint32_t mux) = 0;
    // Programs the line's pad pair; false for a line without one.
    bool SelectPads(std::uint32_t line);
    // "(bus,devfn)" in front of a log text that names the device.
    std::ostream& AtDevice();

    std::uint32_t Reg(std::uint32_t index);
    void SetReg(std::uint32_t index, std::uint32_t value);
    void SetBits(std::uint32_t index, std::uint32_t bits);
    void ClearBits(std::uint32_t index, std::uint32_t bits);

    const Layout& m_Layout;
    bool m_bLineSelected = false;
    std::uint32_t m_nBytesRead = 0;
    std::uint32_t m_nBytesWritten = 0;
    std::uint32_t m_nSavedPinSelect = 0;
    double m_ReferenceFrequency = 0.0;

private:
    struct GenericWait {
        I2CResult status;
        std::uint32_t value;
    };

    void AddOEMI2CRecord(std::uint8_t record);
    I2CResult GenericTransmit(std::uint8_t address, const std::uint8_t* data, std::uint32_t count,
                              I2CTransferMode mode);
    I2CResult GenericReceive(std::uint8_t address, std::uint8_t* buffer, std::uint32_t count,
                             I2CTransferMode mode);
    GenericWait WaitForGenericChunk(bool receive);
    std::int32_t GenericWriteBuffer(std::uint32_t index, const std::uint8_t* data,
                                    std::int32_t count);
    std::int32_t GenericReadBuffer(std::uint32_t index, std::uint8_t* buffer, std::int32_t count);
    I2CResult DCTransmit(const std::uint8_t* bytes, std::uint32_t count, I2CTransferMode mode);
    I2CResult DCReceive(std::uint8_t address, std::uint8_t* buffer, std::uint32_t count,
                        I2CTransferMode mode);
    void PrepareDCTransfer(bool receive);
    I2CResult RunDCTransfer();
    void SetEngineClock(std::uint32_t speedRegister, std::uint32_t clock, const char* name);
    std::uint32_t ReadEngineClock(std::uint32_t speedRegister);
    double ClockMultiplier();
};

#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/device/controls/i2c_control.h"

// The display I2C engines of a Tamsel-family GPU, also built by the later discrete families
// with their own line lists. Line 4 is driven by the display controller's DDC engine (DC),
// every other line by the GENERIC engine; both are register-programmed transaction engines
// with a byte FIFO. Requests are split into engine transactions (16 FIFO bytes on the GENERIC
// engine), each polled to its end; the outcome is the OR of the status bits of the
// transactions. A line that ran into the software time-out is blacklisted for the life of the
// control. Clocks are in kHz.
class CTamselI2CControl : public CI2CControl {
public:
    // Throws std::runtime_error when the device has no reference clock.
    CTamselI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>& lines,
                      const std::vector<std::uint32_t>& allLines);
    // Logs the byte counters and gives the pin selection back its value at construction.
    ~CTamselI2CControl() override;

    // Sets the clock of the current line's engine and returns the clock read back; 0 kHz is
    // refused and changes nothing.
    std::uint32_t SetI2CClock(std::uint32_t clock) override;
    std::uint32_t GetI2CClock() override;
    bool ResetEngine() override;
    bool FreeBus(I2CResult* result) override;
    // count includes the address byte: 1 to 32767; bytes beyond it are never touched.
    bool SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                 I2CResult* result) override;
    // count: 0 to 65535 (the DC engine delivers at most 144).
    bool GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                 I2CTransferMode mode, I2CResult* result) override;
    bool TestDDCLine(std::uint32_t line) override;
    // A refused line (not in the list, blacklisted, no pins) leaves no line selected.
    bool SetDDCLine(std::uint32_t line) override;
    bool SetLine_Debug(std::uint32_t line) override;
    I2CResult ReadI2CData(std::uint32_t address, std::uint8_t* buffer, std::uint32_t count,
                          I2CTransferMode mode) override;
    I2CResult WriteI2CData(std::uint8_t* data, std::uint32_t count, I2CTransferMode mode) override;

private:
    // What a poll of a GENERIC transaction saw: the status bits it adds and the last status
    // register value read.
    struct GenericWait {
        I2CResult status;
        std::uint32_t value;
    };

    void InitGenericEngine();
    void ReadOEMI2CLines();
    void AddOEMI2CRecord(std::uint8_t record);
    bool SelectLine(const std::vector<std::uint32_t>& lines, std::uint32_t line,
                    bool checkBlacklist);
    // Logs a software time-out of the transfer and blacklists its line.
    void BlacklistOnTimeout(I2CResult status, const char* operation);
    void LogTransferError(I2CResult status);

    I2CResult GenericTransmit(std::uint8_t address, const std::uint8_t* data, std::uint32_t count,
                              I2CTransferMode mode);
    I2CResult GenericReceive(std::uint8_t address, std::uint8_t* buffer, std::uint32_t count,
                             I2CTransferMode mode);
    GenericWait WaitForGenericTransaction(bool receive);
    // FIFO positions 0 to 15; -1 (nothing touched) for a range past them.
    std::int32_t GenericFifoWrite(std::uint32_t start, const std::uint8_t* bytes,
                                  std::int32_t count);
    std::int32_t GenericFifoRead(std::uint32_t start, std::uint8_t* buffer, std::int32_t count);

    I2CResult DCTransmit(const std::uint8_t* bytes, std::uint32_t count, I2CTransferMode mode);
    I2CResult DCReceive(std::uint8_t address, std::uint8_t* buffer, std::uint32_t count,
                        I2CTransferMode mode);
    void PrepareDCTransaction(bool receive);
    I2CResult RunDCTransaction();

    void SetEngineClock(std::uint32_t speedRegister, std::uint32_t clock, const char* name);
    std::uint32_t ReadEngineClock(std::uint32_t speedRegister);
    double ClockMultiplier();

    std::uint32_t Reg(std::uint32_t index);
    void SetReg(std::uint32_t index, std::uint32_t value);
    void SetBits(std::uint32_t index, std::uint32_t bits);
    void ClearBits(std::uint32_t index, std::uint32_t bits);

    bool m_bLineSelected = false;
    std::uint32_t m_nDCPollLimit = 0;
    std::map<std::int32_t, bool> m_Blacklist;
    std::uint32_t m_nBytesRead = 0;
    std::uint32_t m_nBytesWritten = 0;
    std::uint32_t m_nSavedPinSelect = 0;
    double m_ReferenceFrequency = 0.0;
};

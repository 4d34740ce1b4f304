#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/i2c_control.h"

// The display I2C engines of the Sorlen and Ravo devices. Line 4 is driven by the display
// controller's DDC engine (DC), every other line by the GENERIC engine, whose two pads the
// pin-select register chooses. Candidate lines 1 to 4 are kept only when both pads of the line
// read high (pull-ups fitted). GENERIC transfers go in transactions of at most 16 buffer
// entries; the outcome is the OR of their status bits. Clocks are in kHz. The destructor gives
// the pin-select register back its value at construction.
class CUlmarI2CControl : public CI2CControl {
public:
    CUlmarI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>& lines);
    ~CUlmarI2CControl() override;

    // 0 kHz is refused and changes nothing.
    std::uint32_t SetI2CClock(std::uint32_t clock) override;
    std::uint32_t GetI2CClock() override;
    bool ResetEngine() override;
    bool FreeBus(I2CResult* result) override;
    // count includes the address byte: 1 to 65535; 0 is refused before the engine is touched.
    bool SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                 I2CResult* result) override;
    // count: 0 to 65535 (the DC engine delivers at most 144).
    bool GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                 I2CTransferMode mode, I2CResult* result) override;
    // A line outside the usable lines (or without pads) leaves no line selected.
    bool SetDDCLine(std::uint32_t line) override;
    I2CResult ReadI2CData(std::uint32_t address, std::uint8_t* buffer, std::uint32_t count,
                          I2CTransferMode mode) override;
    I2CResult WriteI2CData(std::uint8_t* data, std::uint32_t count, I2CTransferMode mode) override;
    // The pull-up test: lines 1 to 4 pass when both pads read high; other lines always pass.
    virtual bool TestPullups(std::uint32_t line);

private:
    struct GenericWait {
        I2CResult status;
        std::uint32_t value;
    };

    void InitGenericEngine();
    void ReadOEMI2CLines();
    void AddOEMI2CRecord(std::uint8_t record);
    void LogTransferError(I2CResult status);

    I2CResult GenericTransmit(std::uint8_t address, const std::uint8_t* data, std::uint32_t count,
                              I2CTransferMode mode);
    I2CResult GenericReceive(std::uint8_t address, std::uint8_t* buffer, std::uint32_t count,
                             I2CTransferMode mode);
    GenericWait WaitForGenericChunk();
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

    std::uint32_t Reg(std::uint32_t index);
    void SetReg(std::uint32_t index, std::uint32_t value);
    void SetBits(std::uint32_t index, std::uint32_t bits);
    void ClearBits(std::uint32_t index, std::uint32_t bits);

    bool m_bLineSelected = false;
    std::uint32_t m_nDCPollCount = 0;
    std::uint32_t m_nBytesRead = 0;
    std::uint32_t m_nBytesWritten = 0;
    std::uint32_t m_orgGENERIC_I2C_PIN_SELECT = 0;
    double m_ReferenceFrequency = 0.0;
};

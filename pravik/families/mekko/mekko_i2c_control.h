#pragma once

#include <cstdint>

#include "pravik/device/controls/i2c_control.h"

// The hardware I2C engine of the Mekko chips: transfers in chunks of at most 16 bytes through
// the engine's data register, each started and waited for on its own, with the prescale from
// the engine clock. The engine has no line selection: its line lists are empty, so the base's
// SetDDCLine and SetLine_Debug answer false. SetData and
// GetData report every failure as status 1; ReadI2CData and WriteI2CData report 1 no
// acknowledge and 2 time-out. Clocks are in kHz, 1 to 400.
class CMekkoI2CControl : public CI2CControl {
public:
    explicit CMekkoI2CControl(CGraphicsDevice* device);

    // 0 and clocks above 400 kHz are refused (0) and change nothing.
    std::uint32_t SetI2CClock(std::uint32_t clock) override;
    std::uint32_t GetI2CClock() override;
    bool ResetEngine() override;
    bool FreeBus(I2CResult* result) override;
    bool SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                 I2CResult* result) override;
    bool GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                 I2CTransferMode mode, I2CResult* result) override;
    I2CResult ReadI2CData(std::uint32_t address, std::uint8_t* buffer, std::uint32_t count,
                          I2CTransferMode mode) override;
    I2CResult WriteI2CData(std::uint8_t* data, std::uint32_t count, I2CTransferMode mode) override;

private:
    std::uint32_t Reg(std::uint32_t index);
    void SetReg(std::uint32_t index, std::uint32_t value);
    void SetBits(std::uint32_t index, std::uint32_t bits);
    std::uint32_t EngineClock();
    void PrepareTransfer();
    // One chunk started and waited for; the status of FreeBus.
    void RunChunk(std::uint32_t control, I2CResult* status);
    // The status bits of the completion wait of ReadI2CData and WriteI2CData.
    I2CResult WaitForCompletion();
    bool RequestEngine();
    void ReleaseEngine();
    void ProgramPrescale();

    std::uint32_t m_prescale = 0;
    bool m_bNak = false;
    bool m_bTimeout = false;
    std::uint8_t m_pinSelect = 0;
    std::uint32_t m_controlWord = 0x2A2A0000;
    std::uint32_t m_limitWord = 0x28000000;
    std::uint32_t m_saved293 = 0xFFFFFFFF;
};

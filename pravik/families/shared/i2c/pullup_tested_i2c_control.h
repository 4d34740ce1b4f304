#pragma once

#include <cstdint>
#include <vector>

#include "pravik/families/shared/i2c/display_i2c_engines.h"

// The display I2C engines of the Sorlen and Ravo devices (CDisplayI2CEngines at the Sorlen
// registers). Candidate lines 1 to 4 are kept only when both pads of the line read high
// (pull-ups fitted). The destructor gives the pin-select register back its value at
// construction.
class CUlmarI2CControl : public CDisplayI2CEngines {
public:
    CUlmarI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>& lines);
    ~CUlmarI2CControl() override;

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

protected:
    std::uint32_t OEMLineOfMux(std::uint32_t mux) override;
};

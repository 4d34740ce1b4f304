#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/families/shared/i2c/display_i2c_engines.h"

// The display I2C engines of a Tamsel-family GPU, also built by the later discrete families
// with their own line lists (the engines of CDisplayI2CEngines at the family's registers). A
// line that ran into the software time-out is blacklisted for the life of the control.
class CTamselI2CControl : public CDisplayI2CEngines {
public:
    // Throws std::runtime_error when the device has no reference clock.
    CTamselI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>& lines,
                      const std::vector<std::uint32_t>& allLines);
    // Logs the byte counters and gives the pin selection back its value at construction.
    ~CTamselI2CControl() override;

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

protected:
    std::uint32_t OEMLineOfMux(std::uint32_t mux) override;

private:
    bool SelectLine(const std::vector<std::uint32_t>& lines, std::uint32_t line,
                    bool checkBlacklist);
    // Logs a software time-out of the transfer and blacklists its line.
    void BlacklistOnTimeout(I2CResult status, const char* operation);

    std::map<std::int32_t, bool> m_Blacklist;
};

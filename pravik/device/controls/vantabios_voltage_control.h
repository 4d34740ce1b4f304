#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/controls/voltage_control.h"

class CI2CControl;

// The four rails of a board whose regulators the video BIOS describes: from the voltage object
// table (first layout) when it has objects, from the older per-rail voltage info tables (data
// tables 25, 26, 29 and 31) when it is empty. Voltages are read from the regulator over the
// device's I2C engine (or from GPIO pins) and set through the SetVoltage command table. The
// base getter builds it; with the older tables the construction reads each regulator once. A
// caller's I2C line selection is given back after every regulator access.
class CVANTABIOSVoltageControl : public CVoltageControl {
public:
    static constexpr std::uint32_t kNoEntry = 255;

    // Throws std::runtime_error when the device has an image but no I2C control.
    explicit CVANTABIOSVoltageControl(CGraphicsDevice* device);

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override;
    bool SetVDDCI(double volts) override;
    double GetMVDDC() override;
    bool SetMVDDC(double volts) override;
    double GetMVDDQ() override;
    bool SetMVDDQ(double volts) override;

    // The I2C control's line of a table's line code 0x90 to 0x97.
    bool TranslateDDCLine(std::uint8_t code, std::uint32_t* line);

    // An older per-rail voltage info table: a regulator and the codes of its levels.
    struct VoltageInfo {
        std::uint16_t baseLevel = 0;  // 50 mV units
        std::uint8_t entryCount = 0;
        std::uint8_t entrySize = 0;
        std::uint8_t step = 0;  // millivolts per entry
        std::uint8_t i2cLine = 0;
        std::uint8_t address = 0;
        std::uint8_t reg = 0;
        std::vector<std::uint8_t> entryBytes;  // entryCount * entrySize
    };

private:
    // What each rail has, by the rails of the operations.
    struct RailState {
        std::optional<vbios_voltage::FormulaObject> object;
        std::optional<VoltageInfo> info;
        std::uint32_t currentEntry = kNoEntry;
    };

    void ReadObjects(const vbios_voltage::VoltageObjectTable& table);
    void ReadInfoTables();
    void ReadInfoTable(Rail rail);
    double GetVoltageSetting(const vbios_voltage::FormulaObject& object,
                             std::uint32_t* currentEntry, std::uint8_t codeMask);
    double GetGpioSetting(const vbios_voltage::FormulaObject& object);
    bool SetVoltageSetting(const vbios_voltage::FormulaObject& object, std::uint32_t* currentEntry,
                           double volts, std::uint8_t railCode);
    // The regulator's code byte: {address, register} written, one byte read; none when a
    // transfer fails or the line cannot be decoded.
    std::optional<std::uint8_t> ReadRegulator(std::uint8_t lineCode, std::uint8_t address,
                                              std::uint8_t reg, bool freeBus, const char* caller);
    double GetRail(Rail rail, std::uint8_t codeMask);
    bool SetRail(Rail rail, double volts);
    double GetInfoRail(Rail rail);
    bool SetInfoRail(Rail rail, double volts);

    CI2CControl* m_pI2C = nullptr;
    bool m_bUseVantaVoltageObjectTable = false;
    std::array<RailState, 4> m_Rails;
};

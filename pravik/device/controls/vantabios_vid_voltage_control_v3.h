#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pravik/device/controls/voltage_control.h"

// The four rails of a board whose video BIOS voltage objects have the third layout: each
// object has a mode (GPIO or phase lookup table, I2C regulator, leakage table of a state). The
// rails share the VID register 490; the leakage tables resolve the voltage ids 0xFF01 to
// 0xFF04 of power-state tables by the chip's leakage id. Built by a family after the image has
// been read; the construction reads no hardware.
class CVANTABIOSVIDVoltageControlV3 : public CVoltageControl {
public:
    static constexpr std::uint32_t kVIDRegister = 490;

    explicit CVANTABIOSVIDVoltageControlV3(CGraphicsDevice* device);

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override;
    bool SetVDDCI(double volts) override;
    double GetMVDDC() override;
    bool SetMVDDC(double volts) override;
    double GetMVDDQ() override;
    bool SetMVDDQ(double volts) override;
    // The level of a voltage id 0xFF01 to 0xFF04 from the SetVoltage command table, in volts.
    double GetMaxVDDC(std::uint32_t voltageId) override;
    // The level of a voltage id for the chip's leakage id, in millivolts.
    double GetLeakageVDDC(std::uint32_t voltageId) override;
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count, std::uint32_t rail) override;
    // The rail's regulator, GPIO table and (for VDDC) leakage tables as text.
    bool GetVoltageTable(char* text, std::uint32_t size, std::uint32_t rail) override;

    // The header every object of the third layout starts with.
    struct ObjectHeader {
        std::uint8_t voltageType = 0;
        std::uint8_t voltageMode = 0;
        std::uint16_t size = 0;
    };
    // Modes 0 and 4: register patterns (already in place under the mask) and their levels.
    struct LookupObject {
        ObjectHeader header;
        std::uint8_t gpioCntId = 0;
        std::uint8_t phaseDelay = 0;
        std::uint32_t mask = 0;
        struct Entry {
            std::uint32_t vid;
            std::uint16_t millivolts;
        };
        std::vector<Entry> entries;
    };
    // Mode 3.
    struct RegulatorObject {
        ObjectHeader header;
        std::uint8_t regulatorId = 0;
        std::uint8_t i2cLine = 0;
        std::uint8_t address = 0;
        std::uint8_t offset = 0;
    };
    // Modes 0x10 to 0x13: levels by leakage id for the states 0 to 3.
    struct LeakageObject {
        ObjectHeader header;
        std::uint8_t cntlId = 0;
        struct Entry {
            std::uint16_t millivolts;
            std::uint16_t leakageId;
        };
        std::vector<Entry> entries;
    };

private:
    using Levels = std::map<std::uint32_t, std::uint32_t>;

    struct RailState {
        std::optional<LookupObject> lookup;
        std::optional<RegulatorObject> regulator;
        Levels vidLevels;
        Levels phaseLevels;
    };

    void ReadTable();
    void RecordObject(const ObjectHeader& header, const std::uint8_t* bytes, std::uint32_t size,
                      std::uint32_t offset);
    void BuildLookupMaps(Rail rail);
    void BuildLeakageMap(const LeakageObject& object);
    void LogRegulator(Rail rail);
    double GetVoltageSetting(const LookupObject* object, const Levels& levels);
    bool SetVoltageSetting(const LookupObject* object, double volts);
    double GetRail(Rail rail);
    bool SetRail(Rail rail, double volts);
    // The leakage map a voltage id reads, or null.
    const Levels* LeakageLevelsOf(std::uint32_t voltageId) const;

    bool m_bUseVantaVoltageObjectTable = false;
    bool m_bGpioTableSeen = false;
    bool m_bPhaseTableSeen = false;
    std::array<RailState, 4> m_Rails;
    std::vector<LeakageObject> m_LeakageObjects;
    // By leakage mode 0x10 to 0x13.
    std::array<Levels, 4> m_LeakageLevels;
};

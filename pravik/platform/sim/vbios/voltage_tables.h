#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Bytes of the voltage tables of a video BIOS image, in the layouts the voltage controls read:
// the voltage object info table (data table 32) with its objects of the three layouts, the
// older per-rail voltage info tables (data tables 25, 26, 29, 31) and the SetVoltage command
// table (67). Tests that need a malformed table edit the bytes.
namespace pravik::sim {

// Rails of the tables' voltage type.
enum VbiosVoltageType : std::uint8_t {
    kVbiosVDDC = 1,
    kVbiosMVDDC = 2,
    kVbiosMVDDQ = 3,
    kVbiosVDDCI = 4
};

// The control block of the first two layouts: a GPIO VID (control id 0x80, the VID bits at the
// shifts of register gpioIndex) or an I2C regulator.
struct VoltageControlBlock {
    std::uint8_t controlId = 0x80;
    std::uint8_t i2cLine = 0;
    std::uint8_t address = 0;
    std::uint8_t offset = 0;
    std::uint16_t gpioIndex = 0;
    std::vector<std::uint8_t> shifts;  // up to 9; the rest of the nine bytes is 0xFF
};

// First layout: level i is baseLevel + i * step millivolts with VID vids[i] (no list: the
// formula from baseVID on).
struct VoltageObjectV1 {
    std::uint8_t type = kVbiosVDDC;
    VoltageControlBlock control;
    std::uint16_t baseLevel = 0;
    std::uint16_t step = 0;
    std::uint8_t flag = 0;
    std::uint8_t baseVID = 0;
    std::vector<std::uint8_t> vids;
};
std::vector<std::uint8_t> VoltageObjectBytes(const VoltageObjectV1& object);

// Second layout: a table of VID codes and their millivolts.
struct VoltageObjectV2 {
    std::uint8_t type = kVbiosVDDC;
    VoltageControlBlock control;
    struct Entry {
        std::uint16_t code;
        std::uint16_t millivolts;
    };
    std::vector<Entry> entries;
};
std::vector<std::uint8_t> VoltageObjectBytes(const VoltageObjectV2& object);

// Third layout, modes 0 (GPIO) and 4 (phase): register patterns under the mask.
struct VoltageLookupObject {
    std::uint8_t type = kVbiosVDDC;
    std::uint8_t mode = 0;
    std::uint8_t gpioCntId = 0;
    std::uint8_t phaseDelay = 0;
    std::uint32_t mask = 0;
    struct Entry {
        std::uint32_t vid;
        std::uint16_t millivolts;
    };
    std::vector<Entry> entries;
};
std::vector<std::uint8_t> VoltageObjectBytes(const VoltageLookupObject& object);

// Third layout, mode 3: an I2C regulator.
struct VoltageRegulatorObject {
    std::uint8_t type = kVbiosVDDC;
    std::uint8_t regulatorId = 0;
    std::uint8_t i2cLine = 0x90;
    std::uint8_t address = 0;
    std::uint8_t offset = 0;
};
std::vector<std::uint8_t> VoltageObjectBytes(const VoltageRegulatorObject& object);

// Third layout, modes 0x10 to 0x13: the levels of a state by leakage id.
struct VoltageLeakageObject {
    std::uint8_t type = kVbiosVDDC;
    std::uint8_t mode = 0x10;
    std::uint8_t cntlId = 0;
    struct Entry {
        std::uint16_t millivolts;
        std::uint16_t leakageId;
    };
    std::vector<Entry> entries;
};
std::vector<std::uint8_t> VoltageObjectBytes(const VoltageLeakageObject& object);

// The table: its size (header included), revisions, then the objects back to back.
std::vector<std::uint8_t> VoltageObjectInfoTable(
    std::uint8_t formatRevision, std::uint8_t contentRevision,
    const std::vector<std::vector<std::uint8_t>>& objects);

// An older per-rail voltage info table: entry k has the code codes[k] (the first of its
// entrySize bytes) and the level baseLevel * 50 + k * step millivolts.
struct VoltageInfoTable {
    std::uint16_t baseLevel = 0;  // 50 mV units
    std::uint8_t step = 0;
    std::uint8_t entrySize = 1;
    std::uint8_t i2cLine = 0x90;
    std::uint8_t address = 0;
    std::uint8_t reg = 0;
    std::vector<std::uint8_t> codes;
};
std::vector<std::uint8_t> VoltageInfoTableBytes(const VoltageInfoTable& table);

// The SetVoltage command table: parameter byte 0 the voltage type, byte 1 the mode, bytes 2
// and 3 the level. Type 6 answers the maximum VDDC in the level; mode 6 with a voltage id
// (0xFF01 on) answers that id's level, 0 for an id it does not list; every other request (a
// level in millivolts, mode 0, or an entry index, mode 6) is written whole to the level
// register.
struct VbiosSetVoltageTable {
    std::uint16_t levelRegister = 0;  // dword index
    std::uint16_t maxVddc = 0;        // millivolts; 0 leaves the level 0
    std::map<std::uint16_t, std::uint16_t> voltageIdLevels;
};
std::string SetVoltageTableSource(const VbiosSetVoltageTable& table);

}  // namespace pravik::sim

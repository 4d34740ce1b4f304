#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pravik::sim {

// Firmware information, data table 4; clocks in 10 kHz units.
struct VbiosFirmwareInfo {
    std::uint8_t formatRevision = 1;
    std::uint8_t contentRevision = 4;
    std::uint32_t defaultEngineClock = 60000;
    std::uint32_t defaultMemoryClock = 90000;
    std::uint16_t referenceClock = 2700;
    std::uint32_t gpuPllOutput = 0;  // read from revision 2.2 on
    std::uint32_t maxEnginePllOutput = 120000;
    std::uint32_t maxMemoryPllOutput = 140000;
    std::uint16_t minEnginePllOutput = 30000;
    std::uint16_t minMemoryPllOutput = 40000;
    std::uint16_t bootUpVddc = 0;  // millivolts
    // The table's size: 84 bytes, or more for the power-state manager's limits.
    std::uint16_t tableSize = 0x54;
};

// Command tables 10 and 11 (set the engine and memory clock) write their parameter word to a
// clock synthesizer's request register; 47 and 48 (get the memory and engine clock) read the
// clock reached from its reached register (dword indices).
struct VbiosClockTables {
    std::uint16_t engineRequest = 0;
    std::uint16_t engineReached = 0;
    std::uint16_t memoryRequest = 0;
    std::uint16_t memoryReached = 0;
    // Format and content revision of table 11, which the clock control checks.
    std::uint8_t memoryClockFormat = 1;
    std::uint8_t memoryClockContent = 1;
};

// The texts of the string block and of the boot message block.
struct VbiosStrings {
    std::string partNumber = "113-B0000A-100";
    std::string asicType = "SIMGPU";
    std::string productName = "Simulated graphics board";
    std::string biosVersion = "001.002.003.004";
};

// Builds video BIOS images in the layout the library reads: the option-ROM header with its
// PCI data structure, checksum and signature, the ROM header, the master command and data
// tables, firmware information, the string and boot message blocks and the ISR record.
// Command tables come as bytes or as assembler text (command_table_assembler.h).
class VbiosImageBuilder {
public:
    static constexpr std::uint8_t kFirmwareInfoTable = 4;
    static constexpr std::uint8_t kSetEngineClockTable = 10;
    static constexpr std::uint8_t kSetMemoryClockTable = 11;
    static constexpr std::uint8_t kGetMemoryClockTable = 47;
    static constexpr std::uint8_t kGetEngineClockTable = 48;
    static constexpr std::uint8_t kSetVoltageTable = 67;
    static constexpr std::uint8_t kASICVDDCInfoTable = 25;
    static constexpr std::uint8_t kASICInternalSSInfoTable = 26;
    static constexpr std::uint8_t kMemoryTrainingInfoTable = 29;
    static constexpr std::uint8_t kASICProfilingInfoTable = 31;
    static constexpr std::uint8_t kVoltageObjectInfoTable = 32;
    static constexpr std::uint8_t kIndirectIoTable = 23;
    static constexpr std::size_t kCommandTableCount = 81;
    static constexpr std::size_t kDataTableCount = 34;
    static constexpr std::uint8_t kDefaultSizeBlocks = 0x80;
    static constexpr std::uint16_t kDefaultVendorId = 0x1002;
    static constexpr std::uint16_t kDefaultDeviceId = 0x6800;
    static constexpr std::uint16_t kDefaultBusDevFnCode = 0x0100;

    VbiosImageBuilder();

    // Image size in 512-byte units (image byte 2).
    VbiosImageBuilder& SetSizeBlocks(std::uint8_t blocks);
    VbiosImageBuilder& SetPciIds(std::uint16_t vendorId, std::uint16_t deviceId);
    // (bus << 8) | devfn of the device the image was built for.
    VbiosImageBuilder& SetBusDevFnCode(std::uint16_t code);
    VbiosImageBuilder& SetRomHeaderRevision(std::uint8_t format, std::uint8_t content);
    // Bytes 4 to 7 of the ROM header.
    VbiosImageBuilder& SetRomHeaderSignature(std::string_view fourCharacters);
    VbiosImageBuilder& SetFirmwareInfo(const VbiosFirmwareInfo& info);
    VbiosImageBuilder& SetClockTables(const VbiosClockTables& tables);
    VbiosImageBuilder& SetStrings(const VbiosStrings& strings);
    VbiosImageBuilder& SetIsrRecord(std::uint32_t first, std::uint32_t second);
    VbiosImageBuilder& SetCommandTable(std::uint8_t index, std::vector<std::uint8_t> table);
    VbiosImageBuilder& SetCommandTableSource(std::uint8_t index, std::string_view assembly);
    VbiosImageBuilder& SetDataTable(std::uint8_t index, std::vector<std::uint8_t> table);
    VbiosImageBuilder& SetIndirectIoSource(std::string_view assembly);
    // Leaves the table's master-table entry 0.
    VbiosImageBuilder& RemoveDataTable(std::uint8_t index);

    // The image, image byte 2 times 512 bytes long. Throws std::length_error when the
    // tables do not fit.
    std::vector<std::uint8_t> Build() const;

private:
    std::uint8_t m_sizeBlocks = kDefaultSizeBlocks;
    std::uint16_t m_vendorId = kDefaultVendorId;
    std::uint16_t m_deviceId = kDefaultDeviceId;
    std::uint16_t m_busDevFnCode = kDefaultBusDevFnCode;
    std::uint8_t m_romHeaderFormat = 1;
    std::uint8_t m_romHeaderContent = 1;
    std::array<char, 4> m_romHeaderSignature{};
    VbiosStrings m_strings;
    std::optional<std::array<std::uint32_t, 2>> m_isrNumbers;
    std::map<std::uint8_t, std::vector<std::uint8_t>> m_commandTables;
    std::map<std::uint8_t, std::vector<std::uint8_t>> m_dataTables;
};

}  // namespace pravik::sim

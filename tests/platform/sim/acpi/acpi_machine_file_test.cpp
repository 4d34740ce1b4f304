// The machine file's "acpi" and "registry" sections: what they build, and the field that a
// description which cannot be used names.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/acpi_tables.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/registry.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

std::string HexDigits(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

TEST(AcpiMachineFile, BuildsTablesWithValidChecksums)
{
    sim::Machine& machine = InstallTestMachine(
        nlohmann::json::parse(R"({"acpi": {"mcfg": [{"base": "0xE0000000", "end_bus": 7}], "registry": true}})"));
    std::vector<std::uint8_t> pointer(36);
    machine.Memory().ReadBytes(0xF0000, pointer);
    auto sum = [](std::span<const std::uint8_t> bytes) {
        return std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFF;
    };
    EXPECT_EQ(sum(std::span(pointer).first(20)), 0u);
    EXPECT_EQ(sum(pointer), 0u);
    for (std::size_t entry = 0; entry < 2; ++entry) {
        const std::uint64_t address = machine.Memory().Read(platform::Get64(pointer, 24) + 36 + 8 * entry, 8);
        std::vector<std::uint8_t> table(machine.Memory().Read(address + 4, 4));
        machine.Memory().ReadBytes(address, table);
        EXPECT_EQ(sum(table), 0u) << std::string(table.begin(), table.begin() + 4);
    }
    EXPECT_EQ(machine.Memory().Read(0xE0700000, 4), 0xFFFFFFFFu) << "bus 7 has no function";
    EXPECT_EQ(machine.Memory().Find(0xE0800000, 4), nullptr) << "the window ends at bus 7";

    std::uint32_t error = 0;
    const auto adapter =
        platform::RegistryKey::OpenMachineKey("hardware\\description\\system\\MULTIFUNCTIONADAPTER\\1", &error);
    ASSERT_TRUE(adapter.has_value());
    std::vector<std::uint8_t> data(64);
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    EXPECT_EQ(adapter->QueryValue("Configuration Data", &type, data, &length), platform::kErrorSuccess);
    EXPECT_EQ(type, 9u);
    EXPECT_EQ(length, 40u);
    EXPECT_EQ(platform::Get32(data, 32), platform::Get32(pointer, 16));
    EXPECT_EQ(platform::Get32(data, 36), platform::Get64(pointer, 24));
    EXPECT_EQ(adapter->QueryValue("Configuration Data", &type, std::span(data).first(8), &length),
              platform::kErrorMoreData);
    EXPECT_EQ(adapter->QueryValue("Missing", &type, data, &length), platform::kErrorFileNotFound);
}

// The tables region of the default layout is one page; a root table that claims 3.9 MB in it is
// walked over its first entries only, with a few lines and a count.
TEST(AcpiMachineFile, ARootTableLongerThanItsRegionIsWalkedWithinItsCap)
{
    sim::Machine& machine =
        InstallTestMachine(nlohmann::json::parse(R"({"acpi": {"revision": 0}})"));
    std::vector<std::uint8_t> pointer(36);
    machine.Memory().ReadBytes(0xF0000, pointer);
    const std::uint32_t rsdt = platform::Get32(pointer, 16);
    machine.Memory().Write(rsdt + 4, 4, 3900000);
    const std::vector<platform::AcpiTable> tables = platform::ReadAcpiTables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].signature, "FACP");
    const std::vector<std::string> lines = LogLines("(Error) sim::Machine - ACPI ");
    // 256 entries walked: the FACP and 255 problems.
    ASSERT_EQ(lines.size(), platform::kProblemsShownPerWalk + 2);
    EXPECT_EQ(lines[lines.size() - 2],
              "(Error) sim::Machine - ACPI root table at 0x" + HexDigits(rsdt) + ": " +
                  std::to_string(255 - platform::kProblemsShownPerWalk) + " more problems");
    EXPECT_EQ(lines.back(), "(Error) sim::Machine - ACPI root table at 0x" + HexDigits(rsdt) +
                                ": more than 256 tables");
}

TEST(AcpiMachineFile, RegistryValuesKeepTheirTypes)
{
    InstallTestMachine(nlohmann::json::parse(R"({"registry": {
        "HARDWARE\\DESCRIPTION\\System\\BIOS": {"BIOSVersion": {"multi_string": ["A", "BC"]},
                                                "Count": {"dword": "0x1234"}, "Blob": {"binary": "01 02"}}}})"));
    std::uint32_t error = 0;
    const auto bios = platform::RegistryKey::OpenMachineKey("HARDWARE\\DESCRIPTION\\System\\BIOS", &error);
    ASSERT_TRUE(bios.has_value());
    std::vector<std::uint8_t> data(16);
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    ASSERT_EQ(bios->QueryValue("biosversion", &type, data, &length), platform::kErrorSuccess);
    EXPECT_EQ(type, platform::kRegistryMultiString);
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + length),
              (std::vector<std::uint8_t>{'A', 0, 'B', 'C', 0, 0}));
    ASSERT_EQ(bios->QueryValue("Count", &type, data, &length), platform::kErrorSuccess);
    EXPECT_EQ(type, platform::kRegistryDword);
    EXPECT_EQ(platform::Get32(data, 0), 0x1234u);
    const auto system = platform::RegistryKey::OpenMachineKey("HARDWARE\\DESCRIPTION\\System", &error);
    ASSERT_TRUE(system.has_value());
    std::string name;
    EXPECT_EQ(system->EnumSubkey(0, 128, &name), platform::kErrorSuccess);
    EXPECT_EQ(name, "BIOS");
    EXPECT_EQ(system->EnumSubkey(0, 3, &name), platform::kErrorMoreData);
    EXPECT_EQ(system->EnumSubkey(1, 128, &name), platform::kErrorNoMoreItems);
    EXPECT_FALSE(platform::RegistryKey::OpenMachineKey("HARDWARE\\NONE", &error).has_value());
    EXPECT_EQ(error, platform::kErrorFileNotFound);
}

TEST(AcpiMachineFile, DescriptionsThatCannotBeUsedNameTheirField)
{
    struct Case {
        const char* description;
        const char* field;
    };
    for (const Case& test : {
             Case{R"({"acpi": {"rsdp": 1}})", "unknown field \"rsdp\" in acpi"},
             Case{R"({"acpi": {"root_pointer": "0xF0008"}})", "acpi.root_pointer: on a 16-byte boundary"},
             Case{R"({"acpi": {"root_pointer": "0xD0000"}})", "acpi.root_pointer"},
             Case{R"({"acpi": {"tables": "0x100000000"}})", "acpi.tables: the RSDT and its tables lie below 4 GB"},
             Case{R"({"acpi": {"mcfg": [{"segment": 1}]}})", "acpi.mcfg[0]: needs base"},
             Case{R"({"acpi": {"qxnm": [{"path": "\\_SB_.PCI0.GFX0.QXNMX"}]}})", "acpi.qxnm[0].path"},
             Case{R"({"acpi": {"qxnm": [{"path": "_SB_.QXNM"}]}})", "acpi.qxnm[0].path"},
             Case{R"({"acpi": {"qxnm": [{"vbios": {}, "bytes": "00"}]}})", "acpi.qxnm[0]: vbios or bytes, not both"},
             Case{R"({"acpi": {"fail": {"AcpiWalkNamespace": 1}}})", "acpi.fail.AcpiWalkNamespace: not a start-up"},
             Case{R"({"acpi": {"fail": {"AcpiLoadTables": 0}}})", "acpi.fail.AcpiLoadTables: a failure is not 0"},
             Case{R"({"memory": [{"base": "0xE0000", "size": "0x1000"}], "acpi": {}})", "acpi bios area"},
             Case{R"({"memory": [{"base": 0, "size": "0x200000", "model": "ecam", "params": {"first_bus": 255}}]})",
                  "memory[0].size: the window runs past bus 255"},
             Case{R"({"registry": {"KEY": {"V": {"string": "a", "dword": 1}}}})", "registry.KEY.V: one of"},
             Case{R"({"registry": {"KEY": {"V": {"multi_string": [1]}}}})", "registry.KEY.V.multi_string[0]"},
         }) {
        try {
            sim::Machine::FromJson(nlohmann::json::parse(test.description));
            ADD_FAILURE() << test.description;
        } catch (const sim::MachineError& error) {
            EXPECT_NE(std::string(error.what()).find(test.field), std::string::npos)
                << test.description << " gave " << error.what();
        }
    }
}

}  // namespace
}  // namespace pravik::test

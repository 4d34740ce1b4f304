// The host's record of its ACPI root tables, from a firmware system table and a physical-memory
// file of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/host/host_acpi_root.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

using platform::RegistryHive;
using platform::RegistryNode;
using platform::host::RecordAcpiRoot;

constexpr const char* kAdapterKey = "HARDWARE\\DESCRIPTION\\System\\MultifunctionAdapter\\0";
constexpr std::uint64_t kRootPointerAt = 0x1F40;

struct RootCase {
    const char* name;
    std::string systemTable;
    // The root pointer's revision, RSDT and XSDT, written at kRootPointerAt; none: no bytes there.
    std::optional<std::uint8_t> revision;
    std::uint32_t rsdt;
    std::uint64_t xsdt;
    // The record's RSDT and XSDT, when one is made; else the problem logged, if any.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> recorded;
    const char* problem;
};

std::vector<std::uint8_t> RootPointer(std::uint8_t revision, std::uint32_t rsdt, std::uint64_t xsdt)
{
    std::vector<std::uint8_t> bytes(36);
    std::memcpy(bytes.data(), "RSD PTR ", 8);
    bytes[15] = revision;
    platform::Put32(bytes, 16, rsdt);
    platform::PutField(bytes, 24, 8, xsdt);
    return bytes;
}

class HostAcpiRoot : public testing::TestWithParam<RootCase> {};

TEST_P(HostAcpiRoot, RecordsWhatTheRootPointerNames)
{
    const RootCase& root = GetParam();
    CToolLog::Instance()->SetTimestamp(false);
    const std::filesystem::path dir = MakeScratchDir();
    WriteFile(dir / "systab", root.systemTable);
    std::vector<std::uint8_t> memory(kRootPointerAt);
    if (root.revision) {
        const std::vector<std::uint8_t> bytes = RootPointer(*root.revision, root.rsdt, root.xsdt);
        memory.insert(memory.end(), bytes.begin(), bytes.end());
    }
    std::ofstream(dir / "mem", std::ios::binary)
        .write(reinterpret_cast<const char*>(memory.data()),
               static_cast<std::streamsize>(memory.size()));

    RegistryHive hive;
    RecordAcpiRoot(hive, dir / "systab", dir / "mem");
    const RegistryNode* adapter = hive.Find(kAdapterKey);
    if (!root.recorded) {
        EXPECT_EQ(adapter, nullptr);
        const std::vector<std::string> lines = ReadLogLines();
        if (*root.problem == '\0') {
            EXPECT_THAT(lines, testing::IsEmpty());
        } else {
            EXPECT_THAT(lines, testing::ElementsAre(testing::HasSubstr(root.problem)));
        }
        return;
    }
    ASSERT_NE(adapter, nullptr);
    const platform::RegistryValue* identifier = adapter->Value("Identifier");
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->type, platform::kRegistryString);
    EXPECT_EQ(std::string(identifier->data.begin(), identifier->data.end()),
              std::string("ACPI BIOS", 10));
    const platform::RegistryValue* data = adapter->Value("Configuration Data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->type, platform::kRegistryFullResourceDescriptor);
    ASSERT_EQ(data->data.size(), 40u);
    EXPECT_EQ(platform::Get32(data->data, 32), root.recorded->first);
    EXPECT_EQ(platform::Get32(data->data, 36), root.recorded->second);
}

INSTANTIATE_TEST_SUITE_P(
    SystemTables, HostAcpiRoot,
    testing::Values(RootCase{"Acpi20LineNamesBothRootTables",
                             "MPS=0xfc9e0\nACPI20=0x1f40\nACPI=0x1f40\nSMBIOS=0xe0000\n", 2,
                             0x7FFE0000, 0x7FFE0100, std::pair{0x7FFE0000u, 0x7FFE0100u}, ""},
                    RootCase{"Acpi10LineOnlyGivesTheRsdt", "ACPI=0x1f40\n", 0, 0x7FFE0000,
                             0x7FFE0100, std::pair{0x7FFE0000u, 0u}, ""},
                    RootCase{"XsdtAbove4GLeavesTheRsdt", "ACPI20=0x1f40\n", 2, 0x7FFE0000,
                             0x17FFE0000, std::pair{0x7FFE0000u, 0u}, ""},
                    RootCase{"NoSystemTableNoRecordNoLine", "", 2, 0x7FFE0000, 0, std::nullopt, ""},
                    RootCase{"UnreadableRootPointer", "ACPI20=0x1f40\n", std::nullopt, 0, 0,
                             std::nullopt, "cannot read the ACPI root pointer at 0x1f40"},
                    RootCase{"NoSignatureAtTheAddress", "ACPI20=0x1f30\n", 2, 0x7FFE0000, 0,
                             std::nullopt, "no ACPI root pointer at 0x1f30"},
                    RootCase{"RootPointerNamingNoTable", "ACPI20=0x1f40\n", 2, 0, 0, std::nullopt,
                             "no ACPI root pointer at 0x1f40"}),
    [](const auto& test) { return std::string(test.param.name); });

// The line that names the root pointer: ACPI20 before ACPI whatever their order; lines that
// name no number are passed over.
TEST(HostAcpiRootSystemTable, NamesTheAcpi20LineElseTheAcpiLine)
{
    using platform::host::RootPointerFromSystemTable;
    EXPECT_EQ(RootPointerFromSystemTable("ACPI=0xf68a0\nACPI20=0xf68c0\n"), 0xF68C0u);
    EXPECT_EQ(RootPointerFromSystemTable("ACPI20=none\nACPI=0xf68a0"), 0xF68A0u);
    EXPECT_EQ(RootPointerFromSystemTable("SMBIOS=0xf0000\nACPI20\n=0x10\n"), std::nullopt);
    EXPECT_EQ(RootPointerFromSystemTable(""), std::nullopt);
}

}  // namespace
}  // namespace pravik::test

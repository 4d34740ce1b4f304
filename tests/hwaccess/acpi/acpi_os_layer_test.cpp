// The operating-system services of the ACPI kit over the hardware service of a simulated
// machine: the root-pointer search, the registry's root table, mappings, and the configuration
// and memory accesses with their log lines.
#include <gtest/gtest.h>

#include "pravik/hwaccess/acpi/hwio.h"
#include "pravik/platform/acpi_os_services.h"
#include "pravik/platform/mapped_memory.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

nlohmann::json MachineWith(const nlohmann::json& extra = nlohmann::json::object())
{
    nlohmann::json machine = nlohmann::json::parse(R"({
        "pci": [{"bus": 0, "device": 0, "function": 0, "vendor_id": "0x1022", "device_id": "0x1450"}],
        "memory": [{"name": "ram", "base": "0x200000", "size": "0x1000",
                    "params": {"bytes": {"0x10": "11 22 33 44"}}}]})");
    machine.update(extra);
    return machine;
}

// The memory services' lines and those of their back ends.
std::vector<std::string> MemoryLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : LogLines("(Debug) ")) {
        if (line.find("HWIO:mem") != std::string::npos || line.find("Memory") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(AcpiOsLayer, RootPointerIsFoundOnA16ByteBoundaryOnly)
{
    sim::Machine& machine = InstallTestMachine(MachineWith({{"acpi", {{"root_pointer", "0xFFFF0"}}}}));
    const std::uint8_t decoy[] = {'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
    machine.Memory().WriteBytes(0xE0008, decoy);
    machine.Memory().WriteBytes(0xF1234, decoy);
    EXPECT_EQ(AcpiOsGetRootPointer(), 0xFFFF0u);
    EXPECT_EQ(LogLines("(Debug) HWIO:map_memory, addr = 0x00000000000e0000, size = 0x00020000, ptr = 0x5a5a").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) HWIO:unmap_memory, ptr = 0x5a5a").size(), 1u);
    EXPECT_EQ(machine.Windows().LiveCount(), 0u) << "every mapping undone";
}

TEST(AcpiOsLayer, NoRootPointerAndNoMappingGiveZero)
{
    sim::Machine& machine = InstallTestMachine(MachineWith());
    EXPECT_EQ(AcpiOsGetRootPointer(), 0u);
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, 0, 0, 0, 3});
    EXPECT_EQ(AcpiOsGetRootPointer(), 0u);
    EXPECT_EQ(LogLines("HWIO:unmap_memory").size(), 1u) << "a failed mapping is not unmapped";
}

struct RegistryCase {
    const char* name;
    nlohmann::json adapters;
    std::uint32_t address;
    std::uint32_t entrySize;
};

void PrintTo(const RegistryCase& test, std::ostream* out)
{
    *out << test.name;
}

class AcpiOsRegistryRoot : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(AcpiOsRegistryRoot, TakesTheAcpiBiosAdapterRecord)
{
    const RegistryCase& test = GetParam();
    InstallTestMachine(MachineWith({{"registry", test.adapters}}));
    std::uint32_t entrySize = 99;
    EXPECT_EQ(AcpiOsGetRegistryRootTable(&entrySize), test.address);
    EXPECT_EQ(entrySize, test.entrySize);
}

nlohmann::json Adapter(const char* identifier, const char* configuration)
{
    return {{"Identifier", {{"string", identifier}}}, {"Configuration Data", {{"type", 9}, {"bytes", configuration}}}};
}

constexpr const char* kRsdtOnly = "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
                                  "00 00 FE 7F 00000000";
constexpr const char* kBoth = "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
                              "00 00 FE 7F 00 01 FE 7F";
const std::string kAdapters = "HARDWARE\\DESCRIPTION\\System\\MultifunctionAdapter\\";

INSTANTIATE_TEST_SUITE_P(
    Cases, AcpiOsRegistryRoot,
    ::testing::Values(
        RegistryCase{"RsdtOnly", {{kAdapters + "0", Adapter("acpi bios", kRsdtOnly)}}, 0x7FFE0000, 4},
        RegistryCase{"XsdtWhenSet",
                     {{kAdapters + "0", {{"Identifier", {{"string", "PCI"}}}}}, {kAdapters + "1", Adapter("ACPI BIOS", kBoth)}},
                     0x7FFE0100, 8},
        RegistryCase{"RecordTooShort", {{kAdapters + "0", Adapter("ACPI BIOS", "00 00 FE 7F")}}, 0, 99},
        RegistryCase{"OtherIdentifier", {{kAdapters + "0", Adapter("PCI", kBoth)}}, 0, 99},
        RegistryCase{"NoAdapterKey", nlohmann::json::object(), 0, 99}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(AcpiOsLayer, MappingsUpTo128MegabytesAreMade)
{
    sim::Machine& machine = InstallTestMachine(MachineWith());
    EXPECT_EQ(AcpiOsMapMemory(0x200000, 0x8000001), 0u);
    EXPECT_EQ(LogLines("(Error) AcpiOsMapMemory - invalid length of 8000001 requested").size(), 1u);
    const std::uint64_t mapped = AcpiOsMapMemory(0x200000, 0x8000000);
    ASSERT_NE(mapped, 0u);
    EXPECT_EQ(platform::Read32(mapped + 0x10), 0x44332211u);
    AcpiOsUnmapMemory(mapped, 0x8000000);
    EXPECT_EQ(TraceLines("MAP physical=0x200000 length=0x8000000").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) AcpiOsMapMemory").size(), 2u);
    EXPECT_EQ(LogLines("(Debug) AcpiOsUnmapMemory").size(), 1u);

    const std::size_t live = machine.Windows().LiveCount();
    EXPECT_FALSE(HwioUnmapMemory(mapped)) << "already unmapped";
    EXPECT_FALSE(HwioUnmapMemory(0x1234));
    EXPECT_EQ(machine.Windows().LiveCount(), live);
    EXPECT_EQ(TraceLines("UNMAP").size(), 2u) << "the service's BIOS-area search and this mapping";
}

struct PciReadCase {
    std::uint32_t width;
    std::uint32_t expected;
    const char* logged;
};

TEST(AcpiOsLayer, ConfigurationReadsByWidth)
{
    InstallTestMachine(MachineWith());
    const AcpiPciId id{0, 0, 0, 0};
    for (const PciReadCase& test : {PciReadCase{8, 0x22, "HWIO:pcir8 (0x00,0x00,0x00) offset = 0x0001, value = 0x10"},
                                    PciReadCase{16, 0x1450, "HWIO:pcir16 (0x00,0x00,0x00) offset = 0x0002, value = 0x1450"},
                                    PciReadCase{32, 0x14501022, "HWIO:pcir32 (0x00,0x00,0x00) offset = 0x0000, value = 0x14501022"},
                                    PciReadCase{64, 0x14501022, "HWIO:pcir32 (0x00,0x00,0x00) offset = 0x0000, value = 0x14501022"}}) {
        std::uint32_t value = 0xDEADBEEF;
        const std::uint32_t reg = test.width == 8 ? 1 : test.width == 16 ? 2 : 0;
        EXPECT_EQ(AcpiOsReadPciConfiguration(&id, reg, &value, test.width), kAcpiOk);
        EXPECT_EQ(value, test.width == 8 ? 0x10u : test.expected) << test.width;
        EXPECT_FALSE(LogLines(test.logged).empty()) << test.logged;
    }
    EXPECT_EQ(LogLines("(Debug) AcpiOsReadPciConfiguration : Register = 0x0, Width = 40").size(), 1u);
}

TEST(AcpiOsLayer, ConfigurationWritesAreLoggedAndDropped)
{
    sim::Machine& machine = InstallTestMachine(MachineWith());
    const AcpiPciId id{0, 0, 0, 0};
    EXPECT_EQ(AcpiOsWritePciConfiguration(&id, 0x4, 0x7, 16), kAcpiOk);
    EXPECT_EQ(machine.Pci().Read({0, 0, 0, 0}, 4, 2), 0u);
    EXPECT_EQ(LogLines("(Debug) AcpiOsWritePciConfiguration : Register = 0x4, Value = 0x7").size(), 1u);
    EXPECT_TRUE(TraceLines("PCI_WRITE").empty());
}

TEST(AcpiOsLayer, MemoryReadsAndWritesByWidth)
{
    sim::Machine& machine = InstallTestMachine(MachineWith());
    std::uint32_t value = 0;
    EXPECT_EQ(AcpiOsReadMemory(0x200010, &value, 12), kAcpiBadParameter);
    EXPECT_TRUE(TraceLines("MEM_READ").empty()) << "no access for a width the layer does not serve";
    EXPECT_EQ(AcpiOsReadMemory(0x200010, &value, 8), kAcpiOk);
    EXPECT_EQ(value, 0x11u) << "one byte, not its neighbours";
    EXPECT_EQ(AcpiOsReadMemory(0x200010, &value, 16), kAcpiOk);
    EXPECT_EQ(value, 0x2211u);
    EXPECT_EQ(AcpiOsReadMemory(0x200010, &value, 32), kAcpiOk);
    EXPECT_EQ(value, 0x44332211u);
    EXPECT_EQ(TraceLines("MEM_READ address=0x200010 length=1 ").size(), 1u);

    EXPECT_EQ(AcpiOsWriteMemory(0x200020, 0xAABBCCDD, 8), kAcpiOk);
    EXPECT_EQ(AcpiOsWriteMemory(0x200024, 0xAABBCCDD, 16), kAcpiOk);
    EXPECT_EQ(AcpiOsWriteMemory(0x200028, 0xAABBCCDD, 32), kAcpiOk);
    EXPECT_EQ(AcpiOsWriteMemory(0x20002C, 0xAABBCCDD, 64), kAcpiBadParameter);
    EXPECT_EQ(machine.Memory().Read(0x200020, 8), 0x0000CCDD000000DDu);
    EXPECT_EQ(machine.Memory().Read(0x200028, 8), 0x00000000AABBCCDDu);
    EXPECT_EQ(MemoryLines(), (std::vector<std::string>{
                                "(Debug) AcpiOsReadMemory",
                                "(Debug) AcpiOsReadMemory",
                                "(Debug) HWIO:memr8, addr = 0x0000000000200010, value = 0x11",
                                "(Debug) AcpiOsReadMemory",
                                "(Debug) HWIO:memr16, addr = 0x0000000000200010, value = 0x2211",
                                "(Debug) AcpiOsReadMemory",
                                "(Debug) HWIO:memr32, addr = 0x0000000000200010, value = 0x44332211",
                                "(Debug) AcpiOsWriteMemory",
                                "(Debug) HWIO:memw8, addr = 0x0000000000200020, value = 0xdd",
                                "(Debug) AcpiOsWriteMemory",
                                "(Debug) HWIO:memw16, addr = 0x0000000000200024, value = 0xccdd",
                                "(Debug) AcpiOsWriteMemory",
                                "(Debug) HWIO:memw32, addr = 0x0000000000200028, value = 0xaabbccdd",
                                "(Debug) AcpiOsWriteMemory",
                            }));
}

TEST(AcpiOsLayer, SemaphoresCheckTheirCountsAndGiveAHandle)
{
    AcpiHandle handle = nullptr;
    EXPECT_EQ(AcpiOsCreateSemaphore(0xFFFFFFFF, 300, &handle), kAcpiBadParameter);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(AcpiOsCreateSemaphore(0xFFFFFFFF, 255, &handle), kAcpiOk);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(AcpiOsCreateSemaphore(4, 1, &handle), kAcpiOk);
    EXPECT_EQ(AcpiOsCreateSemaphore(1, 2, &handle), kAcpiBadParameter);
    EXPECT_EQ(AcpiOsCreateSemaphore(1, 1, nullptr), kAcpiBadParameter);
}

TEST(AcpiOsLayer, TimerCountsInHundredNanosecondUnits)
{
    InstallTestMachine(MachineWith());
    EXPECT_EQ(AcpiOsInitialize(), kAcpiOk);
    const std::uint64_t first = AcpiOsGetTimer();
    const std::uint64_t second = AcpiOsGetTimer();
    EXPECT_EQ(second - first, 1u) << "the simulated counter runs at 10 MHz and moves one tick per read";
}

}  // namespace
}  // namespace pravik::test

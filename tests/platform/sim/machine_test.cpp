// Machine descriptions: what they build, and the clear errors of those that cannot be used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "pravik/platform/processor.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using nlohmann::json;

TEST(MachineDescription, ProcessorsAnswerCpuidAndKeepOwnMsrs)
{
    sim::Machine& machine = InstallTestMachine(json::parse(R"({
        "processors": {"count": 2, "vendor": "GenuineIntel", "apic_ids": [0, 6],
                       "cpuid": {"0x1": ["0x906EA", "0x00000800", 0, 0], "0x7": [0, 0, 0, 0]},
                       "msrs": {"0x1B": "0xFEE00900"}}})"));
    const platform::CpuidRegisters vendor = platform::Cpuid(0);
    EXPECT_EQ(vendor.eax, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&vendor.ebx), 4) +
                  std::string(reinterpret_cast<const char*>(&vendor.edx), 4) +
                  std::string(reinterpret_cast<const char*>(&vendor.ecx), 4),
              "GenuineIntel");
    EXPECT_EQ(platform::Cpuid(1).ebx, 0x00000800u);
    ASSERT_NE(platform::SetThreadAffinity(0x2), 0u);
    EXPECT_EQ(platform::Cpuid(1).ebx, 0x06000800u);
    EXPECT_EQ(platform::Cpuid(1).eax, 0x906EAu);

    EXPECT_TRUE(machine.Cpus().WriteMsr(1, 0x1B, 0x1));
    EXPECT_EQ(machine.Cpus().ReadMsr(0, 0x1B), 0xFEE00900u);
    EXPECT_FALSE(machine.Cpus().WriteMsr(0, 0x1C, 0x1)) << "a register the processor lacks";
}

TEST(MachineDescription, PciFieldsAndBarsOverRawConfiguration)
{
    sim::Machine& machine = InstallTestMachine(json::parse(R"({
        "pci": [{"bus": 3, "device": 0, "function": 1, "config": "ff ff ff ff 07 00 10 00 01",
                 "vendor_id": "0x1002", "device_id": "0x6898", "class_code": "0x030000",
                 "bars": [{"index": 0, "kind": "mem64", "address": "0x1C0000000", "size": "0x10000000",
                           "prefetchable": true},
                          {"index": 2, "kind": "mem32", "address": "0xFE000000", "size": "0x20000",
                           "params": {"dwords": {"0x5000": "0x12345678"}}},
                          {"index": 4, "kind": "io", "address": "0xE000", "size": 256}],
                 "config_dwords": {"0x44": "0x1"}}]})"));
    const sim::PciLocation location{0, 3, 0, 1};
    EXPECT_EQ(machine.Pci().Read(location, 0x00, 4), 0x68981002u);
    EXPECT_EQ(machine.Pci().Read(location, 0x04, 4), 0x00100007u);
    EXPECT_EQ(machine.Pci().Read(location, 0x08, 4), 0x03000001u);
    EXPECT_EQ(machine.Pci().Read(location, 0x10, 4), 0xC000000Cu);
    EXPECT_EQ(machine.Pci().Read(location, 0x14, 4), 0x1u);
    EXPECT_EQ(machine.Pci().Read(location, 0x18, 4), 0xFE000000u);
    EXPECT_EQ(machine.Pci().Read(location, 0x20, 4), 0xE001u);
    EXPECT_EQ(machine.Pci().Read(location, 0x44, 4), 0x1u);
    EXPECT_EQ(machine.Memory().Read(0xFE005000, 4), 0x12345678u);
    EXPECT_EQ(machine.Memory().Read(0x1CFFFFFFC, 4), 0u);
    EXPECT_EQ(machine.Memory().Read(0x1D0000000, 4), 0xFFFFFFFFu);
    EXPECT_EQ(machine.Ports().Read(0xE0FF, 1), 0u);
    EXPECT_EQ(machine.Pci().Read({0, 3, 0, 2}, 0, 2), 0xFFFFu);
}

// A register the function holds fixed: writes of any width into its dword are dropped, its
// neighbours' bytes of the same write are kept.
TEST(MachineDescription, ReadOnlyConfigurationDwordsKeepTheirValues)
{
    sim::Machine& machine = InstallTestMachine(json::parse(R"({
        "pci": [{"bus": 1, "config_dwords": {"0x10C": "0x12345678"}, "config_read_only": ["0x10C"]}]})"));
    const sim::PciLocation location{0, 1, 0, 0};
    machine.Pci().Write(location, 0x10C, 4, 0xDEADBEEF);
    machine.Pci().Write(location, 0x10E, 1, 0xAA);
    EXPECT_EQ(machine.Pci().Read(location, 0x10C, 4), 0x12345678u);
    machine.Pci().Write(location, 0x10A, 4, 0xCCDDEEFF);
    EXPECT_EQ(machine.Pci().Read(location, 0x108, 4), 0xEEFF0000u);
    EXPECT_EQ(machine.Pci().Read(location, 0x10C, 4), 0x12345678u);
}

TEST(MachineDescription, RegisterFileKeepsFillBytesAndDwordsOverLargeRanges)
{
    sim::Machine& machine = InstallTestMachine(json::parse(R"({
        "memory": [{"base": "0x100000000", "size": "0x10000000000",
                    "params": {"fill": "0xFF", "bytes": {"0x10": "01 02"}, "dwords": {"0xFFFFFFFFF0": 7}}}]})"));
    EXPECT_EQ(machine.Memory().Read(0x100000010, 4), 0xFFFF0201u);
    EXPECT_EQ(machine.Memory().Read(0x100000000 + 0xFFFFFFFFF0, 4), 7u);
    machine.Memory().Write(0x100000000 + 0x800000000, 8, 0x0102030405060708);
    EXPECT_EQ(machine.Memory().Read(0x100000000 + 0x800000004, 4), 0x01020304u);
}

TEST(MachineDescription, ByteRangesAcrossGapsReadAllOnesAndDropWrites)
{
    sim::Machine& machine = InstallTestMachine(json::parse(R"({
        "memory": [{"base": "0x1000", "size": "0x10"}, {"base": "0x3000", "size": "0x10"}]})"));
    machine.Memory().WriteBytes(0x100C, std::vector<std::uint8_t>(0x1FF8, 0x5A));
    std::vector<std::uint8_t> bytes(0x2010);
    machine.Memory().ReadBytes(0x1008, bytes);
    EXPECT_EQ(bytes[0x3], 0x00) << "below the write";
    EXPECT_EQ(bytes[0x4], 0x5A);
    EXPECT_EQ(bytes[0x8], 0xFF) << "the first byte past the first region";
    EXPECT_EQ(bytes[0x1FF7], 0xFF) << "the last byte before the second region";
    EXPECT_EQ(bytes[0x1FF8], 0x5A);
    EXPECT_EQ(bytes[0x1FFB], 0x5A);
    EXPECT_EQ(bytes[0x1FFC], 0x00) << "past the write";
    EXPECT_EQ(bytes[0x200F], 0xFF) << "past the last region";
}

class CountingModel : public sim::Model {
public:
    explicit CountingModel(const sim::ModelSetup&) {}
    std::uint64_t Read(std::uint64_t, unsigned) override { return ++reads; }
    void Write(std::uint64_t, unsigned, std::uint64_t value) override { reads = value; }
    std::uint64_t reads = 0;
};

const sim::ModelRegistration<CountingModel> kCounting("test_counter");

TEST(MachineDescription, RegisteredModelServesItsRange)
{
    sim::Machine& machine = InstallTestMachine(json::parse(
        R"({"ports": [{"base": "0xCF8", "size": 8, "model": "test_counter"}]})"));
    EXPECT_EQ(machine.Ports().Read(0xCFC, 4), 1u);
    EXPECT_EQ(machine.Ports().Read(0xCFC, 4), 2u);
    machine.Ports().Write(0xCF8, 4, 40);
    EXPECT_EQ(machine.Ports().Read(0xCF8, 4), 41u);
}

TEST(MachineDescription, UnusableDescriptionsNameTheField)
{
    struct Case {
        const char* description;
        const char* error;
    };
    const Case cases[] = {
        {R"({"procesors": {}})", "unknown field \"procesors\" in machine"},
        {R"({"processors": {"count": 65}})", "processors.count: value 65 above 64"},
        {R"({"processors": {"count": 2, "process_affinity": "0x4"}})",
         "processors.process_affinity"},
        {R"({"processors": {"cpuid": {"0x1": [1, 2, 3]}}})",
         "processors.cpuid.0x1: expected [eax, ebx, ecx, edx]"},
        {R"({"memory": [{"base": 0, "size": "0x1000", "model": "dram"}]})",
         "memory[0]: unknown model \"dram\""},
        {R"({"memory": [{"base": 0, "size": "0x1000"}, {"name": "b", "base": "0xFFF", "size": 2}]})",
         "b: base=0xFFF size=0x2 overlaps memory[0]"},
        {R"({"memory": [{"base": "0xFFFFFFFFFFFFFFFF", "size": 2}]})",
         "does not fit the memory space"},
        {R"({"memory": [{"base": 0, "size": 4, "params": {"bytes": {"0x2": "00 01 02"}}}]})",
         "memory[0].params.bytes.0x2: bytes run past the end of the range"},
        {R"({"memory": [{"base": 0, "size": 16, "params": {"bytes": {"0": "0g"}}}]})",
         "not a hexadecimal digit: 'g'"},
        {R"({"memory": [{"base": 0, "size": 16, "params": {"bytes": {"0": "012"}}}]})",
         "odd number of hexadecimal"},
        {R"({"ports": [{"base": "0xFFFF", "size": 2}]})", "does not fit the port space"},
        {R"({"pci": [{"device": 32}]})", "pci[0].device: value 32 above 31"},
        {R"({"pci": [{"bus": 1}, {"bus": 1}]})", "pci: two functions at"},
        {R"({"pci": [{"bars": [{"index": 5, "kind": "mem64", "address": 0, "size": 16}]}]})",
         "pci[0].bars[0].index: no free base-address register 5"},
        {R"({"pci": [{"header_type": 1, "bars": [{"index": 2, "address": 0, "size": 16}]}]})",
         "no free base-address register 2"},
        {R"({"pci": [{"bars": [{"address": "0x1010", "size": "0x1000"}]}]})", "aligns the address"},
        {R"({"pci": [{"bars": [{"kind": "rom", "address": 0, "size": 16}]}]})",
         "pci[0].bars[0].kind"},
        {R"({"pci": [{"config_dwords": {"0xFFE": 1}}]})",
         "pci[0].config_dwords.0xFFE: value 4094 above 4092"},
        {R"({"pci": [{"config_read_only": ["0x102"]}]})",
         "pci[0].config_read_only[0]: not the offset of a dword"},
        {R"({"tools_driver": {"faults": [{"status": 1, "chunk_length": 2}]}})",
         "tools_driver.faults[0]: exactly one of"},
        {R"({"mutexes": {"refuse": {"X": 0}}})", "mutexes.refuse.X: an error is not 0"},
        {R"({"system": {"processors": "one"}})", "system.processors: expected an array"},
        {R"({"system": {"processors": [1]}})", "system.processors[0]: expected a string"},
        {R"({"system": {"board": {"vendor": "x"}}})", "unknown field \"vendor\" in system.board"},
        {R"({"system": {"displays": [{"width": 640, "height": 480}]}})",
         "system.displays[0]: needs bits_per_pixel, width and height"},
        {R"({"system": {"memory": {"size_mb": -1}}})", "system.memory.size_mb"},
        {R"([1, 2])", "machine: expected an object"},
    };
    for (const Case& c : cases) {
        try {
            sim::Machine::FromJson(json::parse(c.description));
            ADD_FAILURE() << "accepted: " << c.description;
        } catch (const sim::MachineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                << c.description << " gave: " << error.what();
        }
    }
}

TEST(MachineFile, UnusableFileGivesAMachineWithoutDrivers)
{
    WriteFile("machine.json", R"({"pci": [{"device": "zero"}]})");
    setenv("PRAVIK_MACHINE", "machine.json", 1);
    sim::Machine* machine = sim::ActiveMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(machine->ToolsDriver().Present());
    const std::vector<std::string> lines = LogLines("sim::Machine - cannot use the machine file : ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("pci[0].device: not a number: \"zero\""), std::string::npos);
}

TEST(MachineFile, FileNamedByTheEnvironmentBecomesTheMachine)
{
    WriteFile("machine.json", R"({"processors": {"count": 3}, "pci": [{"vendor_id": "0x1022"}]})");
    setenv("PRAVIK_MACHINE", "machine.json", 1);
    setenv("PRAVIK_SIM_TRACE", "trace.txt", 1);
    sim::Machine* machine = sim::ActiveMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(platform::ProcessorCount(), 3u);
    EXPECT_TRUE(machine->ToolsDriver().Present());
    EXPECT_TRUE(machine->GetTrace().Enabled());
    EXPECT_FALSE(sim::InstallMachine(json::object())) << "the back end is chosen once";

    const std::string identity = machine->Identity();
    EXPECT_EQ(sim::Machine::FromFile("machine.json")->Identity(), identity);
    EXPECT_THROW(sim::Machine::FromFile("missing.json"), sim::MachineError);
    WriteFile("broken.json", "{\"pci\": [");
    EXPECT_THROW(sim::Machine::FromFile("broken.json"), sim::MachineError);
}

}  // namespace
}  // namespace pravik::test

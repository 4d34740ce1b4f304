// The Lorvik machine file's northbridge memory-controller registers (the model of its bus 0
// device 0 function): the side-port memory clock the exports read and set from the file's start
// values, the switch-over knob, and the fields the model refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/hex_field.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using nlohmann::json;

// Runs the library, or the simulated machine alone, on copies of the Lorvik file with edited
// entries, and checks the memory clock, the register writes and the refusals. LorvikWith builds
// the copy for the start and switch cases, which work through the clock exports, and
// FrequencyControlWrites takes the sequence of writes to this register from the trace. The other
// tests build sim::Machine directly and use McRegister for register values or ExpectRefused for
// the error text.
constexpr std::uint32_t kFrequencyControl = 9;
// Set A at 50000 (the shipped file's), set B at 40000.
const json kSetBDriving = {{"7", "0x20"}, {"9", "2"}, {"11", "0x18"}};

json LorvikFile()
{
    std::ifstream in(MachineFile("lorvik"));
    return json::parse(in);
}

// Returns a reference into the given machine, so callers edit it in place. It relies on the file
// listing the northbridge first under pci.
json& Northbridge(json& machine)
{
    return machine["pci"][0];
}

// Replaces params whole, without merging: a case that gives only registers drops any other
// parameter of the file.
json LorvikWith(const json& params)
{
    json machine = LorvikFile();
    Northbridge(machine)["params"] = params;
    return machine;
}

std::vector<std::uint32_t> FrequencyControlWrites()
{
    const std::string key = "nb_mc WRITE index=" + pravik::HexNumber(kFrequencyControl) + " value=";
    std::vector<std::uint32_t> values;
    for (const std::string& line : TraceLines(key)) {
        // stoul in base 16 accepts a 0x prefix and stops at the first character that is no hex
        // digit, so only the text before the value is cut off.
        values.push_back(std::stoul(line.substr(line.find(key) + key.size()), nullptr, 16));
    }
    return values;
}

std::uint32_t MemoryClock(DeviceHandle handle)
{
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // EXPECT is used because the ASSERT macros return void and cannot stand in a function with a
    // result. If a failed call writes nothing, 0 comes back, which no case expects.
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    return memory;
}

struct StartCase {
    const char* name;
    json params;
    std::uint32_t memory;
};

// Built during static initialisation, so the Lorvik file is read before any test runs, and
// kSetBDriving has to stay defined above this table.
const StartCase kStartCases[] = {
    {"TheShippedFileReadsTheImagesClock", LorvikFile()["pci"][0]["params"], 50000},
    {"SetBDrivingAtStart", {{"registers", kSetBDriving}}, 40000},
    {"NoRegistersReadsTheZeroDividers", json::object(), 10000},
};

class LorvikNorthbridgeStart : public testing::TestWithParam<StartCase> {};

TEST_P(LorvikNorthbridgeStart, GivesTheMemoryClockOfTheSetThatDrivesIt)
{
    const DeviceHandle handle = StartMachine(LorvikWith(GetParam().params));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(MemoryClock(handle), GetParam().memory);
    // Checked after MemoryClock, so that the read is covered as well as the start.
    EXPECT_TRUE(TraceLines("nb_mc WRITE").empty()) << "start values and reads write nothing";
}

INSTANTIATE_TEST_SUITE_P(Files, LorvikNorthbridgeStart, testing::ValuesIn(kStartCases),
                         [](const auto& test) { return std::string(test.param.name); });

// frequencyWrites holds the whole sequence, including the way back after a failure: in
// SetANeverTakesOver the writes 3, 1, 2, 2 end on the 2 that register 9 started with, and the
// clock stays at 40000.
struct SwitchCase {
    const char* name;
    json params;
    std::uint32_t request;
    ExportResult result;
    std::vector<std::uint32_t> frequencyWrites;  // register 9, in order
    std::uint32_t memory;                        // read after the change
};

// Set A is reprogrammed while set B drives the clock, set B while set A does; a switch-over that
// never comes leaves both sets as they were.
const SwitchCase kSwitchCases[] = {
    {"FromSetA", LorvikFile()["pci"][0]["params"], 40000, PRAVIK_RESULT_OK, {1, 3, 1, 0}, 40000},
    {"FromSetB",
     {{"registers", kSetBDriving}},
     40100,
     PRAVIK_RESULT_OK,
     {3, 1, 0x18001, 0x18002, 0x18002},
     40000},
    {"SetBNeverTakesOver",
     {{"registers", {{"7", "0x20"}}}, {"switch_over_fault", "never"}},
     40000,
     PRAVIK_RESULT_FAILED,
     {1, 3, 1, 0},
     50000},
    {"SetANeverTakesOver",
     {{"registers", kSetBDriving}, {"switch_over_fault", "stuck"}},
     50000,
     PRAVIK_RESULT_FAILED,
     {3, 1, 2, 2},
     40000},
};

class LorvikNorthbridgeSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(LorvikNorthbridgeSwitch, SetsTheMemoryClockThroughTheIdleSet)
{
    const SwitchCase& each = GetParam();
    const DeviceHandle handle = StartMachine(LorvikWith(each.params));
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(handle, 0, &engine, each.request, &memory, 0), each.result);
    EXPECT_EQ(FrequencyControlWrites(), each.frequencyWrites);
    // Read anew, not taken from the call's output, and compared with the clock reached, not the
    // one requested: in FromSetB a request of 40100 gives 40000.
    EXPECT_EQ(MemoryClock(handle), each.memory);
}

INSTANTIATE_TEST_SUITE_P(Files, LorvikNorthbridgeSwitch, testing::ValuesIn(kSwitchCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Goes through an index and data pair in the northbridge's configuration space. The index must be
// written to 0xE8 first, as it selects the register that 0xEC then returns.
std::uint32_t McRegister(sim::Machine& machine, std::uint32_t index)
{
    constexpr sim::PciLocation kNorthbridge{0, 0, 0, 0};
    machine.Pci().Write(kNorthbridge, 0xE8, 4, index);
    return machine.Pci().Read(kNorthbridge, 0xEC, 4);
}

// Bit 3 of register 0: set B drives the clock, without the switch-over's wait.
TEST(LorvikNorthbridgeFile, AStartSwitchOverHasSettled)
{
    const auto setB = sim::Machine::FromJson(LorvikWith({{"registers", kSetBDriving}}));
    EXPECT_EQ(McRegister(*setB, 0) & (1u << 3), 1u << 3);
    EXPECT_EQ(McRegister(*setB, 11), 0x18u);
    const auto setA = sim::Machine::FromJson(LorvikFile());
    // The counterpart with set A driving; without it, a bit that always read 1 would pass.
    EXPECT_EQ(McRegister(*setA, 0) & (1u << 3), 0u);
}

// The machine is refused with a text that holds the reason.
void ExpectRefused(const json& description, const std::string& reason)
{
    // Fails as well when nothing is thrown or the exception has another type. Text around the
    // reason is left open.
    EXPECT_THAT([&] { sim::Machine::FromJson(description); },
                testing::ThrowsMessage<sim::MachineError>(testing::HasSubstr(reason)));
}

// field is a key of the northbridge entry and value replaces what stands there, which for params
// is the whole object.
struct RefusalCase {
    const char* name;
    const char* field;
    json value;
    std::string reason;
};

const RefusalCase kRefusalCases[] = {
    {"MisspeltModel", "model", "lorvk_northbridge",
     "pci[0].model: unknown configuration model \"lorvk_northbridge\""},
    {"MisspeltParameter",
     "params",
     {{"regsiters", json::object()}},
     "unknown field \"regsiters\" in pci[0].params"},
    {"UnknownFault",
     "params",
     {{"switch_over_fault", "late"}},
     "pci[0].params.switch_over_fault: one of \"none\", \"never\", \"stuck\""},
    {"IndexPastTheRegisters",
     "params",
     {{"registers", {{"0x200", 1}}}},
     "pci[0].params.registers.0x200"},
};

class LorvikNorthbridgeRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(LorvikNorthbridgeRefusal, NamesTheField)
{
    json machine = LorvikFile();
    Northbridge(machine)[GetParam().field] = GetParam().value;
    ExpectRefused(machine, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Files, LorvikNorthbridgeRefusal, testing::ValuesIn(kRefusalCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LorvikNorthbridgeFile, IsRefusedOffBusZeroDeviceZeroAndParamsNeedAModel)
{
    json elsewhere = LorvikFile();
    elsewhere["pci"][1]["model"] = "lorvik_northbridge";
    ExpectRefused(elsewhere, "pci[1].model: lorvik_northbridge sits at bus 0 device 0 function 0");
    json orphan = LorvikFile();
    // Only the model goes; the params left behind are what the machine is refused for.
    Northbridge(orphan).erase("model");
    ExpectRefused(orphan, "pci[0].params: parameters without a model");
}

}  // namespace
}  // namespace pravik::test

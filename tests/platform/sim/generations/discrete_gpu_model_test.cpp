// The blocks every simulated discrete GPU has, as each family's model lays them out, and the
// parameters its blocks take.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::test::SimGpu;

// Builds a whole machine from a JSON description for each GPU family and checks it from outside.
// One test writes a clock select and reads three registers over the memory bus, where a dword
// index becomes a byte address by multiplying by 4. The other only constructs machines, since
// parameters are accepted or refused during construction.
struct Reading {
    std::uint32_t index;  // dword
    std::uint32_t value;
};

// The mirror, a count of clock 2 at 100 MHz and the pad level of line 1, on each model.
TEST(DiscreteGpuModel, EachFamilyPlacesTheCommonBlocks)
{
    // The fields after the model name are what differs between families: where the counter sits
    // and what two of the registers read.
    struct Case {
        const char* model;
        std::uint32_t counterSelect;
        std::uint32_t count;
        std::uint32_t padLevel;
    };
    // The ravo count is 100 * 127 / 27 rounded to the nearest integer by adding 13 first: 12713 /
    // 27 gives 470.
    const Case cases[] = {
        {"tamsel_registers", 439, 127, 0},
        {"farvale_registers", 439, 127, 0},
        {"sorlen_registers", 439, 127, 0x101},
        {"ravo_registers", 487, (100 * 127 + 13) / 27, 0x101},
    };
    // The key "2" is the select value written below. All four models must accept both parameters,
    // or construction would throw.
    const nlohmann::json params = {{"config_mirror", "0x12345678"}, {"clocks_mhz", {{"2", 100}}}};
    for (const Case& c : cases) {
        auto machine = Machine::FromJson(SimGpu::Description(params, c.model));
        pravik::sim::AddressSpace& memory = machine->Memory();
        // The select has to be written before the reads; the count then appears above bit 17 with
        // the select still in the low bits, for example (127 << 17) | 2 = 0xFE0002.
        memory.Write(SimGpu::kBar + c.counterSelect * 4, 4, 2);
        const std::vector<Reading> expected = {
            {4096, 0x12345678}, {c.counterSelect, (c.count << 17) | 2}, {8083, c.padLevel}};
        for (const Reading& reading : expected) {
            EXPECT_EQ(memory.Read(SimGpu::kBar + reading.index * 4, 4), reading.value)
                << c.model << " " << reading.index;
        }
    }
}

// A parameter is refused as unknown unless a block of the model took it: a block the family's
// layout does not have takes none.
TEST(DiscreteGpuModel, AModelRefusesAParameterNoBlockTook)
{
    struct Case {
        const char* model;
        nlohmann::json params;
        std::string error;  // empty: accepted
    };
    const auto unknown = [](const char* field) {
        return std::string("unknown field \"") + field + "\" in pci[0].bars[0].params";
    };
    // The same parameter can pass for one family and fail for another, as smc_ram does for tamsel
    // and ravo. Register keys may be hexadecimal or decimal: 0x9F3 is accepted, while 2597, which
    // is 0xA25, is refused by its value rather than as an unknown field.
    const std::vector<Case> cases = {
        {"tamsel_registers", {{"smc_ram", {{"0x10", 1}}}, {"mc", {{"vram_mb", 512}}}}, ""},
        {"tamsel_registers", {{"vid_loopback", true}}, unknown("vid_loopback")},
        {"tamsel_registers", {{"missing_pullups", {1}}}, unknown("missing_pullups")},
        {"farvale_registers", {{"mc", {{"mcd_registers", {{"0x9F3", 1}}}}}}, ""},
        {"farvale_registers",
         {{"mc", {{"mcd_registers", {{"2597", 1}}}}}},
         "register 2597 is no per-MCD register"},
        {"sorlen_registers", {{"missing_pullups", {1, 4}}, {"fan_rpm", 1000}}, ""},
        {"sorlen_registers",
         {{"missing_pullups", {5}}},
         "params.missing_pullups[0]: value 5 above 4"},
        {"sorlen_registers", {{"crystal_mhz", 27}}, unknown("crystal_mhz")},
        {"ravo_registers", {{"crystal_mhz", 25}, {"dpm_states", true}}, ""},
        {"ravo_registers", {{"smc_ram", {{"0x10", 1}}}}, unknown("smc_ram")},
        {"ravo_registers", {{"pcie_endpoint", {1, 0, 0}}}, unknown("pcie_endpoint")},
        {"ravo_registers", {{"scratch_misreads", {{"1", 2}}}}, unknown("scratch_misreads")},
    };
    for (const Case& c : cases) {
        try {
            Machine::FromJson(SimGpu::Description(c.params, c.model));
            // Reached only when construction succeeded, so a case that expects an error fails
            // here.
            EXPECT_EQ(c.error, "") << c.model << " " << c.params.dump();
        } catch (const pravik::sim::MachineError& refused) {
            EXPECT_THAT(refused.what(), testing::HasSubstr(c.error)) << c.model;
            // An empty string is a substring of every message, so the check above cannot notice an
            // unexpected refusal; this one does.
            EXPECT_NE(c.error, "") << c.model << " " << refused.what();
        }
    }
}

}  // namespace

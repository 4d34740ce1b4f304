// The simulated GPU's register BAR, its index/data pairs and its display I2C lines as a machine
// file describes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace {

using pravik::sim::Machine;
using pravik::sim::MachineError;

nlohmann::json Gpu(const nlohmann::json& params)
{
    return {{"pci",
             {{{"bus", 1},
               {"vendor_id", "0x1002"},
               {"device_id", "0x0FE0"},
               {"class_code", "0x030000"},
               {"bars",
                {{{"index", 2}, {"kind", "mem32"}, {"address", "0xF1000000"}, {"size", "0x10000"},
                  {"model", "gpu_registers"}, {"params", params}},
                 {{"index", 4}, {"kind", "io"}, {"address", "0xE100"}, {"size", "0x100"},
                  {"model", "index_data_pair"}, {"params", {{"target", "0xF1000000"}}}}}}}}}};
}

TEST(GpuRegisterModel, BothPairsReachTheRegistersPastTheBar)
{
    auto machine = Machine::FromJson(Gpu({{"dwords", {{"0x20000", "0x1234"}}}}));
    pravik::sim::AddressSpace& memory = machine->Memory();
    memory.Write(0xF1000000, 4, 0x20000);
    EXPECT_EQ(memory.Read(0xF1000004, 4), 0x1234u);
    EXPECT_EQ(memory.Read(0xF1000000, 4), 0x20000u);

    pravik::sim::AddressSpace& ports = machine->Ports();
    ports.Write(0xE100, 4, 0x20000);
    ports.Write(0xE104, 4, 0x5678);
    EXPECT_EQ(ports.Read(0xE100, 4), 0x20000u);
    EXPECT_EQ(pravik::sim::FindGpuRegisters(*machine, 0xF1000000)->Peek(0x20000), 0x5678u);
    EXPECT_EQ(ports.Read(0xE108, 4), 0xFFFFFFFFu);
}

TEST(GpuRegisterModel, MemoryDecodeOffLeavesOnlyTheIOPair)
{
    auto machine = Machine::FromJson(Gpu({{"memory_decode", false}}));
    machine->Memory().Write(0xF1000040, 4, 7);
    EXPECT_EQ(machine->Memory().Read(0xF1000040, 4), 0xFFFFFFFFu);
    machine->Ports().Write(0xE100, 4, 0x40);
    machine->Ports().Write(0xE104, 4, 7);
    EXPECT_EQ(machine->Ports().Read(0xE104, 4), 7u);
}

TEST(GpuRegisterModel, DescriptionsThatCannotBeUsedNameTheirField)
{
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {{{"decode", true}}, "pci[0].bars[0].params: unknown field \"decode\""},
        {{{"i2c", {{"10", nlohmann::json::object()}}}}, "pci[0].bars[0].params.i2c.10"},
        {{{"i2c", {{"0", nlohmann::json::object()}}}}, "line codes are 1 to 9"},
        {{{"i2c", {{"2", {{"chips", {{{"chip", "sensor"}, {"address", "0x98"}}}}}}}}},
         "pci[0].bars[0].params.i2c.2.chips[0].chip: unknown chip \"sensor\""},
        {{{"i2c", {{"2", {{"chips", {{{"chip", "eeprom_24cxx"}, {"address", "0xA0"}, {"size", 300}}}}}}}}},
         "EEPROM geometry"},
        {{{"i2c", {{"2", {{"faults", {{"nak", true}}}}}}}}, "unknown field \"nak\""},
    };
    for (const auto& [params, error] : cases) {
        try {
            Machine::FromJson(Gpu(params));
            ADD_FAILURE() << params.dump();
        } catch (const MachineError& refused) {
            EXPECT_THAT(refused.what(), testing::HasSubstr(error)) << params.dump();
        }
    }
}

}  // namespace

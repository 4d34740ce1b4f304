// Machine files with the board's sensors and the southbridge's SMBus: the models and chips by
// their names, and the entries they refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/ads1112_converter.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/smbus/cy28rs680_clock_chip.h"
#include "pravik/platform/sim/smbus/ics951461_clock_chip.h"
#include "pravik/platform/sim/smbus/ics9lprs47x_clock_chip.h"
#include "pravik/platform/sim/smbus/idtcv166_clock_chip.h"
#include "pravik/platform/sim/smbus/pm_index_data_ports.h"
#include "pravik/platform/sim/smbus/smbus_host.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

nlohmann::json Seed()
{
    std::ifstream file(pravik::test::SourceDir().string() +
                       "/fuzz/corpus/sim_machine/board_chips.json");
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

template <class Model>
Model* ModelAt(sim::Machine& machine, std::uint64_t port)
{
    sim::Region* region = machine.Ports().Find(port, 1);
    return region != nullptr ? dynamic_cast<Model*>(region->model.get()) : nullptr;
}

TEST(SmbusMachineFile, NamesTheSouthbridgesPortsAndTheSlavesOfItsHost)
{
    const auto machine = sim::Machine::FromJson(Seed());
    auto* pm = ModelAt<sim::PmIndexDataPorts>(*machine, 0xCD6);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->Register(0x2D), 0x0B);
    auto* host = ModelAt<sim::SmbusHost>(*machine, 0xB00);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->ChipAt<sim::Ics951461ClockChip>(0xD2), nullptr);
    EXPECT_EQ(host->ChipAt<sim::Ics951461ClockChip>(0xDA)->Register(6), 0x62);
    EXPECT_NE(host->ChipAt<sim::IdtCv166ClockChip>(0xD4), nullptr);
    EXPECT_NE(host->ChipAt<sim::Ics9lprs47xClockChip>(0xD6), nullptr);
    EXPECT_NE(host->ChipAt<sim::Cy28rs680ClockChip>(0xD8), nullptr);
    EXPECT_EQ(host->ChipAt<sim::Cy28rs680ClockChip>(0xD2), nullptr);
}

TEST(SmbusMachineFile, RefusesEntriesThatAreNoChipsOrNoNumbers)
{
    for (
        const char* text :
        {R"({"ports": [{"base": "0xB00", "size": 32, "model": "smbus_host", "params": {"chips": [5]}}]})",
         R"({"ports": [{"base": "0xB00", "size": 32, "model": "smbus_host", "params": {"speed": 5}}]})",
         R"({"ports": [{"base": "0xCD6", "size": 2, "model": "pm_index_data", "params": {"registers": {"0x2C": "x"}}}]})",
         R"({"ports": [{"base": "0xB00", "size": 32, "model": "smbus_host",
                         "params": {"chips": [{"chip": "ics951461", "address": "0xD2", "registers": {"21": 1}}]}}]})",
         R"({"ports": [{"base": "0xB00", "size": 32, "model": "smbus_host",
                         "params": {"chips": [{"chip": "ads1112", "address": "0x90", "volts": ["1"]}]}}]})"}) {
        EXPECT_THROW(sim::Machine::FromJson(nlohmann::json::parse(text)), sim::MachineError)
            << text;
    }
}

}  // namespace
}  // namespace pravik::test

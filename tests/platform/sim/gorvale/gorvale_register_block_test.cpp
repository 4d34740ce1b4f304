// The Gorvale family's simulated GPU: the ROM_INDEX/ROM_DATA pair onto the expansion ROM and the
// SMC registers it leaves to its own blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gorvale/gorvale_register_block.h"
#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::GorvaleRegisterBlock;
using pravik::sim::Machine;
using pravik::test::SimGpu;

constexpr std::uint32_t kRomIndex = 0x2A;
constexpr std::uint32_t kRomData = 0x2B;
constexpr std::uint64_t kRomAddress = 0xF8000000;

struct GorvaleRegisterBar {
    explicit GorvaleRegisterBar(const nlohmann::json& params)
        : machine(Machine::FromJson(WithRom(SimGpu::Description(params, "gorvale_registers"))))
    {
    }
    static nlohmann::json WithRom(nlohmann::json description)
    {
        description["memory"] = {
            {{"name", "rom"},
             {"base", "0xF8000000"},
             {"size", "0x100"},
             {"model", "register_file"},
             {"params", {{"bytes", {{"0", "55 AA 01 02 03 04 05 06 07 08"}}}}}}};
        return description;
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }

    std::unique_ptr<Machine> machine;
};

// The data register reads the ROM's dwords from the byte address in the index on, moving on by
// a dword after every access; writes to the ROM are dropped.
TEST(GorvaleRegisterBlock, RomDataReadsTheRomOnFromTheIndex)
{
    GorvaleRegisterBar bar(nlohmann::json{{"rom_address", "0xF8000000"}});
    bar.Write(kRomIndex, 0);
    EXPECT_EQ(bar.Read(kRomData), 0x0201AA55u);
    EXPECT_EQ(bar.Read(kRomData), 0x06050403u);
    EXPECT_EQ(bar.Read(kRomIndex), 8u);
    bar.Write(kRomIndex, 4);
    bar.Write(kRomData, 0);
    EXPECT_EQ(bar.Read(kRomData), 0x00000807u);
    EXPECT_EQ(bar.machine->Memory().Read(kRomAddress + 4, 4), 0x06050403u);
}

// The Sorlen SMC registers are plain registers here: a message is not answered.
TEST(GorvaleRegisterBlock, SorlenSmcRegistersArePlain)
{
    GorvaleRegisterBar bar(nlohmann::json::object());
    bar.Write(0x83, 0x5A);
    EXPECT_EQ(bar.Read(0x83), 0x5Au);
    EXPECT_THROW(pravik::sim::FindModel<GorvaleRegisterBlock>(*bar.machine, SimGpu::kBar)->Smc(),
                 std::logic_error);
}

}  // namespace

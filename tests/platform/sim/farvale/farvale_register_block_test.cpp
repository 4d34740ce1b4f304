// The Farvale family's simulated GPU: its memory controller's MCD selection and banked
// registers, and what stays powered while the chip is in BACO.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/farvale/farvale_register_block.h"
#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::FarvaleRegisterBlock;
using pravik::sim::Machine;
using pravik::test::SimGpu;

constexpr std::uint32_t kFarvaleRegisterBlockMcConfig = 0x800;
constexpr std::uint32_t kQuistSelect = 0x828;
constexpr std::uint32_t kEdcCounter = 0xA77;
constexpr std::uint32_t kBacoControl = 0x14E5;

struct FarvaleBar {
    explicit FarvaleBar(const nlohmann::json& params = nlohmann::json::object())
        : machine(Machine::FromJson(SimGpu::Description(params, "farvale_registers")))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    FarvaleRegisterBlock& Model()
    {
        return *pravik::sim::FindModel<FarvaleRegisterBlock>(*machine, SimGpu::kBar);
    }

    std::unique_ptr<Machine> machine;
};

// A write through either select reaches the MCDs of its mask; reads see the select's MCD.
TEST(FarvaleRegisterBlock, McdSelectsOfMcConfigAndTheQuistSelectBankTheEdcRegisters)
{
    struct Case {
        std::uint32_t select;
        std::uint32_t writeValue;  // the select while writing
        std::uint32_t readValue;   // the select while reading
        std::uint32_t mcd;         // the MCD that holds the value
    };
    const Case cases[] = {
        {kFarvaleRegisterBlockMcConfig, 0x4, 0x20, 2},
        {kFarvaleRegisterBlockMcConfig, 0xF, 0x30, 3},
        {kQuistSelect, 0x2, 0x100, 1},
        {kQuistSelect, 0x8, 0x300, 3},
    };
    for (const Case& c : cases) {
        FarvaleBar bar;
        bar.Write(c.select, c.writeValue);
        bar.Write(kEdcCounter, 0x1234);
        bar.Write(c.select, c.readValue);
        EXPECT_EQ(bar.Read(kEdcCounter), 0x1234u) << c.select << " " << c.writeValue;
        EXPECT_EQ(bar.Model().PeekMcdRegister(c.mcd, kEdcCounter), 0x1234u);
        EXPECT_EQ(bar.Model().PeekMcdRegister(0, kEdcCounter), c.writeValue == 0xF ? 0x1234u : 0u);
    }
}

// While the chip is off the bus interface answers and the rest reads 0.
TEST(FarvaleRegisterBlock, BacoKeepsThePcieAndPortPairsAndTheBusInterfacePowered)
{
    FarvaleBar bar;
    bar.Write(kBacoControl, 1u << 3);
    ASSERT_NE(bar.Read(kBacoControl) & (1u << 6), 0u);
    for (const std::uint32_t powered : {0xEu, 0x150Eu, 0x1511u}) {
        bar.Write(powered, 0xDEADBEEF);
        EXPECT_EQ(bar.Read(powered), 0xDEADBEEFu) << powered;
    }
    bar.Write(0x1844, 0xDEADBEEF);
    EXPECT_EQ(bar.Read(0x1844), 0u);
    EXPECT_EQ(bar.Read(0x2004), 0u);
}

// The control's plain bits take a start value (the mode bit would not show one: the machine
// refuses it); the start value of the request bit requests nothing.
TEST(FarvaleRegisterBlock, BacoControlKeepsAStartValueOfItsPlainBits)
{
    FarvaleBar bar(nlohmann::json::object({{"dwords", {{"0x5394", "0x18"}}}}));
    EXPECT_EQ(bar.Read(kBacoControl), 0x18u);
    bar.Write(0x1844, 0x5A);
    EXPECT_EQ(bar.Read(0x1844), 0x5Au) << "the chip stays on";
}

}  // namespace

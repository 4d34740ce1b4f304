// The Gorvale GPU's BACO model: the mode bit follows the power-off request, the power-good bits
// show while the chip is on and not asked to power off, the config-done bit once the reset
// enable is clear, registers outside the bus interface read 0 while the chip is off, and the
// engine PLL status follows its change request.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::test::SimGpu;

constexpr std::uint32_t kControl = 0x14E5;
constexpr std::uint32_t kPowerOff = 1u << 3;
constexpr std::uint32_t kResetEnable = 1u << 4;
constexpr std::uint32_t kMode = 1u << 6;
constexpr std::uint32_t kStatus = 0x1F00;

struct Bar {
    Bar()
        : machine(
              Machine::FromJson(SimGpu::Description(nlohmann::json::object(), "gorvale_registers")))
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

    std::unique_ptr<Machine> machine;
};

TEST(GorvaleBacoModel, StatusBitsFollowThePowerRequests)
{
    Bar bar;
    bar.Write(0x300, 0x1234);
    struct Step {
        std::uint32_t write;
        std::uint32_t reads;
        std::uint32_t plain;  // what 0x300 reads meanwhile
    };
    // Written status bits are dropped; the control keeps its other bits.
    for (const Step& step :
         {Step{kStatus | 0x21, 0x21 | kStatus, 0x1234},
          Step{0x21 | kPowerOff, 0x21 | kPowerOff | kMode, 0},
          Step{0x21 | kPowerOff | kResetEnable, 0x21 | kPowerOff | kResetEnable | kMode, 0},
          Step{0x21 | kResetEnable, 0x21 | kResetEnable | 0x1E00, 0x1234},
          Step{0x21, 0x21 | kStatus, 0x1234}}) {
        bar.Write(kControl, step.write);
        EXPECT_EQ(bar.Read(kControl), step.reads) << std::hex << step.write;
        EXPECT_EQ(bar.Read(0x300), step.plain) << std::hex << step.write;
    }
}

TEST(GorvaleBacoModel, TheEnginePllStatusFollowsItsChangeRequest)
{
    Bar bar;
    bar.Write(0x185, 0x10);
    EXPECT_EQ(bar.Read(0x185), 0x10u);
    bar.Write(0x181, 1u << 23);
    EXPECT_EQ(bar.Read(0x185), 0x12u);
    bar.Write(0x185, 0x0);
    EXPECT_EQ(bar.Read(0x185), 0x2u);
    bar.Write(0x181, 0);
    EXPECT_EQ(bar.Read(0x185), 0x0u);
}

}  // namespace

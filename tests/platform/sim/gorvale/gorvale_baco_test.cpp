// The Gorvale GPU's BACO model: the mode bit follows the power-off request, the power-good bits
// show while the chip is on and not asked to power off, the config-done bit once the reset
// enable is clear, registers outside the bus interface read 0 while the chip is off, and the
// engine PLL status follows its change request; the strap 0x14D7 stays powered; the port's
// link width, the first encoder's power-down handshake and the display controllers' stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::test::SimGpu;

constexpr std::uint32_t kGorvaleBacoControl = 0x14E5;
constexpr std::uint32_t kGorvaleBacoPowerOff = 1u << 3;
constexpr std::uint32_t kResetEnable = 1u << 4;
constexpr std::uint32_t kGorvaleBacoMode = 1u << 6;
constexpr std::uint32_t kGorvaleBacoStatus = 0x1F00;

struct GorvaleBacoBar {
    GorvaleBacoBar()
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
    GorvaleBacoBar bar;
    bar.Write(0x300, 0x1234);
    struct Step {
        std::uint32_t write;
        std::uint32_t reads;
        std::uint32_t plain;  // what 0x300 reads meanwhile
    };
    // Written status bits are dropped; the control keeps its other bits.
    for (const Step& step :
         {Step{kGorvaleBacoStatus | 0x21, 0x21 | kGorvaleBacoStatus, 0x1234},
          Step{0x21 | kGorvaleBacoPowerOff, 0x21 | kGorvaleBacoPowerOff | kGorvaleBacoMode, 0},
          Step{0x21 | kGorvaleBacoPowerOff | kResetEnable,
               0x21 | kGorvaleBacoPowerOff | kResetEnable | kGorvaleBacoMode, 0},
          Step{0x21 | kResetEnable, 0x21 | kResetEnable | 0x1E00, 0x1234},
          Step{0x21, 0x21 | kGorvaleBacoStatus, 0x1234}}) {
        bar.Write(kGorvaleBacoControl, step.write);
        EXPECT_EQ(bar.Read(kGorvaleBacoControl), step.reads) << std::hex << step.write;
        EXPECT_EQ(bar.Read(0x300), step.plain) << std::hex << step.write;
    }
}

TEST(GorvaleBacoModel, TheEnginePllStatusFollowsItsChangeRequest)
{
    GorvaleBacoBar bar;
    bar.Write(0x185, 0x10);
    EXPECT_EQ(bar.Read(0x185), 0x10u);
    bar.Write(0x181, 1u << 23);
    EXPECT_EQ(bar.Read(0x185), 0x12u);
    bar.Write(0x185, 0x0);
    EXPECT_EQ(bar.Read(0x185), 0x2u);
    bar.Write(0x181, 0);
    EXPECT_EQ(bar.Read(0x185), 0x0u);
}

TEST(GorvaleBacoModel, TheStrapStaysPoweredWhileTheChipIsOff)
{
    GorvaleBacoBar bar;
    bar.Write(0x14D7, 0x20);
    bar.Write(0x300, 0x1234);
    bar.Write(kGorvaleBacoControl, kGorvaleBacoPowerOff);
    EXPECT_EQ(bar.Read(0x14D7), 0x20u);
    EXPECT_EQ(bar.Read(0x300), 0u);
}

// Port register 0xA2 behind 0xE/0xF: the requested width code becomes the current one only with
// the reconfigure bit 8.
TEST(GorvaleBacoModel, TheLinkWidthFollowsARequestWithTheReconfigureBit)
{
    GorvaleBacoBar bar;
    struct Step {
        std::uint32_t write;
        std::uint32_t reads;
    };
    for (const Step& step : {Step{0x66, 0x66}, Step{0x401501, 0x401511}, Step{0x401406, 0x401406},
                             Step{0x401576, 0x401566}, Step{0x500, 0x500}}) {
        bar.Write(0xE, 0xA2);
        bar.Write(0xF, step.write);
        EXPECT_EQ(bar.Read(0xF), step.reads) << std::hex << step.write;
    }
}

TEST(GorvaleBacoModel, DisplaysStopAndTheFirstEncoderPowersDown)
{
    GorvaleBacoBar bar;
    bar.Write(0x1B9C, 0x10001);
    EXPECT_EQ(bar.Read(0x1B9C), 0x10001u) << "running";
    bar.Write(0x1B9C, 0x10300);
    EXPECT_EQ(bar.Read(0x1B9C), 0x300u) << "master enable state clear";
    EXPECT_EQ(bar.Read(0x191A) & 0xF00, 0u);
    bar.Write(0x1919, 1);
    EXPECT_EQ(bar.Read(0x191A) & 0xF00, 0x900u);
}

}  // namespace

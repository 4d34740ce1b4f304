// The GPIO VID pin block: the pin registers read the driven pins and the other levels.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/gpio_vid_pins.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kOutput = 0x7C0;
constexpr std::uint32_t kPins = 0x7D0;
constexpr std::uint32_t kOtherPins = 0x7D4;

TEST(GpioVidPins, PinRegistersReadTheDrivenPinsAndTheOtherLevels)
{
    SimGpu gpu;
    sim::GpioVidPins& pins = gpu.Model().AddBlock<sim::GpioVidPins>(
        gpu.Model(), sim::GpioVidPins::Layout{kOutput, 0xF8, {kPins, kOtherPins}});
    gpu.Write(kOutput, 0xFFFF0F9F);
    EXPECT_EQ(gpu.Read(kOutput), 0xFFFF0F9Fu);
    EXPECT_EQ(gpu.Read(kPins), 0x98u);
    EXPECT_EQ(pins.DrivenPins(), 0x98u);
    pins.SetOtherLevels(0x80000007);
    EXPECT_EQ(gpu.ReadByIoPair(kOtherPins), 0x8000009Fu);
    gpu.Write(kPins, 0);
    EXPECT_EQ(gpu.Read(kPins), 0x8000009Fu);
}

}  // namespace
}  // namespace pravik::test

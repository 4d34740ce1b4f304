// The I2C control base: its line lists and the register read built from a write and a read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "pravik/base/tool_log.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::EndsWith;

CSimI2CControl& StartWithRegisterChip()
{
    FamilyScript().i2cLines = {2, 9};
    TestGpu gpu;
    gpu.gpuParams = {{"i2c", {{"9", {{"chips", {{{"chip", "register_pointer"}, {"address", "0x98"}, {"registers", {{"0x07", "0x42"}}}}}}}}}}};
    StartWithGpu(gpu);
    return static_cast<CSimI2CControl&>(*DeviceAt().GetI2CControl());
}

TEST(I2CControl, ConstructorLogsTheListsItTook)
{
    StartWithRegisterChip();
    EXPECT_THAT(LogLines("size = "),
                ElementsAre("(Debug) (1,0)CI2CControl::CI2CControl(), pI2Clines size = 2",
                            "(Debug) (1,0)CI2CControl::CI2CControl(), pAllI2Clines size = 9",
                            "(Debug) m_vI2CLines size = 2", "(Debug) m_vAllI2CLines size = 9"));
}

TEST(I2CControl, ReadRegisterWritesThePointerThenReadsAfterARepeatedStart)
{
    CSimI2CControl& control = StartWithRegisterChip();
    ASSERT_TRUE(control.SetDDCLine(9));
    std::array<std::uint8_t, 2> value{};
    I2CResult result = 0xFF;
    EXPECT_TRUE(control.ReadRegister(0x98, 0x07, value.data(), 2, 0, &result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(value[0], 0x42);

    EXPECT_FALSE(control.ReadRegister(0x9A, 0x07, value.data(), 1, 0, &result));
    EXPECT_EQ(result, kI2CResultNak);
    EXPECT_THAT(pravik::test::TraceLines("i2c "),
                ElementsAre(EndsWith("line=9 S 98+ 07+ Sr 99+ r:42 r:00 P"), EndsWith("line=9 S 9A- P")));
}

}  // namespace

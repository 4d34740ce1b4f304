// The memory-controller exports on a simulated Jostra board reach the family's control.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/frame/pravik.h"
#include "tests/families/sorlen/sorlen_mc_fixture.h"

namespace pravik::test {
namespace {

TEST(SorlenMcExports, RegistersConfigurationAndHelpThroughTheExports)
{
    // The seeds by dword index are 2520 (0x9D8) for the RAM geometry and 2049 (0x801) for two
    // channels. The exports work in byte offsets, so MC_ARB_RAMCFG is 0x9D8 * 4 = 0x2760.
    const DeviceHandle handle = StartSorlenMc({{"2520", 0x59}, {"2049", 0x1000}});
    ASSERT_NE(handle, 0u);
    std::uint32_t offset = 0;
    ASSERT_EQ(PRAVIK_MC_RegNameToOff(handle, "MC_ARB_RAMCFG", &offset), PRAVIK_RESULT_OK);
    EXPECT_EQ(offset, 0x2760u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, offset, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x59u);
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 3, &value), PRAVIK_RESULT_OK);
    // Codes 1 + 3 + 1, plus 1 for two channels and 2 for the 32-bit width, make 1 << 8 MB.
    EXPECT_EQ(value, 256u);
    char channels[17] = {};
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, channels), PRAVIK_RESULT_OK);
    // Two channels of two characters; which channels they are is left open.
    EXPECT_EQ(std::string(channels).size(), 4u);
    testing::internal::CaptureStdout();
    ASSERT_EQ(PRAVIK_MC_Help(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_TRUE(
        testing::internal::GetCapturedStdout().starts_with("MC Functions\n \n<options>:\n"));
}

}  // namespace
}  // namespace pravik::test

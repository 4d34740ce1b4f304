// The Tezlin graphics engine's soft reset and status items, and the system-DMA microcode load,
// through the exports over the sim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_sdma_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/reset_status_items.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGraphicsEngine = 1;

TEST(TezlinReset, MasksPulseTheirBitsAndKeep0x2418)
{
    const DeviceHandle handle = StartTezlinWithRegisters({{"0x2418", "0x5678"}});
    ASSERT_NE(handle, 0u);
    const ResetPulse pulses[] = {
        {0xFFFFFFFF, 0xF0001},  // every branch but RLC
        {0x4, 0x4},             // RLC alone
        {0x30002, 0x30000},     // bits outside the six dropped
        {0, 0},                 // nothing named: released all the same
    };
    ExpectResetPulses(handle, pulses, 0x5678);
}

TEST(TezlinReset, BranchesAndStatusItems)
{
    const DeviceHandle handle = StartTezlinWithRegisters(
        {{"0x2004", "0x0000000F"}, {"0x2002", "0x40000000"}, {"0x200F", "0x80000000"}});
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_RESET_NAME_SIZE] = {};
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 5, name),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "CPG");
    EXPECT_NE(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 6, name),
              PRAVIK_RESULT_OK);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, kGraphicsEngine, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 95u);
    const ResetStatusItem items[] = {
        {0, "ME0PIPE0_CMDFIFO_AVAIL", 15},
        {50, "CPG_BUSY", 1},
        {51, "DB_CLEAN (SE0)", 0},
        {94, "CB_BUSY (SE3)", 1},
    };
    ExpectResetStatusItems(handle, items);
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_RESET_GetStatus(handle, kGraphicsEngine, 40, name, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
}

TEST(TezlinSdma, BothEnginesTakeTheImageUnlisted)
{
    const DeviceHandle handle =
        StartTezlinWithRegisters({{"0x3412", "0x00A00000"}, {"0x3612", "0x00000301"}});
    ASSERT_NE(handle, 0u);
    char version[PRAVIK_SDMA_VERSION_SIZE];
    std::fill(std::begin(version), std::end(version), 'x');
    testing::internal::CaptureStdout();
    ASSERT_EQ(PRAVIK_LoadSDMAUcode(handle, version), PRAVIK_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(version, "#69");

    const std::vector<std::uint32_t> image(CTezlinSDMAControl::kImage.words.begin(),
                                           CTezlinSDMAControl::kImage.words.end());
    ASSERT_EQ(image.size(), 1050u);
    EXPECT_EQ(RegisterWrites(0x3401), image);
    EXPECT_EQ(RegisterWrites(0x3601), image);
    EXPECT_EQ(RegisterWrites(0x3412), (std::vector<std::uint32_t>{0x00A00001, 0x00A00000}));
    EXPECT_EQ(RegisterWrites(0x3612), (std::vector<std::uint32_t>{0x00000301, 0x00000300}));
    EXPECT_EQ(RegisterWrites(0x3400), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(RegisterWrites(0x3600), (std::vector<std::uint32_t>{0, 0}));
}

// The version text goes into a buffer of a stated size: one too small fails before a word is
// written.
TEST(TezlinSdma, AVersionBufferTooSmallLoadsNothing)
{
    ASSERT_NE(StartTezlinWithRegisters({}), 0u);
    CSDMAControl* sdma = TezlinBoard::Device().GetSDMAControl();
    ASSERT_NE(sdma, nullptr);
    char version[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(sdma->LoadUcode(version, 3));
    EXPECT_EQ(version[0], 'x');
    EXPECT_TRUE(RegisterWrites(0x3401).empty());
    EXPECT_EQ(
        LogLines("CTezlinSDMAControl::LoadUcode() - the version text does not fit in 3 bytes.")
            .size(),
        1u);
    EXPECT_TRUE(sdma->LoadUcode(version, sizeof version));
    EXPECT_STREQ(version, "#69");
}

}  // namespace
}  // namespace pravik::test

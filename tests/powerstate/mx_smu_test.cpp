// The Mx SMU on the simulated Tezlin APU: byte copies into SMU RAM (big-endian dwords behind
// 0x80/0x81), the mailbox answers, the firmware header and the thermal controller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/mx/mx_smu.h"
#include "tests/powerstate/mx_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;
using Bytes = std::vector<std::uint8_t>;

class MxSmu : public MxBackEnd {
protected:
    void SetUp() override { ASSERT_EQ(StartMx(), 1u); }
};

// Bytes go into the dwords most significant first; the bytes around a copy stay as they were.
TEST_F(MxSmu, CopiesMergeIntoTheDwordsTheyTouch)
{
    const struct {
        std::uint32_t address;
        Bytes bytes;
        std::uint32_t first;
        std::uint32_t second;
    } cases[] = {{0x1001, {0x11, 0x22, 0x33}, 0xAA112233, 0xAABBCCDD},
                 {0x1000, {0x11, 0x22}, 0x1122CCDD, 0xAABBCCDD},
                 {0x1002, {1, 2, 3, 4, 5, 6}, 0xAABB0102, 0x03040506},
                 {0x1003, {0x11, 0x22}, 0xAABBCC11, 0x22BBCCDD},
                 {0x1000, {1, 2, 3, 4, 5}, 0x01020304, 0x05BBCCDD}};
    for (const auto& c : cases) {
        Smu().Write(0x1000, 0xAABBCCDD);
        Smu().Write(0x1004, 0xAABBCCDD);
        EXPECT_EQ(ZylMx_CopyBytesToSmc(hwMgr, c.address, c.bytes.data(),
                                       static_cast<std::uint32_t>(c.bytes.size()), 0x40000),
                  1u);
        EXPECT_EQ(Smu().Read(0x1000), c.first) << std::hex << c.address;
        EXPECT_EQ(Smu().Read(0x1004), c.second) << std::hex << c.address;
    }
}

// A copy whose end reaches the limit is refused before anything is written, as is an address
// that is not a dword's.
TEST_F(MxSmu, CopiesAndAddressesOutsideTheRamAreRefused)
{
    const Bytes bytes = {1, 2, 3, 4};
    Smu().Write(0x3FFFC, 0xAABBCCDD);
    EXPECT_EQ(ZylMx_CopyBytesToSmc(hwMgr, 0x3FFFC, bytes.data(), 4, 0x40000), 2u);
    EXPECT_EQ(ZylMx_CopyBytesToSmc(hwMgr, 0x3FFFB, bytes.data(), 4, 0x40000), 1u);
    EXPECT_EQ(Smu().Read(0x3FFFC), 0x020304DDu);
    EXPECT_THAT(LogLines("SMC address is beyond the SMC RAM area."), SizeIs(1));
    EXPECT_EQ(ZylMx_SetSmcSramAddress(hwMgr, 0x1002, 0x40000), 2u);
    EXPECT_THAT(LogLines("SMC address must be 4 byte aligned."), SizeIs(1));
}

// The answer decides: 0xFE and 0xFF are reported and answer 2, any other answers 1; the message
// code goes into bits 15:0 of 0x94 and the argument into 0xA4 first.
TEST_F(MxSmu, TheAnswerOfTheSmuIsTheResult)
{
    const struct {
        std::uint32_t response;
        WM_Result result;
        const char* report;
    } cases[] = {{1, 1, nullptr},
                 {2, 1, nullptr},
                 {0xFE, 2, "Unknown message!"},
                 {0xFF, 2, "SMC failed to handle the message!"}};
    SetRegister(0x94, 0xABCD0000);
    for (const auto& c : cases) {
        sim::Mailbox::Script script;
        script.response = c.response;
        SmuBox().SetScript(293, script);
        EXPECT_EQ(ZylMx_SendMessageWithArgument(hwMgr, 293, c.response), c.result) << c.response;
        EXPECT_EQ(ArgumentOf(293), c.response);
        if (c.report != nullptr) {
            EXPECT_THAT(LogLines(c.report), SizeIs(1)) << c.response;
        }
    }
    EXPECT_EQ(Register(0x94), 0xABCD0125u);
}

// The enable mask is the one the SMU latched for message 354; a failed latch gives no mask.
TEST_F(MxSmu, TheEnableMaskIsLatchedByTheSmu)
{
    std::uint32_t mask = 0;
    Smu().Write(0x80000068, 0x5A);
    ASSERT_EQ(ZylMx_GetSclkDpmEnableMask(hwMgr, &mask), 1u);
    EXPECT_EQ(mask, 0u);
    ASSERT_EQ(ZylMx_SendMessageWithArgument(hwMgr, 325, 0x1C), 1u);
    ASSERT_EQ(ZylMx_GetSclkDpmEnableMask(hwMgr, &mask), 1u);
    EXPECT_EQ(mask, 0x1Cu);
    // Forcing the highest takes bit 4, the lowest bit 2; the level shows in 0xC0200014.
    ASSERT_EQ(ZylMx_ForceDPMHighest(hwMgr), 1u);
    EXPECT_EQ(ArgumentOf(260), 4u);
    ASSERT_EQ(ZylMx_ForceDPMLowest(hwMgr), 1u);
    EXPECT_EQ(ArgumentOf(260), 2u);
    EXPECT_EQ(Smu().Read(0xC0200014), 2u << 4);
    sim::Mailbox::Script failed;
    failed.response = 0xFF;
    SmuBox().SetScript(354, failed);
    mask = 9;
    EXPECT_EQ(ZylMx_ForceDPMHighest(hwMgr), 2u);
    EXPECT_THAT(LogLines("Get enable mask return error"), SizeIs(1));
}

// The activity is the soft register at 24 in 1/256 steps, rounded, held at 100.
TEST_F(MxSmu, TheActivityIsTheSoftRegister)
{
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    const struct {
        std::uint32_t value;
        std::uint32_t percent;
    } cases[] = {{0, 0}, {128, 1}, {50 * 256, 50}, {101 * 256, 100}};
    for (const auto& c : cases) {
        Smu().Write(kSoftRegisters + 24, c.value);
        std::uint32_t percent = 0;
        ASSERT_EQ(hwMgr->functions.getCurrentActivityPercent(hwMgr, &percent), 1u);
        EXPECT_EQ(percent, c.percent) << c.value;
    }
    EXPECT_THAT(LogLines("activityPercent exceeds 100!"), SizeIs(1));
}

// The range is clamped to 0 and 206000 before it goes into 0xC2100028 (degrees + 49): a warm
// maximum never wraps into a cold threshold; a reversed range answers 7.
TEST_F(MxSmu, TheThermalRangeIsHeldToItsFields)
{
    const struct {
        WM_TemperatureRange range;
        WM_Result result;
        std::uint32_t control;
    } cases[] = {
        {{-5000, 300000}, 1, 0x31FF}, {{40000, 90000}, 1, 0x598B}, {{90000, 40000}, 7, 0x598B}};
    for (const auto& c : cases) {
        WM_TemperatureRange range = c.range;
        EXPECT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->setTemperatureRangeTable, &range, nullptr),
                  c.result);
        EXPECT_EQ(Smu().Read(0xC2100028) & 0xFFFF, c.control) << c.range.maxTemperature;
    }
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(1));
}

// Bits 10:3 of 0x3F810 less 49 degrees.
TEST_F(MxSmu, TheTemperatureIsTheSmuReading)
{
    std::uint32_t temperature = 1;
    Smu().Write(0x3F810, 0x188);
    ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
    EXPECT_EQ(temperature, 0u);
    Smu().Write(0x3F810, (49u + 70) << 3);
    ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
    EXPECT_EQ(temperature, 70000u);
}

// The five loadtrim words go big-endian to 768 on in the order c, d, a, b, e.
TEST_F(MxSmu, TheLoadtrimWordsGoToTheDpmTable)
{
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    const std::uint32_t words[5] = {0x0A0A0A0A, 0x0B0B0B0B, 0x0C0C0C0C, 0x0D0D0D0D, 0x01020304};
    ASSERT_EQ(hwMgr->functions.setCacInfo(hwMgr, words, 5), 1u);
    EXPECT_EQ(SmuBytes(kDpmTable + 768, 20),
              Bytes({0xA, 0xA, 0xA, 0xA, 0xB, 0xB, 0xB, 0xB, 0xC, 0xC,
                     0xC, 0xC, 0xD, 0xD, 0xD, 0xD, 1,   2,   3,   4}));
    EXPECT_EQ(hwMgr->functions.setCacInfo(hwMgr, words, 4), 7u);
}

}  // namespace
}  // namespace pravik::test

// The Calvik SMU messages: the mailbox 0x8B/0x8C with its answers, the argument register
// 0xE0003040 written before the message, and the thermal throttling limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "pravik/powerstate/calvik/calvik_smu.h"
#include "tests/powerstate/calvik_smu_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

constexpr std::uint32_t kArgument = 0xE0003040;

using CalvikSmu = CalvikSmuBoard;

// 1 and any answer but 0xFE and 0xFF answer 1; those two are reported and answer 2. The whole
// code goes into 0x8B.
TEST_F(CalvikSmu, TheAnswerOfTheSmuIsTheResult)
{
    const struct {
        std::uint32_t response;
        WM_Result result;
        const char* report;
    } cases[] = {{1, 1, nullptr},
                 {3, 1, nullptr},
                 {0x1FE, 1, nullptr},
                 {0xFE, 2, "Unknown message!"},
                 {0xFF, 2, "SMC failed to handle the message!"}};
    for (const auto& c : cases) {
        sim::Mailbox::Script script;
        script.response = c.response;
        SmuBox().SetScript(293, script);
        EXPECT_EQ(ZylCalvik_SendMessage(hwMgr, 293), c.result) << c.response;
        if (c.report != nullptr) {
            EXPECT_THAT(LogLines(c.report), SizeIs(1)) << c.response;
        }
    }
    EXPECT_EQ(NewMessages(), Values(5, 293));
    EXPECT_EQ(Register(0x8B), 293u);
}

// The argument is in 0xE0003040 when the SMU takes the message; DPM on is 1 whatever the
// request.
TEST_F(CalvikSmu, MessagesWithAnArgumentWriteItFirst)
{
    std::uint32_t seen = 0;
    for (const std::uint32_t message : {258u, 260u, 274u}) {
        SmuBox().SetEffect(message, [&seen](const sim::Mailbox::Message&) {
            seen = SmuRegisters().Read(kArgument);
        });
    }
    const struct {
        WM_Result (*send)(ZYM_HwMgr*, std::uint32_t);
        std::uint32_t value;
        std::uint32_t message;
        std::uint32_t argument;
    } cases[] = {{ZylCalvik_EnableDPM, 5, 258, 1},
                 {ZylCalvik_EnableDPM, 0, 258, 0},
                 {ZylCalvik_ForceLevel, 3, 260, 3},
                 {ZylCalvik_SetDPMForcedLevel, 0x10, 274, 0x10}};
    for (const auto& c : cases) {
        SmuRegisters().Write(kArgument, 0xDEAD);
        Forget();
        EXPECT_EQ(c.send(hwMgr, c.value), 1u) << c.message;
        EXPECT_EQ(NewMessages(), Values({c.message}));
        EXPECT_EQ(seen, c.argument) << c.message;
    }
}

// Limit 90 and hysteresis 5: (90 - 5 + 49) * 8 in bits 15:0, (90 + 49) * 8 in bits 31:16;
// throttling on in 0x1F108 with its bits 7:1 cleared and the rest kept.
TEST_F(CalvikSmu, TheThrottlingLimitsAreEighthsOfADegree)
{
    SmuRegisters().Write(0x1F108, 0xABCD00FE);
    ZylCalvik_SMU_ProgramThermalThrottling(hwMgr, 90, 5);
    EXPECT_EQ(SmuRegisters().Read(0x1F10C), 0x04580430u);
    EXPECT_EQ(SmuRegisters().Read(0x1F108), 0xABCD0001u);
    EXPECT_TRUE(NewMessages().empty());
}

// With those limits the SMU throttles from 90 degrees until the die falls below 85, and not at
// all once 0x1F108 bit 0 is clear.
TEST_F(CalvikSmu, TheSmuThrottlesBetweenItsLimits)
{
    ZylCalvik_SMU_ProgramThermalThrottling(hwMgr, 90, 5);
    const std::pair<double, bool> steps[] = {{89.875, false}, {90, true},  {85, true},
                                             {84.875, false}, {89, false}, {92, true}};
    for (const auto& [celsius, throttling] : steps) {
        Thermal().SetTemperature(celsius);
        EXPECT_EQ(Thermal().Throttling(), throttling) << celsius;
    }
    SmuRegisters().Write(0x1F108, 0);
    Thermal().SetTemperature(95);
    EXPECT_FALSE(Thermal().Throttling());
}

// The cac slot takes the five loadtrim words a-e into their SMU registers; fewer than five
// write nothing.
TEST_F(CalvikSmu, TheLoadtrimWordsGoToTheirSmuRegisters)
{
    const std::uint32_t words[] = {0xA, 0xB, 0xC, 0xD, 0xE};
    EXPECT_EQ(hwMgr->functions.setCacInfo(hwMgr, words, 4), WM_Result_BadInput);
    EXPECT_EQ(SmuRegisters().Read(0x1FEB0), 0u);
    ASSERT_EQ(hwMgr->functions.setCacInfo(hwMgr, words, 5), 1u);
    const std::pair<std::uint32_t, std::uint32_t> expected[] = {
        {0x1FEB0, 0xA}, {0x1FEAC, 0xB}, {0x1FEA8, 0xC}, {0x1FEA4, 0xD}, {0x1FEB4, 0xE}};
    for (const auto& [address, value] : expected) {
        EXPECT_EQ(SmuRegisters().Read(address), value) << std::hex << address;
    }
    EXPECT_TRUE(NewMessages().empty());
}

// restoreABM: the backlight module's restore only without 2:21 (which the defaults set), then
// message 285 when the display's voltage drop in power gating is on.
struct BacklightCase {
    std::uint32_t voltageDrop;
    bool noRestoreCap;
    Values messages;
};

class CalvikBacklight : public CalvikSmuBoard, public testing::WithParamInterface<BacklightCase> {
protected:
    void SetUp() override
    {
        StartSmu(nlohmann::json::object(), CalvikBoardTable(),
                 {{"WM_VoltageDropInDCEPowerGating", GetParam().voltageDrop}});
    }
};

TEST_P(CalvikBacklight, TheRestoreTellsTheSmuOfTheVoltageDrop)
{
    ASSERT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 21)));
    if (!GetParam().noRestoreCap) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 21));
    }
    EXPECT_EQ(hwMgr->functions.restoreABM(hwMgr), 1u);
    EXPECT_EQ(NewMessages(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalvikBacklight,
                         testing::Values(BacklightCase{0, true, {}}, BacklightCase{1, true, {285}},
                                         BacklightCase{1, false, {285}},
                                         BacklightCase{0, false, {}}));

}  // namespace

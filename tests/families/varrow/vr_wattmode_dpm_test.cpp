// The Varrow Wattmode control's DPM through the DPM and Wattmode exports on a simulated Varrow
// board whose SMC firmware keeps the domains' state in SMC space and answers the DPM messages
// (the sim's mailbox changes that state): enables, forcing from the lowest active level,
// activation masks, the voltage levels of domain 2, the level texts and the status report, and
// the answers of a stopped SMC.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_dpm.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "tests/families/varrow/vr_smc_board.h"
#include "tests/families/varrow/vr_wattmode_parts.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Sent = SmcMessages;

constexpr std::uint32_t kEnables = 0x3F818;

// SCLK on with a forced level, PCIe on; SCLK levels 2-5 active, level 3 current; two MCLK,
// PCIe and QVX levels, one QVN level, three voltage levels (1.0, 1.3, 1.4 V).
nlohmann::json DpmState()
{
    return {{"0x3F818", "0x00040081"}, {"0x3F10C", "0x06020202"},
            {"0x3F110", "0x01000000"}, {"0x3F080", 3},
            {"0x3FD70", "0x3C030003"}, {"0x3FD74", "0x01000001"},
            {"0xC0200014", "0x30100"}, {"0xE0003028", "0x8"},
            {"0x3F134", 30000},        {"0x3F16C", 40000},
            {"0x3F1A4", 50000},        {"0x3F1DC", 60000},
            {"0x3F214", 70000},        {"0x3F24C", 80000},
            {"0x3F340", 15000},        {"0x3F388", 125000},
            {"0x3F4E0", "0x01000000"}, {"0x3F4F0", "0x03000000"},
            {"0x3F594", 27000},        {"0x3F598", 36050},
            {"0x3F614", 30000},        {"0x3F08C", "0x0FA00000"},
            {"0x3F094", "0x14500000"}, {"0x3F09C", "0x15E00000"},
            {"0x3FD64", "0x12345678"}};
}

DeviceHandle StartWithDpmState()
{
    return StartRunningVarrow(DpmState());
}

Sent MessagesSent()
{
    return MailboxMessages();
}

std::uint32_t DpmStatus(DeviceHandle handle, std::uint32_t domain, std::uint32_t controlId)
{
    std::uint32_t status = 0xFFFF;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x82 + domain, controlId, &status),
              PRAVIK_RESULT_OK);
    return status;
}

TEST(VRWattmodeDpm, TheReportListsEveryDomainButTheVoltagesWithItsLevels)
{
    const DeviceHandle handle = StartWithDpmState();
    ASSERT_NE(handle, 0u);
    char report[2048] = {};
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(report),
              "    SCLK DPM : ON\n"
              "        Level 0 : 300.00 MHz ( Inactive )\n"
              "        Level 1 : 400.00 MHz ( Inactive )\n"
              "        Level 2 : 500.00 MHz ( Active )\n"
              "        Level 3 : 600.00 MHz ( Active, Current )\n"
              "        Level 4 : 700.00 MHz ( Active )\n"
              "        Level 5 : 800.00 MHz ( Active )\n"
              "\n"
              "    MCLK DPM : OFF\n"
              "        Level 0 : 150.00 MHz ( Active )\n"
              "        Level 1 : 1250.00 MHz ( Active, Current )\n"
              "\n"
              "    PCIE Link DPM : ON\n"
              "        Level 0 : 1 ( Active )\n"
              "        Level 1 : 3 ( Active, Current )\n"
              "\n"
              "    QVX DPM : OFF\n"
              "        Level 0 : 270.00 | 360.50 MHz ( Active, Current )\n"
              "        Level 1 : 0.00 | 0.00 MHz ( Inactive )\n"
              "\n"
              "    QVN DPM : OFF\n"
              "        Level 0 : 300.00 MHz ( Active, Current )\n"
              "\n"
              "    ACP DPM : OFF\n"
              "\n"
              "    SAMU DPM : OFF\n"
              "\n");
    char shortReport[8] = {};
    EXPECT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, shortReport, sizeof shortReport),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(shortReport, "    SCL");
}

TEST(VRWattmodeDpm, AStoppedSmcRefusesEverythingWithItsDebugLines)
{
    const DeviceHandle handle = StartWithDpmState();
    ASSERT_NE(handle, 0u);
    SetSmcProgramCounter(0x20100);
    CVarrowWattmodeControl& control = VarrowWattmodeControl();
    EXPECT_FALSE(control.IsDPMEnabled(0));
    EXPECT_EQ(control.GetMaxNumDPMStates(0), 0u);
    EXPECT_EQ(control.GetCurrentDPMState(0), 0u);
    EXPECT_EQ(control.IsForcedDPMState(0), 1u);
    EXPECT_EQ(control.UnForceDPMState(0), 1u);
    EXPECT_EQ(control.GetDPMStatus(0), 1u);
    EXPECT_FALSE(control.EnableDPM(0, true));
    EXPECT_EQ(control.ForceDPMState(0, 0), 1u);
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::ForceDPMState() : state is out of range.").size(),
              1u);
    for (const char* operation : {"IsDPMEnabled", "GetMaxNumDPMStates", "GetCurrentDPMState",
                                  "IsForcedDPMState", "UnForceDPMState", "EnableDPM"}) {
        EXPECT_FALSE(LogLines(std::string("(Debug) CVarrowWattmodeControl::") + operation +
                              "() : SMC not active")
                         .empty())
            << operation;
    }
    char report[512] = {};
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(report),
              "    SCLK DPM : OFF\n\n    MCLK DPM : OFF\n\n    PCIE Link DPM : OFF\n\n"
              "    QVX DPM : OFF\n\n    QVN DPM : OFF\n\n    ACP DPM : OFF\n\n"
              "    SAMU DPM : OFF\n\n");
    EXPECT_TRUE(MessagesSent().empty());
}

struct ForceCase {
    const char* name;
    std::uint32_t domain;
    std::uint32_t level;
    std::uint32_t result;
    Sent sent;
};

class VRWattmodeForce : public testing::TestWithParam<ForceCase> {};

TEST_P(VRWattmodeForce, TheLevelCountsFromTheLowestActiveOne)
{
    const ForceCase& test = GetParam();
    ASSERT_NE(StartWithDpmState(), 0u);
    EXPECT_EQ(VarrowWattmodeControl().ForceDPMState(test.domain, test.level), test.result);
    EXPECT_EQ(MessagesSent(), test.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, VRWattmodeForce,
                         testing::Values(ForceCase{"LowestActiveSclk", 0, 0, 0, {{0x104, 2}}},
                                         ForceCase{"HighestActiveSclk", 0, 3, 0, {{0x104, 5}}},
                                         ForceCase{"PastTheHighestActive", 0, 4, 1, {}},
                                         ForceCase{"PastTheCount", 0, 6, 1, {}},
                                         ForceCase{"Mclk", 1, 1, 0, {{0x131, 1}}},
                                         ForceCase{"Pcie", 3, 0, 0, {{0x147, 0}}},
                                         ForceCase{"QvxHasNoForceMessage", 4, 0, 2, {}},
                                         ForceCase{"VoltagesHaveNoForceMessage", 2, 2, 2, {}}),
                         [](const testing::TestParamInfo<ForceCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(VRWattmodeDpm, ForcingAndReleasingThroughTheExportsMoveTheFirmwaresState)
{
    const DeviceHandle handle = StartWithDpmState();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x83, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(DpmStatus(handle, 1, 9), 1u) << "MCLK is forced";
    EXPECT_EQ(DpmStatus(handle, 1, 1), 0u) << "at level 0";
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x83), PRAVIK_RESULT_OK);
    EXPECT_EQ(DpmStatus(handle, 1, 9), 0u);
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x86), PRAVIK_RESULT_FAILED) << "QVX";
    EXPECT_EQ(MessagesSent(), (Sent{{0x131, 0}, {0x132, 0}}));
}

TEST(VRWattmodeDpm, DisablingAForcedDomainReleasesItFirst)
{
    const DeviceHandle handle = StartWithDpmState();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x80, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(MessagesSent(), (Sent{{0x41, 0}, {0x14F, 0}}));
    EXPECT_EQ(PeekSmc(kEnables), 0x81u & ~1u);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x83, 0, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(DpmStatus(handle, 1, 0), 2u) << "MCLK enabled";
    EXPECT_EQ(DpmStatus(handle, 1, 8), 1u) << "and running";
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x89, 0, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PeekSmc(kEnables) >> 6 & 1u, 1u) << "SAMU enabled by 0x156";
    EXPECT_EQ(DpmStatus(handle, 7, 8), 0u) << "only domains 0, 1 and 3 report running";
}

TEST(VRWattmodeDpm, MasksChangeOneLevelAndTheVideoDomainsCanOnlyActivate)
{
    ASSERT_NE(StartWithDpmState(), 0u);
    CVarrowWattmodeControl& control = VarrowWattmodeControl();
    EXPECT_TRUE(control.SetDpmStateActive(0, 1, true));
    EXPECT_TRUE(control.IsDpmStateActive(0, 1));
    EXPECT_TRUE(control.SetDpmStateActive(0, 5, false));
    EXPECT_TRUE(control.SetDpmStateActive(3, 1, false));
    EXPECT_TRUE(control.SetDpmStateActive(0, 2, true)) << "already active: no message";
    EXPECT_FALSE(control.SetDpmStateActive(4, 0, false));
    EXPECT_TRUE(control.SetDpmStateActive(4, 1, true));
    EXPECT_FALSE(control.SetDpmStateActive(0, 6, true)) << "past the count";
    EXPECT_EQ(
        LogLines("CVarrowWattmodeControl::SetDpmStateActive() : state is out of range.").size(),
        1u);
    EXPECT_EQ(MessagesSent(), (Sent{{0x145, 0x3E}, {0x145, 0x1E}, {0x167, 0x01}, {0x12D, 0x02}}));
    EXPECT_EQ(PeekSmc(0x3FD74), 0x02000001u);
}

TEST(VRWattmodeDpm, TheVoltageDomainHasLevelsButNoDpmSwitch)
{
    const DeviceHandle handle = StartWithDpmState();
    ASSERT_NE(handle, 0u);
    CVarrowWattmodeControl& control = VarrowWattmodeControl();
    VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>().Svi2().SetVids(40, 7);
    EXPECT_FALSE(control.IsDPMEnabled(2));
    EXPECT_FALSE(control.EnableDPM(2, true));
    EXPECT_FALSE(control.IsDPMDomainSupported(2));
    EXPECT_TRUE(control.IsDPMDomainSupported(7));
    EXPECT_FALSE(control.IsDPMDomainSupported(8));
    EXPECT_EQ(control.GetMaxNumDPMStates(2), 3u);
    EXPECT_TRUE(control.IsDpmStateActive(2, 2));
    EXPECT_FALSE(control.IsDpmStateActive(2, 3));
    EXPECT_TRUE(control.SetDpmStateActive(2, 0, false));
    EXPECT_EQ(DpmStatus(handle, 2, 1), 1u) << "VID 40 is 1.3 V, level 1";
    char text[16] = {};
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x84, 5, 1, text, sizeof text),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "1.300");
    EXPECT_TRUE(MessagesSent().empty());

    VarrowSmc().Space().Plain().Write(0x3F080, 0xFFFFFFFF);
    EXPECT_EQ(control.GetMaxNumDPMStates(2), CVarrowWattmodeControl::kMostVoltageLevels)
        << "the records end where the SCLK levels begin";
}

TEST(VRWattmodeDpm, DescriptionsNeedABufferAndALevelBelowTheCount)
{
    ASSERT_NE(StartWithDpmState(), 0u);
    CVarrowWattmodeControl& control = VarrowWattmodeControl();
    char text[8] = {'x', 'x'};
    EXPECT_FALSE(control.GetDPMStateDescription(0, 0, nullptr, 8));
    EXPECT_FALSE(control.GetDPMStateDescription(0, 0, text, 0));
    EXPECT_EQ(text[0], 'x');
    EXPECT_FALSE(control.GetDPMStateDescription(0, 6, text, sizeof text));
    EXPECT_EQ(text[0], '\0');
    EXPECT_TRUE(control.GetDPMStateDescription(4, 0, text, sizeof text));
    EXPECT_STREQ(text, "270.00 ") << "cut to the buffer";
}

TEST(VRWattmodeDpm, TheStatusWordIsPassedOnAsBits31To8)
{
    const DeviceHandle handle = StartWithDpmState();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(DpmStatus(handle, 0, 10), 0x123456u);
    std::uint32_t value = 7;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x86, 10, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(DpmStatus(handle, 0, 8), 1u);
    EXPECT_EQ(DpmStatus(handle, 0, 7), 1u);
    EXPECT_EQ(DpmStatus(handle, 0, 4), 6u);
}

}  // namespace
}  // namespace pravik::test

// The Ulmar power-state control on simulated Dulmo, Fasko and Lorvik boards: DPM states forced
// through the state-control registers against the DPM's state model, the RLC load, the mode in
// the scratch register, the mode change without a back end, and the DPM status report.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/ravo/ulmar_wattmode_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Drives DPM through the control and the exports and reads the outcome back from the simulated
// registers. Forcing is a sequence: LOW is allowed and waited for first, then the wanted state;
// the board's dpm_states block makes the current state follow, and without it the wait times out.
// The force, unforce, is-forced and status calls return 0 for done or yes, 1 for failed or no, and
// 2 for a domain other than 0. The report tests use a second board with hand-coded registers and
// compare the text it produces.
constexpr std::uint32_t kStateEnable = 1u << 10;
// The state registers run downwards while state numbers run upwards (LOW 0, MED 1, HIGH 2), so the
// register of a state is kLow - state: for HIGH, 450 - 2 = 448.
constexpr std::uint32_t kHigh = 448;
constexpr std::uint32_t kMed = 449;
constexpr std::uint32_t kLow = 450;
constexpr std::uint32_t kAll = 0xFFFFFFFF;

// DPM on, every state allowed, the DPM's current state following them; the RLC runs.
RavoBoard UlmarWattmodeDpmBoard(std::uint16_t deviceId = kDulmoId)
{
    RavoBoard board(deviceId);
    // This state model moves the DPM to a state that the enable bits allow. A test that needs a
    // DPM that never arrives replaces the block with an empty object.
    board.block = {{"dpm_states", true}};
    board.registers = {{"390", "0x1"},
                       {"448", std::to_string(kStateEnable)},
                       {"449", std::to_string(kStateEnable)},
                       {"450", std::to_string(kStateEnable)},
                       {"4032", "0x1"}};
    return board;
}

CUlmarWattmodeControl& UlmarWattmode()
{
    // A control of another class makes this reference cast throw std::bad_cast, which fails the
    // test.
    return dynamic_cast<CUlmarWattmodeControl&>(*RavoBoard::Device().GetWattmodeControl());
}

std::uint32_t Enabled(std::uint32_t reg)
{
    // The result is the masked bit, not 0 or 1, so callers compare it with kStateEnable or with 0.
    return RavoBoard::Registers().PeekIndex(reg) & kStateEnable;
}

TEST(UlmarWattmode, ForcingMedGoesThroughLowAndLeavesOnlyMedAllowed)
{
    const DeviceHandle handle = UlmarWattmodeDpmBoard().Start();
    ASSERT_NE(handle, 0u);
    // The export is given 0x80 where the control's own methods are given domain 0; the checks
    // below read the effect back as domain 0.
    ASSERT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(484), (std::vector<std::uint32_t>{kAll}));
    EXPECT_EQ(RegisterWrites(485), (std::vector<std::uint32_t>{kAll}));
    EXPECT_EQ(Enabled(kMed), kStateEnable);
    EXPECT_EQ(Enabled(kLow), 0u);
    EXPECT_EQ(Enabled(kHigh), 0u);
    EXPECT_EQ(UlmarWattmode().GetCurrentDPMState(0), 1u);
    // Zero is the yes answer here; 1 after the release below means that no single state is forced.
    EXPECT_EQ(UlmarWattmode().IsForcedDPMState(0), 0u) << "one state forced";

    ASSERT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x80), PRAVIK_RESULT_OK);
    // The three values are either 0 or the same bit, so their AND is non-zero only when HIGH, MED
    // and LOW are all allowed again.
    EXPECT_NE(Enabled(kHigh) & Enabled(kMed) & Enabled(kLow), 0u);
    EXPECT_EQ(UlmarWattmode().IsForcedDPMState(0), 1u);
    EXPECT_EQ(UlmarWattmode().GetCurrentDPMState(0), 0u);
}

TEST(UlmarWattmode, EachStateIsForcedAndReached)
{
    ASSERT_NE(UlmarWattmodeDpmBoard().Start(), 0u);
    // The order makes the control leave HIGH, LOW and MED in turn, so forcing is tried from a
    // different starting state on the last three rounds.
    for (const std::uint32_t state : {2u, 0u, 1u, 2u}) {
        EXPECT_EQ(UlmarWattmode().ForceDPMState(0, state), 0u) << state;
        EXPECT_EQ(UlmarWattmode().GetCurrentDPMState(0), state);
        EXPECT_EQ(Enabled(kLow - state), kStateEnable);
    }
}

TEST(UlmarWattmode, AnUnknownStateLeavesLowForced)
{
    ASSERT_NE(UlmarWattmodeDpmBoard().Start(), 0u);
    // The number is rejected only after the step to LOW has been made, so the call fails with 1
    // yet LOW stays allowed and current. A caller that gets this 1 cannot assume that nothing
    // changed.
    EXPECT_EQ(UlmarWattmode().ForceDPMState(0, 5), 1u);
    EXPECT_EQ(LogLines("CUlmarWattmodeControl::ForceDPMState() - unknown state = 5").size(), 1u);
    EXPECT_EQ(Enabled(kLow), kStateEnable);
    EXPECT_EQ(UlmarWattmode().GetCurrentDPMState(0), 0u);
}

TEST(UlmarWattmode, AStateTheDpmDoesNotReachTimesOut)
{
    // Without the state model the current state stays MED.
    RavoBoard board = UlmarWattmodeDpmBoard();
    board.block = nlohmann::json::object();
    // Bits 2 and 3 of 451 are the current state: 0x4 is 1, MED. With no model to change it, the
    // wait for LOW cannot end well.
    board.registers["451"] = "0x4";
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(UlmarWattmode().ForceDPMState(0, 2), 1u);
    EXPECT_EQ(LogLines("CUlmarWattmodeControl::ForceDPMState() - timeout waiting for DPM to "
                       "transition to LOW state")
                  .size(),
              1u);
    // HIGH's register is untouched because the wait for LOW comes before any write to it.
    EXPECT_TRUE(RegisterWrites(kHigh).empty()) << "HIGH is not tried";
}

TEST(UlmarWattmode, TheDpmOperationsNeedDpmAndDomainZero)
{
    RavoBoard board = UlmarWattmodeDpmBoard();
    board.registers["390"] = "0x0";
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    CUlmarWattmodeControl& control = UlmarWattmode();
    // With DPM off, the four calls answer 1. For the is-forced call this is the same value as for
    // a running DPM with no forced state, so only the log line tells the two apart.
    EXPECT_EQ(control.ForceDPMState(0, 1), 1u);
    EXPECT_EQ(control.UnForceDPMState(0), 1u);
    EXPECT_EQ(control.IsForcedDPMState(0), 1u);
    EXPECT_EQ(control.GetDPMStatus(0), 1u);
    for (const char* line : {"ForceDPMState() - DPM not enabled",
                             "UnForceDPMState() - DPM not enabled",
                             "IsForcedDPMState() - DPM not enabled"}) {
        EXPECT_EQ(LogLines(std::string("CUlmarWattmodeControl::") + line).size(), 1u) << line;
    }
    // The refusal comes before the first register write of the forcing sequence.
    EXPECT_TRUE(RegisterWrites(484).empty());
    // DPM is still off here, yet the answer is 2 and not 1: the domain is checked before the DPM
    // state.
    EXPECT_EQ(control.ForceDPMState(1, 1), 2u);
    EXPECT_EQ(control.UnForceDPMState(3), 2u);
    EXPECT_EQ(control.IsForcedDPMState(1), 2u);
    EXPECT_EQ(control.GetDPMStatus(1), 2u);
    EXPECT_EQ(control.GetMaxNumDPMStates(1), 0u);
    // EnableDPM sets bit 0 of 390 and nothing else, so the register goes from 0x0 to 0x1 and the
    // status from 1 to 0.
    ASSERT_TRUE(control.EnableDPM(0, true));
    EXPECT_EQ(control.GetDPMStatus(0), 0u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(390), 0x1u);
}

TEST(UlmarWattmode, TheStateNamesAreCutToTheBuffer)
{
    ASSERT_NE(UlmarWattmodeDpmBoard().Start(), 0u);
    char name[8] = {};
    ASSERT_TRUE(UlmarWattmode().GetDPMStateDescription(0, 1, name, sizeof name));
    EXPECT_STREQ(name, "Medium");
    // Four bytes hold three characters and the terminator, so High becomes Hig. The x fill shows
    // that the terminator is written, and cutting still counts as success; only an unknown state
    // such as 3 fails.
    char small[4] = {'x', 'x', 'x', 'x'};
    ASSERT_TRUE(UlmarWattmode().GetDPMStateDescription(0, 2, small, sizeof small));
    EXPECT_STREQ(small, "Hig");
    EXPECT_FALSE(UlmarWattmode().GetDPMStateDescription(0, 3, name, sizeof name));
}

// One chip and the reference multiplier its control must report.
struct MultiplierCase {
    std::uint16_t deviceId;
    std::uint32_t multiplier;
};

// Needs no members: the parameter chooses the board's chip, and the test body starts it.
class UlmarMultiplier : public testing::TestWithParam<MultiplierCase> {};

// A Lorvik part is a later chip but keeps 2.
TEST_P(UlmarMultiplier, ByChip)
{
    ASSERT_NE(UlmarWattmodeDpmBoard(GetParam().deviceId).Start(), 0u);
    EXPECT_EQ(UlmarWattmode().GetReferenceMultiplier(), GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(Chips, UlmarMultiplier,
                         testing::Values(MultiplierCase{kDulmoId, 2}, MultiplierCase{kFaskoId, 4},
                                         MultiplierCase{kLorvikId, 2}));

TEST(UlmarWattmode, TheRlcIsLoadedWordByWordOnlyWhileStopped)
{
    RavoBoard board = UlmarWattmodeDpmBoard(kKnownRevisionId);
    // Zero in 4032 means the RLC is stopped, which is the condition for the load; the shared board
    // sets 1 so that other tests skip it.
    board.registers["4032"] = "0x0";
    board.registers["12361"] = "0x180003";
    board.registers["496"] = "0x55";
    board.registers["7943"] = "0x40000003";
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t mode = 0;
    // Asking for the mode is what triggers the load. The mode itself is the low part of 7943:
    // 0x40000003 gives 3.
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 3u);
    const std::vector<std::uint32_t> data = RegisterWrites(4044);
    ASSERT_EQ(data.size(), CUlmarWattmodeControl::kRLCImageWords);
    EXPECT_EQ(data[767], CUlmarWattmodeControl::RLCImageWord(767));
    // The address before every word, between two zeros.
    const std::vector<std::uint32_t> addresses = RegisterWrites(4043);
    // 768 words make 768 addresses, plus a zero before and a zero after: 770. Index 1 is therefore
    // word 0 and index 768 is word 767.
    ASSERT_EQ(addresses.size(), 770u);
    EXPECT_EQ(addresses[0], 0u);
    EXPECT_EQ(addresses[1], 0u);
    EXPECT_EQ(addresses[768], 767u);
    EXPECT_EQ(addresses[769], 0u);
    // The RLC is stopped before the words go in and started after them; the 1 left in 4032 is what
    // makes the next call skip the load.
    EXPECT_EQ(RegisterWrites(4032), (std::vector<std::uint32_t>{0, 1}));
    // Starting from 0x180003, the first write drops 0x180000 and bit 1, and the second puts
    // 0x180000 back. Bit 1 stays clear.
    EXPECT_EQ(RegisterWrites(12361), (std::vector<std::uint32_t>{0x1, 0x180001}));
    EXPECT_EQ(LogLines("CG_RLC_GFX_STATUS = 0x55").size(), 1u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(496), 0u);

    // Running now: the second call loads nothing.
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    // The count still equals one image, so the second request added no words, and the manager's
    // initialization is logged once for both calls.
    EXPECT_EQ(RegisterWrites(4044).size(), CUlmarWattmodeControl::kRLCImageWords);
    EXPECT_EQ(LogLines("CUlmarWattmodeControl::InitializeHardwareManager() - WM_Initialize() = 1")
                  .size(),
              1u);
}

TEST(UlmarWattmode, WithoutABackEndForTheFamilyNoModeIsSet)
{
    RavoBoard board = UlmarWattmodeDpmBoard(kKnownRevisionId);
    board.registers["7943"] = "0x40000000";
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    // The mode is refused before the scratch register is written, so a later read still reports
    // the old mode.
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CUlmarWattmodeControl::SetWMMode() - wminstance->hwMgr is NULL.").size(),
              1u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(7943), 0x40000000u);
}

// The report's registers: ACPI and GEN2 on, thermal protection on, MCLK power management
// off; LOW and HIGH enabled; engine entries 1 and 2, memory entries 0 and 1, VID entries 0
// and 1 set.
RavoBoard ReportBoard()
{
    RavoBoard board(kDulmoId);
    // 450 = 0x1411 has the enable bit 10, step 1, level 0 and VID index 1; 448 = 0xE24 has bit 10,
    // step 2, level 1 and VID index 0. In 451 = 0x012C2272, bits 0 and 1 are the target (2, HIGH),
    // bits 2 and 3 the current state (0, LOW), and the upper half is the activity, 0x12C = 300.
    board.registers = {{"390", "0x23"},       {"392", "0x0"},        {"393", "0x1"},
                       {"450", "0x1411"},     {"448", "0xE24"},      {"451", "0x012C2272"},
                       {"404", "0x506411"},   {"405", "0x80000200"}, {"406", "0x1C800"},
                       {"407", "0x80000000"}, {"446", "0x10000"},    {"442", "0x1000C921"},
                       {"443", "0xC900"},     {"452", "0xA"},        {"457", "0x8"},
                       {"456", "0x2"},        {"4032", "0x1"}};
    return board;
}

std::string ExpectedReport()
{
    std::ostringstream text;
    // SCLK 1: 2 x 27 x 50 = 2700 MHz, over 1 + 1 + 2 = 675. SCLK 2: feedback 200 and reference
    // divider 1 give 2 x 27 x 100 / 2 = 2700, with no post-divider. MCLK 0: VCO 5400, divider ((2
    // + 1) x 1 + 1) x 1 + 1 = 5, halved: 540. MCLK 1: the lengths are off, so the divider is 2:
    // 5400 / 2 / 2 = 1350.
    text << "\n"
            "          [Global Power Management Control]\n"
            "\n"
            "                        ACPI : ON\n"
            "          Thermal Protection : ON\n"
            "                   GEN2 PCIE : ON\n"
            "Dynamic Spread Spectrum Ctrl : OFF\n"
            "       Back bias DPM control : OFF\n"
            "                    AVP SCLK : OFF\n"
            "                   IDCT SCLK : OFF\n"
            "       SCLK Power Management : ON\n"
            "       MCLK Power Management : OFF\n"
            "    Voltage Power Management : OFF\n"
            "           Dynamic GFX clock : OFF\n"
            "\n"
            "         [DPM STATE LOW ENABLED]\n"
            "             SCLK = 675 Mhz (1)\n"
            "             MCLK = 540 Mhz (0)\n"
            "              VID = 1 (1)\n"
            "         GEN2PCIE = COMPATIBLE\n"
            "       SPLL RESET = DISABLED\n"
            "DISPLAY WATERMARK = LOW PERFORMANCE STATE\n"
            "\n"
            "         [DPM STATE HIGH ENABLED]\n"
            "             SCLK = 2700 Mhz (2)\n"
            "             MCLK = 1350 Mhz (1)\n"
            "              VID = 2 (0)\n"
            "         GEN2PCIE = NOT COMPATIBLE\n"
            "       SPLL RESET = ENABLED\n"
            "DISPLAY WATERMARK = HIGH PERFORMANCE STATE\n"
            "\n"
            "        [CURRENT STATUS]\n"
            "\n"
            "         CURRENT STATE : LOW\n"
            "          TARGET STATE : HIGH\n"
            "       DPM ENTRY STATE : CTXSW\n"
            "    CURRENT SCLK INDEX : 2\n"
            "    CURRENT MCLK INDEX : 1\n"
            "     CURRENT VID INDEX : 1\n"
            "      CURRENT ACTIVITY : 300\n"
            "\n";
    // There are 20 steps, in register pairs from 402 to 441. Only 405 and 407 are set among the
    // second registers, so the other 18 entries print as not valid.
    for (int i = 0; i < 20; ++i) {
        text << "          SCLK [" << i << "] = ";
        if (i == 1) {
            text << "675 Mhz : VCO = 2700, PD = 2, STEP_TIME = 10 (0.0592593 usec)\n";
        } else if (i == 2) {
            text << "2700 Mhz : VCO = 2700, PD = 0, STEP_TIME = 0 (0 usec)\n";
        } else {
            text << "0 Mhz : Not Valid\n";
        }
    }
    text << "\n"
            "          MCLK [0] = 540 Mhz\n"
            "          MCLK [1] = 1350 Mhz\n"
            "          MCLK [2] = 0 Mhz\n"
            "          MCLK [3] = 0 Mhz\n"
            "\n"
            "          VID [0] = 2\n"
            "          VID [1] = 1\n"
            "          VID [2] = 0\n"
            "          VID [3] = 0\n"
            "\n";
    return text.str();
}

TEST(UlmarDpmReport, TheReportThroughTheExport)
{
    const DeviceHandle handle = ReportBoard().Start();
    ASSERT_NE(handle, 0u);
    // The x fill means the string built below ends in the right place only if the export writes a
    // terminator itself.
    std::vector<char> report(4000, 'x');
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report.data(),
                                             static_cast<std::uint32_t>(report.size())),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(report.data()), ExpectedReport());
}

TEST(UlmarDpmReport, TheMultiplierEntersBeforeTheDivisions)
{
    RavoBoard board = ReportBoard();
    // The video BIOS image is built for a chip, so it has to be replaced together with the device
    // id.
    board.deviceId = kFaskoId;
    board.image = RavoBoard::Image(kFaskoId);
    ASSERT_NE(board.Start(), 0u);
    const std::string report = UlmarWattmode().DPMStatusReport();
    // The multiplier of 4 doubles the Dulmo board's figures: VCO 5400 over 4 is 1350, and MCLK 0
    // goes from 540 to 1080. The search text stops at PD because the step time is not under test
    // here.
    EXPECT_NE(report.find("          SCLK [1] = 1350 Mhz : VCO = 5400, PD = 2"), std::string::npos);
    EXPECT_NE(report.find("          MCLK [0] = 1080 Mhz\n"), std::string::npos);
}

TEST(UlmarDpmReport, DisabledPowerManagementIsOneLineAndASmallBufferIsCut)
{
    RavoBoard board = ReportBoard();
    // 0x22 is the report board's 0x23 without bit 0; that bit alone reduces the report to one
    // line.
    board.registers["390"] = "0x22";
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(UlmarWattmode().DPMStatusReport(), "        Power Management Disabled.\n");
    char small[12];
    std::memset(small, 'x', sizeof small);
    // A size of 10 leaves room for nine characters, eight spaces and the P, plus the terminator at
    // index 9. The array is larger than the size passed, so the x at index 10 shows that nothing
    // is written past it.
    ASSERT_TRUE(UlmarWattmode().QueryDPMStatusReport(small, 10, 0));
    EXPECT_STREQ(small, "        P");
    EXPECT_EQ(small[10], 'x');
    // With a size of 0 there is no room even for the terminator, so the call fails instead of
    // cutting the text.
    EXPECT_FALSE(UlmarWattmode().QueryDPMStatusReport(small, 0, 0));
}

}  // namespace
}  // namespace pravik::test

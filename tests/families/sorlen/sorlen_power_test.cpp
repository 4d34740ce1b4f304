/*
 * Exercises the power states, microcode loading, clocks and voltage of Sorlen boards without
 * hardware. Each test starts a simulated board with preset registers, fetches or builds a control
 * for the running device, and compares its results with the registers, the SMC message log or the
 * log lines. The helpers that return controls go through the active device, so a board must be
 * started before they are used. Registers can also be poked after the start, and later calls on
 * the same control then work from the new values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/shared/voltage/vid_ads1112_voltage_control.h"
#include "pravik/families/sorlen/sorlen_clock_control.h"
#include "pravik/families/sorlen/sorlen_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/files.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Start value of register 130 with which the SMC counts as active. It differs in bit 11 from the
// 0x1 that makes ForceDPMState report "SMC not active".
constexpr const char* kRunning = "0x801";

// The registers are keyed by decimal index with hexadecimal values, both as strings. The block
// argument carries settings of the simulation itself, such as rlc_misreads. Callers treat a handle
// of 0 as a failed start.
DeviceHandle StartPowerBoard(nlohmann::json registers,
                             const nlohmann::json& block = nlohmann::json::object(),
                             std::uint16_t deviceId = kJostraId)
{
    SorlenBoard board(deviceId);
    board.registers = std::move(registers);
    board.block = block;
    return board.Start();
}

// A control of another type makes the reference cast throw std::bad_cast. The result belongs to
// the device of the board started last, so it is fetched again in each test.
CSorlenWattmodeControl& Wattmode()
{
    return dynamic_cast<CSorlenWattmodeControl&>(*SorlenBoard::Device().GetWattmodeControl());
}

CSorlenClockControl& Clocks()
{
    return dynamic_cast<CSorlenClockControl&>(*SorlenBoard::Device().GetClockControl());
}

// Keeps the order of sending and drops the rest of each log entry, so that tests can compare a
// whole sequence of message codes at once.
std::vector<std::uint32_t> SmcMessages()
{
    std::vector<std::uint32_t> messages;
    for (const auto& message : SorlenBoard::Registers().Smc().Log()) {
        messages.push_back(message.message);
    }
    return messages;
}

// A requested state with the result code and the exact SMC traffic it must cause. Result 0 is
// success; 1 goes with a refused state, for which no message may be sent.
struct ForceCase {
    std::uint32_t state;
    std::uint32_t result;
    std::vector<std::uint32_t> messages;
};

class SorlenForceDPM : public ::testing::TestWithParam<ForceCase> {};

// The state is walked down to Low, then up one SMC step per state.
TEST_P(SorlenForceDPM, SendsTheStepMessages)
{
    ASSERT_NE(StartPowerBoard({{"130", kRunning}, {"399", "0x1"}}), 0u);
    const ForceCase& test = GetParam();
    EXPECT_EQ(Wattmode().ForceDPMState(0, test.state), test.result);
    EXPECT_EQ(SmcMessages(), test.messages);
    if (test.result == 0) {
        // Forcing a state switches DPM off, and unforcing switches it on again. IsForcedDPMState
        // answers with a result code, not a truth value: 0 means that a state is forced, 1 that
        // none is.
        EXPECT_FALSE(Wattmode().IsDPMEnabled(0));
        EXPECT_EQ(Wattmode().IsForcedDPMState(0), 0u);
        EXPECT_EQ(Wattmode().UnForceDPMState(0), 0u);
        EXPECT_EQ(Wattmode().IsForcedDPMState(0), 1u);
        EXPECT_TRUE(Wattmode().IsDPMEnabled(0));
    } else {
        EXPECT_EQ(
            LogLines("CSorlenWattmodeControl::ForceDPMState() : state is out of range.").size(),
            1u);
    }
}

// Message 0x19 steps down and 0x18 steps up. Two steps down reach Low from any of the three
// states, so the current one need not be known. State 2 then takes two steps up, giving 0x19,
// 0x19, 0x18, 0x18. State 3 is rejected before anything is sent.
INSTANTIATE_TEST_SUITE_P(States, SorlenForceDPM,
                         ::testing::Values(ForceCase{0, 0, {0x19, 0x19}},
                                           ForceCase{1, 0, {0x19, 0x19, 0x18}},
                                           ForceCase{2, 0, {0x19, 0x19, 0x18, 0x18}},
                                           ForceCase{3, 1, {}}));

// Two kinds of refusal have different codes: 1 for domain 0 while the SMC is stopped, 2 for a
// domain other than 0. The DPM bit must survive the failed force, since a refusal that had already
// switched DPM off would leave the board without power management.
TEST(SorlenDPM, StoppedSMCAndOtherDomains)
{
    ASSERT_NE(StartPowerBoard({{"130", "0x1"}, {"399", "0x1"}}), 0u);
    CSorlenWattmodeControl& control = Wattmode();
    EXPECT_EQ(control.ForceDPMState(0, 1), 1u);
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::ForceDPMState() : SMC not active").size(), 1u);
    EXPECT_EQ(control.UnForceDPMState(0), 1u);
    EXPECT_EQ(control.IsForcedDPMState(0), 1u);
    EXPECT_EQ(control.GetDPMStatus(0), 1u);
    EXPECT_TRUE(SmcMessages().empty());
    EXPECT_TRUE(control.IsDPMEnabled(0)) << "nothing was switched";
    EXPECT_EQ(control.ForceDPMState(1, 0), 2u);
    EXPECT_EQ(control.UnForceDPMState(1), 2u);
    EXPECT_EQ(control.GetDPMStatus(1), 2u);
    EXPECT_FALSE(control.IsDPMEnabled(1));
    EXPECT_EQ(control.GetMaxNumDPMStates(1), 0u);
}

TEST(SorlenDPM, StateDescriptionsAreAlwaysTerminated)
{
    ASSERT_NE(StartPowerBoard({{"411", "0x25"}}), 0u);
    CSorlenWattmodeControl& control = Wattmode();
    // Register 411 holds the current state from bit 4 upwards: 0x25 gives 2, and the 5 below it
    // does not count.
    EXPECT_EQ(control.GetCurrentDPMState(0), 2u);
    std::array<char, 8> text{};
    // Filling the buffer with 'x' exposes a missing terminator, which a zeroed buffer would hide.
    text.fill('x');
    ASSERT_TRUE(control.GetDPMStateDescription(0, 1, text.data(), 8));
    EXPECT_STREQ(text.data(), "Medium");
    text.fill('x');
    // Three bytes leave room for two characters and the terminator. A shortened text still counts
    // as success.
    ASSERT_TRUE(control.GetDPMStateDescription(0, 1, text.data(), 3));
    EXPECT_STREQ(text.data(), "Me");
    text.fill('x');
    // An unknown state fails but still leaves an empty string, so the caller never sees the old
    // contents. A size of 0 has no room even for the terminator and fails too.
    EXPECT_FALSE(control.GetDPMStateDescription(0, 3, text.data(), 8));
    EXPECT_EQ(text[0], '\0');
    EXPECT_FALSE(control.GetDPMStateDescription(0, 0, text.data(), 0));
}

// The clocks come from the same PLL values as in the SorlenClocks tests: 100000 and 62500 in units
// of 10 kHz, printed as 1000 and 625 MHz. Mask 0xA selects bits 1 and 3, which are packed into a
// two-bit number, so the raw values 0x2 and 0x8 yield the VIDs 1 and 2.
TEST(SorlenDPM, StatusReport)
{
    // 399: DPM, ACPI, GEN2 PCIE, voltage power management; 411: current HIGH, target LOW,
    // SCLK index 3, MCLK index 1, VID index 2; VIDs under mask 0b1010.
    ASSERT_NE(StartPowerBoard({{"399", "0x413"},
                               {"401", "0x80"},
                               {"402", "0x20"},
                               {"411", "0x20030120"},
                               {"412", "0xA"},
                               {"413", "0x2"},
                               {"414", "0x8"},
                               {"384", "0x11014"},
                               {"386", "0x140000"},
                               {"395", "0x20864"}}),
              0u);
    const std::string report = Wattmode().DPMStatusReport();
    for (const char* line :
         {"\n          [Global Power Management Control]\n\n",
          "                        ACPI : ON\n", "          Thermal Protection : ON\n",
          "                   GEN2 PCIE : ON\n", "       SCLK Power Management : ON\n",
          "       MCLK Power Management : OFF\n", "    Voltage Power Management : ON\n",
          "           Dynamic GFX clock : ON\n", "         CURRENT STATE : HIGH\n",
          "          TARGET STATE : LOW\n", "    CURRENT SCLK INDEX : 3\n",
          "    CURRENT MCLK INDEX : 1\n", "     CURRENT VID INDEX : 2\n\n",
          "          SCLK [19] = 1000 MHz : Not available for Sorlen yet\n\n",
          "          MCLK [3] = 625 MHz\n\n", "          VID [0] = 2\n",
          "          VID [1] = 1\n"}) {
        // Each line is searched for by itself, so this check fixes neither the order of the lines
        // nor the rest of the report.
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
    // The copy is cut to the caller's buffer and terminated.
    std::array<char, 16> small{};
    small.fill('x');
    ASSERT_TRUE(Wattmode().QueryDPMStatusReport(small.data(), small.size(), 0));
    EXPECT_EQ(std::string(small.data()), report.substr(0, 15));
    EXPECT_FALSE(Wattmode().QueryDPMStatusReport(small.data(), 0, 0));

    // With the DPM bit of register 399 clear, the whole report shrinks to a single line.
    SorlenBoard::Registers().PokeIndex(399, 0);
    EXPECT_EQ(Wattmode().DPMStatusReport(), "        Power Management Disabled.\n");
}

// A fresh scratch register gets the boot mode with bit 31, keeping the initialisation mark.
TEST(SorlenWattmode, FirstModeReadRecordsTheBootMode)
{
    ASSERT_NE(StartPowerBoard({{"7943", "0x40001200"}}), 0u);
    std::uint32_t mode = 7;
    // The image has no power-state table: the mode cannot be known.
    EXPECT_FALSE(Wattmode().GetWMMode(&mode));
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::GetWMMode() - cannot obtain valid CWattmodeTable "
                       "instance.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::CGlentWattmodeControl() - failed to obtain valid "
                       "CWattmodeTable instance. Assuming boot mode = 0")
                  .size(),
              1u);
    // With bit 31 set, the mode is taken from the register and the missing table no longer
    // matters. The low digit of 0xC0001203 gives mode 3.
    SorlenBoard::Registers().PokeIndex(7943, 0xC0001203);
    ASSERT_TRUE(Wattmode().GetWMMode(&mode));
    EXPECT_EQ(mode, 3u);
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::GetWMMode() - mode = 3").size(), 1u);
    // Neither can the power-state manager start without the table.
    EXPECT_FALSE(Wattmode().SetWMMode(1));
    EXPECT_EQ(LogLines("(Error) CSorlenWattmodeControl::InitializeHardwareManager() - cannot "
                       "obtain valid CWattmodeTable instance.")
                  .size(),
              1u);
}

// Register 4032 reads 1 once the RLC runs. Register 12361 is first written 0 and then 0x180000,
// its start value 0x180002 without bit 1. Register 920 gets a pulse on bit 13, 0x2000 and then 0.
// The status in 448 is logged before it is cleared, so the 0x55 is not lost.
TEST(SorlenWattmode, RlcMicrocodeIsLoadedAndReadBack)
{
    ASSERT_NE(StartPowerBoard({{"12361", "0x180002"}, {"448", "0x55"}}), 0u);
    ASSERT_TRUE(Wattmode().LoadRLCMicroCode(false));
    sim::SorlenRegisterBlock& registers = SorlenBoard::Registers();
    // Samples both ends and the middle of the 1024-word image.
    for (std::uint32_t i : {0u, 1u, 511u, 1023u}) {
        EXPECT_EQ(registers.RlcRam().Read(i), CSorlenWattmodeControl::RLCImageWord(i)) << i;
    }
    EXPECT_EQ(registers.PeekIndex(4032), 1u);
    EXPECT_EQ(RegisterWrites(12361), (std::vector<std::uint32_t>{0x0, 0x180000}));
    EXPECT_EQ(RegisterWrites(920), (std::vector<std::uint32_t>{0x2000, 0x0}));
    EXPECT_EQ(LogLines("CG_RLC_GFX_STATUS = 0x55").size(), 1u);
    EXPECT_EQ(registers.PeekIndex(448), 0u);

    // A running RLC is left alone unless forced.
    const std::size_t writes = RegisterWrites(4044).size();
    ASSERT_TRUE(Wattmode().LoadRLCMicroCode(false));
    EXPECT_EQ(RegisterWrites(4044).size(), writes);
    // A forced load writes the full image again, one write to register 4044 for each of the 1024
    // words.
    ASSERT_TRUE(Wattmode().LoadRLCMicroCode(true));
    EXPECT_EQ(RegisterWrites(4044).size(), writes + 1024);
}

// The simulated RAM returns 0 for word 1, so the comparison with the image fails there. The
// expected word is taken from RLCImageWord, which keeps the test valid if the image changes.
TEST(SorlenWattmode, RlcRamFaultStopsTheLoad)
{
    ASSERT_NE(StartPowerBoard(nlohmann::json::object(), {{"rlc_misreads", {{"1", "0x0"}}}}), 0u);
    EXPECT_FALSE(Wattmode().LoadRLCMicroCode(true));
    char expected[120];
    std::snprintf(
        expected, sizeof expected,
        "CSorlenWattmodeControl: RLC load error at offset = 0x1, expected = 0x%x, got = 0x0",
        CSorlenWattmodeControl::RLCImageWord(1));
    EXPECT_EQ(LogLines(expected).size(), 1u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(4032), 0u) << "the RLC stays stopped";
}

// The video BIOS of the board has no clock tables: both clocks come from the PLL registers.
// Engine: 80 x 10000 / (1 + 1), post divider 1 + 1 + 2 -> 100000 (1 GHz). Memory: (100 x 8)
// x 10000 / 2 >> 3 / 2 / 4 -> 62500 (625 MHz).
TEST(SorlenClocks, PLLRegistersGiveTheClocksTheVideoBiosDoesNot)
{
    const DeviceHandle handle = StartPowerBoard(
        {{"384", "0x11014"}, {"386", "0x140000"}, {"395", "0x20864"}, {"391", "0x0"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 100000u);
    EXPECT_EQ(memory, 62500u);
    EXPECT_EQ(LogLines("CSorlenClockControl::GetClocks - VANTABIOS method failed").size(), 1u);

    // Start values for one memory clock calculation: control goes to register 395, divider to 391
    // and reference to 389. In the first case 391 raises the final divider from 4 to 8, which
    // halves 62500 to 31250.
    struct Case {
        std::uint32_t control;
        std::uint32_t divider;
        std::uint32_t reference;
        std::uint32_t expected;
    };
    // Final divider 8; first post divider code 18 (1) and second code 2 (4); the XTAL
    // reference of 389.
    const Case memoryCases[] = {{0x20864, 0x2000, 0, 31250}, {0x40964, 0, 0, 62500}};
    for (const Case& test : memoryCases) {
        SorlenBoard::Registers().PokeIndex(395, test.control);
        SorlenBoard::Registers().PokeIndex(391, test.divider);
        SorlenBoard::Registers().PokeIndex(389, test.reference);
        EXPECT_EQ(Clocks().MemoryClockFromPLL(), test.expected) << std::hex << test.control;
    }
    // Without the post divider bit, the divider is 1 whatever its fields hold.
    SorlenBoard::Registers().PokeIndex(384, 0x11010);
    // Bit 2 of register 384 is the post divider bit; 0x11010 is the earlier value without it. The
    // engine clock is then 80 x 10000 / 2 = 400000, no longer divided by 4.
    EXPECT_EQ(Clocks().EngineClockFromPLL(), 400000u);

    // A 27 MHz reference, and the XTAL reference 389 selects instead.
    SorlenBoard::Device().SetReferenceClock(2700);
    CSorlenClockControl slower(&SorlenBoard::Device());
    SorlenBoard::Registers().PokeIndex(395, 0x20864);
    SorlenBoard::Registers().PokeIndex(391, 0);
    SorlenBoard::Registers().PokeIndex(389, 0);
    // The same dividers on 2700 instead of 10000: 800 x 2700 / 2 = 1080000, shifted right by 3 to
    // 135000, then / 2 / 4 = 16875. Bit 9 of register 389 brings back the result for 10000.
    EXPECT_EQ(slower.MemoryClockFromPLL(), 16875u);
    SorlenBoard::Registers().PokeIndex(389, 0x200);
    EXPECT_EQ(slower.MemoryClockFromPLL(), 62500u);
}

// Writes are counted from after the start, so the check covers just the two refused calls, one
// through the export and one on the control.
TEST(SorlenClocks, SetClocksIsRefusedWhileDPMRuns)
{
    const DeviceHandle handle = StartPowerBoard({{"399", "0x1"}});
    ASSERT_NE(handle, 0u);
    const std::size_t writes = TraceLines(" WRITE ").size();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_NE(PRAVIK_CLOCK_SetClocks(handle, 50000, &engine, 60000, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_FALSE(Clocks().SetClocks(50000, &engine, 60000, &memory, ClockFlags{}));
    EXPECT_EQ(TraceLines(" WRITE ").size(), writes) << "only the DPM bit is read";
}

// Status id 5 reports the DPM bit of register 399, and control id 0 with value 0 sends message
// 0x1A. An unsupported control id sends nothing, and neither does a call made after the DPM bit
// has been cleared, so the log stays at one message.
TEST(SorlenClocks, DPMMonitorThroughTheSMC)
{
    ASSERT_NE(StartPowerBoard({{"130", kRunning}, {"399", "0x1"}}), 0u);
    CSorlenClockControl& clocks = Clocks();
    std::uint32_t value = 7;
    ASSERT_TRUE(clocks.GetDPMMonitorStatus(5, &value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(clocks.GetDPMMonitorStatus(3, &value));
    EXPECT_EQ(LogLines("CSorlenClockControl::GetDPMMonitorStatus() - id not recognized").size(),
              1u);
    EXPECT_FALSE(clocks.SetDPMMonitorControl(1, 0));
    EXPECT_TRUE(clocks.SetDPMMonitorControl(0, 0));
    EXPECT_EQ(SmcMessages(), std::vector<std::uint32_t>{0x1A});
    EXPECT_THROW(clocks.ForceSclkDPMState(1), std::runtime_error);
    SorlenBoard::Registers().PokeIndex(399, 0);
    EXPECT_FALSE(clocks.SetDPMMonitorControl(0, 0));
    EXPECT_EQ(SmcMessages().size(), 1u);
}

// The text is compared whole, so labels, spacing and the eight upper-case hexadecimal digits are
// all fixed: 0xABC must appear as 0x00000ABC.
TEST(SorlenClocks, DumpRegistersWritesThreeLines)
{
    ASSERT_NE(StartPowerBoard({{"399", "0x1"}, {"384", "0xABC"}, {"411", "0x20"}}), 0u);
    Clocks().DumpRegisters("clocks.txt");
    std::string text;
    std::string error;
    ASSERT_TRUE(platform::ReadWholeFile("clocks.txt", 4096, &text, &error)) << error;
    EXPECT_EQ(text,
              "mmGENERAL_PWRMGT        = 0x00000001\n"
              "mmCG_SPLL_FUNC_CNTL     = 0x00000ABC\n"
              "mmTARGET_AND_CURRENT_PROFILE_INDEX  = 0x00000020\n");
    EXPECT_NE(Clocks().Clone(), nullptr);
}

// The VID board without detected regulators: VID pins set the voltage; no converter answers on
// line 2, so the voltage is the regulator's.
TEST(SorlenVoltage, VIDBoardGetsTheSorlenControl)
{
    // The device id makes the difference here: with the same empty register set, kJostraId gets no
    // voltage control.
    ASSERT_NE(StartPowerBoard(nlohmann::json::object(), nlohmann::json::object(), kJostraVoltageId),
              0u);
    auto* control = dynamic_cast<CSorlenVoltageControl*>(SorlenBoard::Device().GetVoltageControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(LogLines("using SorlenVoltageControl ").size(), 1u);
    EXPECT_EQ(LogLines("VoltageControl Detected ").size(), 1u);
    EXPECT_TRUE(control->VDDCSupported);
    EXPECT_FALSE(control->HasConverter());
    EXPECT_FALSE(control->MVDDCSupported);
    // Rails the board does not support read as 0.0, and setting one returns false.
    EXPECT_EQ(control->GetMVDDC(), 0.0);
    EXPECT_EQ(control->GetVDDCI(), 0.0);
    EXPECT_FALSE(control->SetMVDDQ(1.5));
}

TEST(SorlenVoltage, OtherBoardsHaveNoVoltageControl)
{
    ASSERT_NE(StartPowerBoard(nlohmann::json::object()), 0u);
    EXPECT_EQ(LogLines("VoltageControl not available ").size(), 1u);
    // Built by hand, since the device has no voltage control to offer. The trace is counted after
    // construction, so it shows that reading and setting the voltage touch no register.
    CSorlenVoltageControl control(&SorlenBoard::Device());
    const std::size_t trace = TraceLines().size();
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_FALSE(control.SetVDDC(1.1));
    EXPECT_FALSE(control.VDDCSupported);
    EXPECT_EQ(TraceLines().size(), trace);
}

}  // namespace
}  // namespace pravik::test

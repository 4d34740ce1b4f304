// The Varrow Wattmode control's mode change through the Wattmode exports: on the simulated
// Varrow board of the Hirvale back end (boot, performance and ACPI entries) the power-state
// manager moves between entries, and with the display driver's power-state control the driver
// does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "tests/families/varrow/vr_smc_board.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kRecorded = 0x80000000;

DeviceHandle StartWithScratch(std::uint32_t scratch = 0x12345600)
{
    VarrowBoard board = HirvalePowerBoard();
    board.registers[std::to_string(kVrScratch)] = scratch;
    return board.Start();
}

std::uint32_t Scratch()
{
    return VarrowBoard::Registers().PeekIndex(kVrScratch);
}

bool NoDisplaySent()
{
    for (const auto& [message, argument] : MailboxMessages()) {
        if (message == 0x5D) {
            return true;
        }
    }
    return false;
}

// Boot to the ACPI entry: dynamic state management enabled with the boot entry, the change,
// the mode recorded (the other scratch bits kept) and announced; the manager stays up. Back to
// boot: no enable, the change, the SMIO reset line and the manager shut down.
TEST(VRWattmodeMode, BootToModeTwoAndBackThroughTheManager)
{
    const DeviceHandle handle = StartWithScratch();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("(Debug) ZYM_EnableDynamicStateManagement : result = 1").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) ZYM_SetPowerState : from = 0, to = 2").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) ZYM_SetPowerState : result = 1").size(), 1u);
    EXPECT_EQ(Scratch(), 0x12345600u | kRecorded | 2u);
    EXPECT_TRUE(NoDisplaySent());
    EXPECT_TRUE(LogLines("deinitializing hardware manager").empty());
    std::uint32_t mode = 9;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 2u);

    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("ZYM_EnableDynamicStateManagement : result = ").size(), 1u)
        << "no second enable";
    EXPECT_EQ(LogLines("(Debug) ZYM_SetPowerState : from = 2, to = 0").size(), 1u);
    EXPECT_EQ(
        LogLines("(Debug) CFVWattmodeControl::ResetSMIOStatus - not required anymore.").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) CVarrowWattmodeControl::SetWMMode() : target WM mode is 0, "
                       "deinitializing hardware manager.")
                  .size(),
              1u);
    EXPECT_EQ(Scratch() & 0xFFu, 0u);
    EXPECT_TRUE(LogLines("(Error) CVarrowWattmodeControl").empty());
}

TEST(VRWattmodeMode, BootToBootTakesNoAction)
{
    const DeviceHandle handle = StartWithScratch();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::SetWMMode() - Target mode = 0 is boot state and "
                       "current Wattmode mode is also boot state. No action taken.")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("ZYM_SetPowerState").empty());
    EXPECT_TRUE(MailboxMessages().empty());
}

// The mode is taken as a 16-bit entry index; its low byte is recorded.
TEST(VRWattmodeMode, TheModesLow16BitsNameTheEntry)
{
    const DeviceHandle handle = StartWithScratch();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10003), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(LogLines("ZYM_SetPowerState").empty());
    EXPECT_TRUE(LogLines("is valid !!").empty());
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10001), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::SetWMMode() WM mode = 65537 is valid !!").size(),
              1u);
    EXPECT_EQ(Scratch() & 0x800000FFu, kRecorded | 1u);
}

// A mode recorded by another run that names no entry of this table is refused before the
// manager is asked for anything.
TEST(VRWattmodeMode, ACurrentModePastTheEntriesIsRefused)
{
    const DeviceHandle handle = StartWithScratch(kRecorded | 7);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CVarrowWattmodeControl::SetWMMode() - current WM mode = 7 is not "
                       "one of the 3 WM entries.")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("ZYM_SetPowerState").empty());
    EXPECT_EQ(Scratch(), kRecorded | 7);
}

// The manager starts DPM through the SMC mailbox of the power-state back end (0x94): the
// control's DPM report then shows the domains that mailbox's messages enabled.
TEST(VRWattmodeMode, TheReportAfterAChangeShowsTheDpmTheManagerStarted)
{
    const DeviceHandle handle = StartWithScratch();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    std::vector<std::uint32_t> sent;
    for (const sim::Mailbox::Message& message :
         VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>().Smc().Log()) {
        sent.push_back(message.message);
    }
    char report[2048] = {};
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), PRAVIK_RESULT_OK);
    for (const auto& [enable, line] :
         {std::pair{0x14Eu, "    SCLK DPM : "}, std::pair{0x150u, "    MCLK DPM : "}}) {
        const bool enabled = std::find(sent.begin(), sent.end(), enable) != sent.end();
        EXPECT_NE(std::string(report).find(std::string(line) + (enabled ? "ON" : "OFF")),
                  std::string::npos)
            << line << (enabled ? "enabled" : "not enabled") << "\n"
            << report;
    }
    EXPECT_NE(std::find(sent.begin(), sent.end(), 0x14Eu), sent.end());
}

// With the driver's power-state control the driver switches (its mode 1-based) and restarts;
// nothing is logged by the control and the scratch register is not written.
TEST(VRWattmodeMode, TheDriverChangesTheModeWithoutScratchWrites)
{
    const DeviceHandle handle = HirvaleDriverBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    const std::size_t lines = LogLines("CVarrowWattmodeControl").size();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    const sim::DisplayAdapter* adapter = sim::ActiveMachine()->DisplayDriver().Adapter(4);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->modes, Words{3});
    EXPECT_EQ(adapter->restarts, 1u);
    EXPECT_TRUE(RegisterWrites(kVrScratch, from).empty());
    EXPECT_EQ(LogLines("CVarrowWattmodeControl").size(), lines);
    EXPECT_TRUE(MailboxMessages().empty());
}

}  // namespace
}  // namespace pravik::test

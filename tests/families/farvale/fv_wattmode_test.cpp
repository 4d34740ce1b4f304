// The Farvale power-state control built by the device: mode changes through the exports on the
// simulated Quist and Nambre boards whose video BIOS has a power-state table (boot, performance
// and video decoder entries), run by the power-state manager's dummy back end; the driver path;
// the RLC and MC microcode; the SMC microcode override.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/families/farvale/fv_smc_board.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/power_state_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Lines = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kStored = 0x80000000;
constexpr std::uint32_t kDefaultTableEntries = 3;
constexpr std::uint32_t kQvxEntry = 2;

FarvaleBoard PowerBoard(std::uint16_t chip, nlohmann::json registers = nlohmann::json::object())
{
    FarvaleBoard board = FarvaleChipBoard(chip);
    GivePowerStateTable(board, std::move(registers));
    return board;
}

DeviceHandle StartBoard(const FarvaleBoard& board)
{
    return StartWithDummyBackEnd(board);
}

std::size_t Count(const std::string& text)
{
    return LogLines(text).size();
}

class FarvaleWattmode : public testing::TestWithParam<std::uint16_t> {};

TEST_P(FarvaleWattmode, TheDeviceBuildsTheControlOnce)
{
    ASSERT_NE(StartBoard(PowerBoard(GetParam())), 0u);
    EXPECT_NO_THROW(FarvaleWattmodeControl());
    EXPECT_EQ(&FarvaleWattmodeControl(), FarvaleBoard::Device().GetWattmodeControl());
    EXPECT_EQ(Count("== Watt Mode Control =="), 1u);
    EXPECT_EQ(Count("Using CFVWattmodeControl."), 1u);
    EXPECT_EQ(Count("(Warning) CFVWattmodeControl::CFVWattmodeControl() - workaround to patch all "
                    "memory clocks to boot memory clock enabled = 30000"),
              1u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), 0u) << "no mode at the start";
}

// From the boot entry: dynamic state management first, the change, then the mode in bits 7:0
// with bit 31 (the others kept) and SMC message 0x5E. Only the low 16 bits of the mode count.
TEST_P(FarvaleWattmode, ANonBootModeIsStoredAndAnnouncedToTheSmc)
{
    const DeviceHandle handle = StartBoard(PowerBoard(GetParam(), {{"6219", "0x00120000"}}));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10001), PRAVIK_RESULT_OK);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), 0x00120000u | kStored | 1);
    EXPECT_EQ(SmcMessages(), Words{0x5E});
    EXPECT_EQ(Count("ZYM_EnableDynamicStateManagement : result = 1"), 1u);
    EXPECT_EQ(Count("ZYM_SetPowerState : from = 0, to = 1"), 1u);
    EXPECT_EQ(Count("dump_ZylJostra_PowerState() - magic = "), 2u);
    EXPECT_EQ(Count("deinitializing hardware manager"), 0u);
    std::uint32_t mode = 0;
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
}

INSTANTIATE_TEST_SUITE_P(Chips, FarvaleWattmode, testing::Values(kQuistId, kNambreId),
                         [](const auto& test) {
                             return test.param == kQuistId ? "Quist" : "Nambre";
                         });

// Back to the boot mode: the change, dynamic state management left with entry 0, the SMIO
// index back to 0 (index 2: 0x1A0 into 0x19E, bits 8:6 of 0x1A2 into its bits 2:0), no SMC
// message, and the manager shut down.
TEST(FarvaleWattmodeBoot, TheBootModeLeavesDynamicStatesResetsTheSmioAndStopsTheManager)
{
    const DeviceHandle handle = StartBoard(
        PowerBoard(kQuistId, {{"399", 0x81}, {"414", 0x1111}, {"416", 0x2222}, {"418", 0x143}}));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Count("ZYM_SetPowerState : from = 1, to = 0"), 1u);
    EXPECT_EQ(Count("Disable DPM : ZYM_DisableDynamicStateManagement = 1"), 1u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), kStored);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(414), 0x2222u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(418), 0x145u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(399), 0x01u);
    EXPECT_EQ(SmcMessages(), Words{0x5E}) << "only the non-boot mode is announced";
    EXPECT_EQ(Count("CFVWattmodeControl::SetWMMode() : target WM mode is 0, deinitializing "
                    "hardware manager."),
              1u);
    EXPECT_EQ(Count("deinitialization of hardware manager completed successfully."), 1u);

    // The boot mode again: nothing to do.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Count("CFVWattmodeControl::SetWMMode() - Target mode = 0 is boot state and current "
                    "Wattmode mode is also boot state. No action taken."),
              1u);
    EXPECT_EQ(Count("ZYM_SetPowerState : from"), 2u);
}

CStaticMemoryPoolManager& Pool()
{
    return *CStaticMemoryPoolManager::Instance(1, 0);
}

// A mode past the table, or a stored mode that names none of its entries, changes nothing.
TEST(FarvaleWattmodeRefusals, ModesOutsideTheTableAreRefused)
{
    const DeviceHandle handle = StartBoard(PowerBoard(kNambreId));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(Pool().Save());
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kDefaultTableEntries), PRAVIK_RESULT_FAILED);
    EXPECT_FALSE(Pool().Save()) << "the pool is then not saved";
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), kStored | 1);

    FarvaleBoard::Registers().PokeIndex(kFarvaleScratch, kStored | 7);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Count("(Error) CFVWattmodeControl::SetWMMode - current WM mode = 7 is not one of "
                    "the 3 WM entries."),
              1u);
    EXPECT_EQ(Count("ZYM_SetPowerState : from"), 1u);
}

// The video decoder entry gets its clocks set; from it, the UPLL is put to sleep first.
TEST(FarvaleWattmodeDecoder, TheVideoDecoderEntryTakesItsClocks)
{
    const DeviceHandle handle = StartBoard(PowerBoard(kQuistId));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kQvxEntry), PRAVIK_RESULT_OK);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), kStored | kQvxEntry);
    EXPECT_EQ(Count("CFVWattmodeControl::SetWMMode - QVX state detected.. attempting to set QVX "
                    "clocks"),
              1u);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Count("CFVWattmodeControl::SetWMMode - QVX state detected as current state.. "
                    "putting UPLL into sleep"),
              1u);
}

// Where the display driver runs the power states the mode goes to it (and its restart), and
// neither the manager nor a register is touched.
TEST(FarvaleWattmodeDriver, TheDriverTakesTheModeWhereItRunsThePowerStates)
{
    FarvaleBoard board = PowerBoard(kNambreId);
    board.machineSections["display_driver"] = {
        {"adapters",
         {{{"index", 3},
           {"bus", 1},
           {"power_states", {{"levels", 3}, {"table", HexBytes(ThreeStateTableBytes())}}}}}}};
    const DeviceHandle handle = StartBoard(board);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim::ActiveMachine()->DisplayDriver().adapters[0].modes, Words{2});
    EXPECT_EQ(sim::ActiveMachine()->DisplayDriver().adapters[0].restarts, 1u);
    EXPECT_EQ(Count("WM_Initialize"), 0u);
    EXPECT_EQ(Count("No of WM entries"), 0u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), 0u);
    EXPECT_EQ(SmcMessages(), Words{});
    EXPECT_EQ(PRAVIK_WM_QueryInferredStatesGeneration(handle), PRAVIK_RESULT_FAILED);
}

}  // namespace
}  // namespace pravik::test

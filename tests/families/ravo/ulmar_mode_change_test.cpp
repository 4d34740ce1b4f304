// The Ulmar power-state control's mode change on simulated boards with a power-state table in
// the video BIOS, through the power-state exports over the power-state manager on its dummy
// back end: the boot clocks, the dynamic-state restart (around register 1513 while DPM runs),
// the state change from entry 0 with the scratch write, the lanes of the target and the
// disable after a boot-class state; and the mode of a Dulmo chip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/base/settings.h"
#include "pravik/frame/pravik.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/mode_change_support.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kScratch = 7943;

// Entry 0 the boot state (16 lanes), entry 1 a performance state (8 lanes), entry 2 one with
// 32 lanes, more than the back end takes.
nlohmann::json ModeChangeImage(std::uint16_t deviceId)
{
    return WithManagerTables(RavoBoard::Image(deviceId), 2700,
                             {{.classification = sim::kWattmodeBootState, .caps = 15u << 3},
                              {.classification = sim::kWattmodePerformanceClass, .caps = 7u << 3},
                              {.classification = sim::kWattmodePerformanceClass, .caps = 31u << 3}},
                             12);
}

// The RLC runs; DPM on or off; the scratch register holds a mode the change ignores (the
// aperture test, which writes patterns there, is skipped).
RavoBoard ModeBoard(bool dpm, std::uint16_t deviceId = kKnownRevisionId)
{
    RavoBoard board(deviceId);
    board.image = ModeChangeImage(deviceId);
    board.registers = {{"390", dpm ? "0x1" : "0x0"},
                       {"4032", "0x1"},
                       {"1513", "0x5A"},
                       {std::to_string(kScratch), "0x40000002"}};
    board.configureFlags = kConfigSkipRegisterApertureCheck;
    return board;
}

DeviceHandle StartWithDummyBackEnd(const RavoBoard& board)
{
    const DeviceHandle handle = board.Start();
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
    return handle;
}

std::uint32_t Scratch()
{
    return RavoBoard::Registers().PeekIndex(kScratch);
}

TEST(UlmarModeChange, WithDpmOffTheChangeStartsDynamicStatesAndGoesFromEntryZero)
{
    const DeviceHandle handle = StartWithDummyBackEnd(ModeBoard(false));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10001), PRAVIK_RESULT_OK) << "low 16 bits: 1";
    EXPECT_THAT(
        ModeChangeLines(),
        ElementsAre(
            "No of WM entries = 3", "Entry = 0, classification = 0x1, id = 0x0, bios index = 0",
            "Entry = 1, classification = 0x0, id = 0x0, bios index = 1",
            "Entry = 2, classification = 0x0, id = 0x0, bios index = 2",
            "CUlmarWattmodeControl::SetWMMode() WM mode = 1 is valid !!",
            "Setting clocks to default boot state clocks", "ZYM_EnableDynamicStateManagement : 1",
            "CURRENT WM MODE = 0", "ZYM_SetPowerState : from = 0, to = 1",
            "ZYM_SetPowerState : result = 1", "ZYM_GetBusParameters() result = 1",
            "ZYM_GetBusParameters() current bus lanes = 16",
            "ZYM_GetBusParameters() current bus speed = 2500",
            "ZYM_GetBusParameters() maximum bus lanes = 16",
            "ZYM_GetPCIeLaneWidth() current lanes = 16", "ZYM_GetPCIeLaneWidth() target lanes = 8",
            "ZYM_SetPCIeLaneWidth() result = 1", "ZYM_GetPCIeLaneWidth() new bus lanes = 8"));
    // The boot clocks are asked for before the manager's calls.
    EXPECT_EQ(LogLines("CUlmarClockControl::SetClocks, result").size(), 1u);
    EXPECT_EQ(RegisterWrites(kScratch), (std::vector<std::uint32_t>{0xC0000001}));
    std::uint32_t mode = 0;
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);

    // Again from entry 0, whatever the scratch register says.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 0, to = 1").size(), 2u);
    EXPECT_EQ(LogLines("CURRENT WM MODE = 0").size(), 2u);
}

TEST(UlmarModeChange, WithDpmOnDynamicStatesAreDisabledAroundTheGpioPadAndStartedAgain)
{
    const DeviceHandle handle = StartWithDummyBackEnd(ModeBoard(true));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = ModeChangeLines();
    const std::vector<std::string> restart(lines.begin() + 6, lines.begin() + 11);
    EXPECT_THAT(restart, ElementsAre("ZYM_DisableDynamicStateManagement : ", "GPIOPAD_Y = 0x5a",
                                     "GPIOPAD_Y = 0x5a", "ZYM_DisableDynamicStateManagement : 1",
                                     "CURRENT WM MODE = 0"));
    EXPECT_TRUE(LogLines("ZYM_EnableDynamicStateManagement : ").empty()) << "not logged";
    EXPECT_EQ(Scratch(), 0xC0000001u);
}

// The boot state's classification is exactly 1: dynamic state management is disabled with
// entry 0 after the lane step.
TEST(UlmarModeChange, ABootClassStateDisablesDynamicStatesAfterTheLanes)
{
    const DeviceHandle handle = StartWithDummyBackEnd(ModeBoard(false));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = ModeChangeLines();
    const std::vector<std::string> last(lines.end() - 3, lines.end());
    EXPECT_THAT(last, ElementsAre("ZYM_GetPCIeLaneWidth() target lanes = 16",
                                  "Disable DPM : ZYM_DisableDynamicStateManagement ",
                                  "Disable DPM : ZYM_DisableDynamicStateManagement = 1"));
    EXPECT_EQ(Scratch(), 0xC0000000u);
}

// The state is in force and recorded, but the lane change fails the result.
TEST(UlmarModeChange, ALaneCountTheBackEndRefusesFailsTheChange)
{
    const DeviceHandle handle = StartWithDummyBackEnd(ModeBoard(false));
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("ZYM_GetPCIeLaneWidth() target lanes = 32").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_SetPCIeLaneWidth() result = 2").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_GetPCIeLaneWidth() new bus lanes = 16").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_GetPCIeLaneWidth() : returned failure.").size(), 1u);
    EXPECT_EQ(Scratch(), 0xC0000002u);
}

TEST(UlmarModeChange, AModeOutsideTheTableChangesNothing)
{
    const DeviceHandle handle = StartWithDummyBackEnd(ModeBoard(false));
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_TRUE(LogLines("is valid !!").empty());
    EXPECT_TRUE(RegisterWrites(kScratch).empty());
}

// The power-state host knows the Dulmo chip's revision, so its manager starts and the mode is
// read; without a back end for the family the manager stands without a hardware manager.
TEST(UlmarModeChange, ADulmoChipReadsItsMode)
{
    RavoBoard board = ModeBoard(false, kDulmoId);
    board.registers[std::to_string(kScratch)] = "0x80000001";
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t mode = 0;
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(LogLines("KIVO_LOG : ZYM_Initialize, hwrev = 1").size(), 1u);
    EXPECT_TRUE(LogLines("Unknown device type").empty());
}

}  // namespace
}  // namespace pravik::test

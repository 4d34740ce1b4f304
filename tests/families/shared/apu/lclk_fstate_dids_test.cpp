// An LCLK change while LCLK DPM runs, through the clock export on the APUs that make it so
// (Calvik, Tezlin): LCLK DPM switched off with the family's service, the new DID in all eight
// F-states with their other fields kept, DPM switched on again, the divider itself left alone;
// and the first step that fails named with its owner.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/families/tezlin/tezlin_gnb_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kLclkClockId = 2;
constexpr std::uint32_t kFstates = 8;

// What the test sees of a family's LCLK DPM on its simulated APU.
struct LclkFamily {
    const char* name;
    const char* owner;
    // A started board with LCLK DPM running and F-state n holding DID 0x10 + n; the disable
    // service unanswered when asked.
    DeviceHandle (*start)(bool disableAnswered);
    std::uint32_t (*smuWord)(std::uint32_t address);
    std::vector<std::uint32_t> (*services)();
    std::uint32_t (*stateWord)(std::uint32_t state);  // the SMU address of F-state n
    std::uint32_t (*boardWord)(std::uint32_t state);  // its word as the board starts
    unsigned didShift;                                // of the DID's byte in the word
    std::uint32_t control;                            // the SMU address of the control word
    std::uint32_t controlOn;
    std::vector<std::uint32_t> offAndOn;  // the services that switch DPM off and on
    // The divider itself was written.
    bool (*dividerWritten)();
};

constexpr std::uint32_t kCalvikControl = 0x1F300;

std::uint32_t CalvikState(std::uint32_t state)
{
    return 0x1F200 + 0x20 * state;
}

std::uint32_t CalvikBoardWord(std::uint32_t state)
{
    return 0xE0000000 | (0x40 + state) << 16 | (0x10 + state) << 8 | 1;
}

const LclkFamily kCalvikLclk = {
    "Calvik",
    "CCalvikClockControl",
    [](bool disableAnswered) {
        CalvikBoard board = CalvikApuBoard();
        for (std::uint32_t state = 0; state < kFstates; ++state) {
            SetSmu(board, CalvikState(state), CalvikBoardWord(state));
        }
        SetSmu(board, kCalvikControl, 0xAB01);
        board.block["smu_service_answers"] = disableAnswered;
        return board.Start();
    },
    [](std::uint32_t address) { return SmuWord(address); },
    [] { return CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Services(); },
    CalvikState,
    CalvikBoardWord,
    8,
    kCalvikControl,
    0xAB01,
    {9, 9},
    [] { return !RegisterWrites(0x182).empty(); },
};

constexpr std::uint32_t kTezlinControl = 0x3FDC8;
constexpr std::uint32_t kTezlinStatus = 0x3F818;
constexpr std::uint32_t kTezlinLclkDivider = 0xC0500094;

std::uint32_t TezlinState(std::uint32_t state)
{
    return 0x3FD00 + 20 * state;
}

std::uint32_t TezlinBoardWord(std::uint32_t state)
{
    return 1u << 24 | (0x10 + state) << 16 | (0x40 + state) << 8 | 0x5A;
}

std::uint32_t TezlinSmuWord(std::uint32_t address)
{
    return TezlinBoard::Registers().Smu().Read(address);
}

const LclkFamily kTezlinLclk = {
    "Tezlin",
    "CTezlinClockControl",
    [](bool disableAnswered) {
        TezlinBoard board = TezlinGnbBoard();
        for (std::uint32_t state = 0; state < kFstates; ++state) {
            board.block["smu"][HexKey(TezlinState(state))] = TezlinBoardWord(state);
        }
        board.block["smu"][HexKey(kTezlinControl)] = 0x0100AB00;
        board.block["smu"][HexKey(kTezlinStatus)] = 0x11 | 1u << 2;  // DPM running
        if (!disableAnswered) {
            board.block["service_answers"] = {{"0x1F", 0}};
        }
        return board.Start();
    },
    TezlinSmuWord,
    [] {
        std::vector<std::uint32_t> services;
        for (const auto& message :
             TezlinBoard::Registers().Blocks<sim::ApuSmuDeviceBlocks>().Service().Log()) {
            services.push_back(message.message);
        }
        return services;
    },
    TezlinState,
    TezlinBoardWord,
    16,
    kTezlinControl,
    0x0100AB00,
    {0x1F, 0x1E},
    [] { return TezlinSmuWord(kTezlinLclkDivider) != 0; },
};

void PrintTo(const LclkFamily* family, std::ostream* out)
{
    *out << family->name;
}

class LclkChangeUnderDpm : public testing::TestWithParam<const LclkFamily*> {};

TEST_P(LclkChangeUnderDpm, PutsTheDidIntoEveryFstateBetweenDpmOffAndOn)
{
    const LclkFamily& family = *GetParam();
    const DeviceHandle handle = family.start(true);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kLclkClockId, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(family.services(), family.offAndOn);
    EXPECT_EQ(family.smuWord(family.control), family.controlOn);
    const std::uint32_t didMask = 0xFFu << family.didShift;
    const std::uint32_t did = (family.smuWord(family.stateWord(0)) & didMask) >> family.didShift;
    EXPECT_NE(did, 0x10u);
    for (std::uint32_t state = 0; state < kFstates; ++state) {
        EXPECT_EQ(family.smuWord(family.stateWord(state)),
                  (family.boardWord(state) & ~didMask) | did << family.didShift)
            << "F-state " << state;
    }
    EXPECT_FALSE(family.dividerWritten());
    EXPECT_TRUE(LogLines("::SetLCLK() - ").empty());
}

// DPM that cannot be switched off fails the change before any F-state is written.
TEST_P(LclkChangeUnderDpm, AFailedDisableIsNamedAndLeavesTheFstates)
{
    const LclkFamily& family = *GetParam();
    const DeviceHandle handle = family.start(false);
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, kLclkClockId, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines(std::string(family.owner) + "::SetLCLK() - Failed to disable LCLK DPM").size(),
        1u);
    for (std::uint32_t state = 0; state < kFstates; ++state) {
        EXPECT_EQ(family.smuWord(family.stateWord(state)), family.boardWord(state))
            << "F-state " << state;
    }
    EXPECT_FALSE(family.dividerWritten());
}

INSTANTIATE_TEST_SUITE_P(Apus, LclkChangeUnderDpm, testing::Values(&kCalvikLclk, &kTezlinLclk),
                         [](const testing::TestParamInfo<const LclkFamily*>& param) {
                             return std::string(param.param->name);
                         });

}  // namespace
}  // namespace pravik::test

// The power-state manager's Gorvale back end on simulated Borrak and Ziben boards, through the
// library's entry points: start-up for family 110, setup, dynamic state management with the
// firmware image and the 3012-byte state table in SMC RAM, a change of power state, the
// disable and the tear-down; and a board whose SMC never leaves reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale_smc.h"
#include "pravik/powerstate/host.h"
#include "pravik/powerstate/processwmtables.h"
#include "pravik/powerstate/zym_frontend.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/powerstate/gorvale_power_board.h"
#include "tests/powerstate/gorvale_power_fixture.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::uint32_t kStateTable = 0x1000;  // the placeholder images' header
constexpr std::uint32_t kInitialState = 184;
constexpr std::uint32_t kAcpiState = 336;
constexpr std::uint32_t kUlvState = 488;
constexpr std::uint32_t kDriverState = 640;
constexpr std::uint32_t kLevelSize = 148;
constexpr std::uint32_t kEngineClock = 4 + 16 + 24;  // in a state: its header, then the level's
constexpr std::uint32_t kVddc = 4 + 84;

// The chips of the boards: the Borrak board's revision 1 has ULV off, Ziben's 70 on.
struct Chip {
    std::uint16_t deviceId;
    const char* name;
    std::uint32_t imageBytes;
    bool ulv;
};

class GorvalePowerBoardTest : public testing::TestWithParam<Chip> {
protected:
    void Start(const char* smcParam = "smc_in_reset")
    {
        ASSERT_NE(GorvalePowerBoard(GetParam().deviceId, smcParam).Start(), 0u);
        instance = BoardPowerInstance(GorvaleBoard::Device());
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        hwMgr = instance->hwMgr;
        ASSERT_NE(hwMgr, nullptr);
        for (std::uint32_t i = 0; i < 3; ++i) {
            states.emplace_back(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
            ASSERT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, i, State(i)), 1u) << i;
        }
    }
    void TearDown() override { KIVO_SetHost(nullptr); }

    ZYM_PowerState* State(std::size_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(states[index].data());
    }
    static sim::GorvaleSmcBlocks& Smc()
    {
        return GorvaleBoard::Registers().Blocks<sim::GorvaleSmcBlocks>();
    }
    // A word of SMC RAM as the SMC reads it (big-endian bytes, first byte highest).
    static std::uint32_t Ram(std::uint32_t address) { return Smc().Memory().Read(address); }
    static std::uint32_t Table(std::uint32_t offset) { return Ram(kStateTable + offset); }
    static std::vector<std::uint32_t> Messages() { return MessageIds(Smc().Smc()); }

    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
    std::vector<std::vector<std::uint8_t>> states;
};

TEST_P(GorvalePowerBoardTest, RunsFromInitialiseToTearDown)
{
    Start();
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);

    // The chip's image at 0x10000, its last dword and nothing after it.
    const ZylGorvaleSmcFirmware* firmware = ZylGorvale_GetSmcFirmware(hwMgr->hwRevision);
    ASSERT_EQ(firmware->section.byteCount, GetParam().imageBytes);
    const std::uint32_t last = firmware->section.byteCount - 4;
    const std::uint8_t* tail = firmware->section.bytes + last;
    EXPECT_EQ(Ram(0x10000), 0x04520000u);
    EXPECT_EQ(Ram(0x10000 + last),
              std::uint32_t{tail[0]} << 24 | tail[1] << 16 | tail[2] << 8 | tail[3]);
    EXPECT_EQ(Ram(0x10000 + last + 4), 0u);
    EXPECT_EQ(Ram(0), 0x0E004040u);
    EXPECT_EQ(Gorvale_IsSmcRunning(hwMgr), 1u);

    // The state table: GDDR5 in the system flags, the VDDC mask; the initial state with the
    // boot clocks at 1050 mV (the first step not below: 1100 mV, index 3), DC allowed; the ACPI
    // state at the ACPI entry's 850 mV with no engine clock; the driver state a copy of the
    // initial; the ULV state too (the table has no ULV state).
    EXPECT_EQ(Table(0) >> 16 & 0xFFu, 4u);
    EXPECT_EQ(Table(132), 0x0700u);
    EXPECT_EQ(Table(4 + 3 * 4), 0x400u);
    EXPECT_EQ(Table(kInitialState), 0x01010000u);
    EXPECT_EQ(Table(kInitialState + kEngineClock), 60000u);
    EXPECT_EQ(Table(kInitialState + kVddc), 1100u << 16 | 3u << 8);
    EXPECT_EQ(Table(kAcpiState), 0x00010000u);
    EXPECT_EQ(Table(kAcpiState + kEngineClock), 0u);
    EXPECT_EQ(Table(kAcpiState + kVddc), 850u << 16);
    EXPECT_EQ(Table(kDriverState + kEngineClock), 60000u);
    EXPECT_EQ(Table(kUlvState + kEngineClock), 60000u);
    EXPECT_THAT(Messages(), ElementsAre(GorvaleSmc_NoDisplay));

    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_EQ(Table(kDriverState), 0x01030000u);
    EXPECT_EQ(Table(kDriverState + 2 * kLevelSize + kEngineClock), 90000u);
    EXPECT_EQ(Table(kDriverState + kVddc), 900u << 16 | 1u << 8);
    EXPECT_EQ(Table(kDriverState + 3 * kLevelSize + kEngineClock), 0u);
    // With ULV on, the change disables it first.
    std::vector<std::uint32_t> change = {GorvaleSmc_NoDisplay,      GorvaleSmc_DisableUlv,
                                         GorvaleSmc_RestrictLevels, GorvaleSmc_SetEnabledLevels,
                                         GorvaleSmc_Halt,           GorvaleSmc_ResumeRequest,
                                         GorvaleSmc_Resume,         GorvaleSmc_SwitchToSwState};
    if (!GetParam().ulv) {
        change.erase(change.begin() + 1);
    }
    EXPECT_EQ(Messages(), change);

    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(1)), 1u);
    EXPECT_EQ(Gorvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    // The table has no CAC leakage table: every level's standard VDDC is its VDDC.
    EXPECT_THAT(LogLines("has failed"),
                Each(HasSubstr("CAC Leakage Table does not exist, using vddc.")));
}

// The SMC stays in reset: the enable starts it in vain, no message is sent, and the state change
// fails with its first message (its uploads still run: the list keeps the first failure).
TEST_P(GorvalePowerBoardTest, AnSmcKeptInResetFailsTheStateChange)
{
    Start("smc_stays_halted");
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Gorvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 2u);
    EXPECT_EQ(Table(kDriverState), 0x01030000u);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

INSTANTIATE_TEST_SUITE_P(Chips, GorvalePowerBoardTest,
                         testing::Values(Chip{kBorrakId, "Borrak", 61776, false},
                                         Chip{kZibenId, "Ziben", 58228, true}),
                         [](const auto& test) { return test.param.name; });

}  // namespace

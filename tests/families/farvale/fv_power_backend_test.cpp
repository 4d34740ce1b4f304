// The power-state manager's Farvale back end on a simulated Morvane board, through the
// library's entry points: start-up, setup with the MC microcode, dynamic state management with
// the SMC state table and SPLL table in SMC RAM, a change of power state, the disable and the
// tear-down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "tests/families/farvale/fv_power_board_fixture.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::uint32_t kStateTable = 0xB284;
constexpr std::uint32_t kDriverState = 656;
constexpr std::uint32_t kLevelSize = 148;
constexpr std::uint32_t kDriverStateSize = 2372;
constexpr std::uint32_t kSpllTable = 0x70DC;
constexpr std::uint32_t kEngineClock = 16 + 24;

std::vector<std::uint8_t> Entry(ZYM_HwMgr* hwMgr, std::uint32_t index)
{
    std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + ZylFarvale_PowerStateSize, 0);
    EXPECT_EQ(
        ZYM_GetWattmodeTableEntry(hwMgr, index, reinterpret_cast<ZYM_PowerState*>(state.data())),
        1u);
    return state;
}

const ZYM_PowerState* StateOf(const std::vector<std::uint8_t>& state)
{
    return reinterpret_cast<const ZYM_PowerState*>(state.data());
}

TEST(FarvalePowerBackEnd, RunsOnTheMorvaneBoard)
{
    ASSERT_NE(FarvalePowerBoard().Start(), 0u);
    WM_Instance* instance = FarvaleBoardInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ZYM_HwMgr* hwMgr = instance->hwMgr;
    ASSERT_NE(hwMgr, nullptr);
    EXPECT_EQ(hwMgr->functions.getPowerStateSize(hwMgr), 404u);
    const std::vector<std::uint8_t> boot = Entry(hwMgr, 0);
    const std::vector<std::uint8_t> performance = Entry(hwMgr, 1);

    // Setup loads the MC microcode through the sequencer's load handshake.
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    EXPECT_EQ(FarvaleBoard::Registers().McUcodeLoad().Requests(), 1u);

    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, StateOf(boot)), 1u);
    EXPECT_THAT(FarvaleSmcMessages(), ElementsAre(93u));
    EXPECT_EQ(FarvaleSmcWord(kStateTable + 200 + 4 + kEngineClock), 10000u);
    EXPECT_EQ(FarvaleSmcWord(kSpllTable) >> 25, 2u);

    ASSERT_EQ(ZYM_SetPowerState(hwMgr, StateOf(boot), StateOf(performance)), 1u);
    // CAC (with its long-term average) and power containment come on after the switch.
    EXPECT_THAT(FarvaleSmcMessages(),
                ElementsAre(93u, 65u, 130u, 16u, 17u, 32u, 122u, 110u, 83u, 89u));
    EXPECT_THAT(FarvaleSmcRam(kStateTable + kDriverState, 2), ElementsAre(1, 3));
    EXPECT_EQ(FarvaleSmcWord(kStateTable + kDriverState + 4 + 2 * kLevelSize + kEngineClock),
              50000u);
    const std::vector<std::uint8_t> beyond = FarvaleSmcRam(
        kStateTable + kDriverState + 4 + 3 * kLevelSize, kDriverStateSize - 4 - 3 * kLevelSize);
    EXPECT_EQ(beyond, std::vector<std::uint8_t>(beyond.size(), 0));

    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, StateOf(performance)), 1u);
    EXPECT_EQ(FarvaleSmcMessages().back(), 132u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    KIVO_SetHost(nullptr);
    std::vector<std::string> failures = LogLines("has failed");
    std::erase_if(failures, [](const std::string& line) {
        return line.find("interrupt.") != std::string::npos;
    });
    // The one-level boot state given to the enable has no power boost limit.
    EXPECT_THAT(failures, ElementsAre(HasSubstr("Invalid number of performance levels")));
}

// The family's machine file started; the position of its Morvane board among the devices.
std::optional<std::uint32_t> StartMachineFilesMorvane()
{
    std::ifstream file(SourceDir() / "machines" / "farvale.json");
    if (StartMachine(nlohmann::json::parse(file)) == 0) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < CTool::Instance().GetDeviceCount(); ++i) {
        if (CTool::Instance().GetDevice(i)->GetDeviceID() == kMorvaneId) {
            return i;
        }
    }
    return std::nullopt;
}

// The Morvane board of the family's machine file: the back end's enable leaves the state table
// and the SPLL table in its SMC RAM; the boot state's three levels carry the firmware
// information's default engine clock (500 MHz), patched in by the back end.
TEST(FarvalePowerBackEnd, RunsOnTheMachineFilesMorvaneBoard)
{
    const std::optional<std::uint32_t> position = StartMachineFilesMorvane();
    ASSERT_TRUE(position.has_value());
    CGraphicsDevice* morvane = CTool::Instance().GetDevice(*position);
    auto* gpu = sim::FindModel<sim::FarvaleRegisterBlock>(*sim::ActiveMachine(), 0xFC000000);
    ASSERT_NE(gpu, nullptr);
    WM_Instance* instance = FarvaleBoardInstance(*morvane);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ZYM_HwMgr* hwMgr = instance->hwMgr;
    const std::vector<std::uint8_t> boot = Entry(hwMgr, 0);
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, StateOf(boot)), 1u);
    EXPECT_THAT(FarvaleSmcMessages(*gpu), ElementsAre(93u));
    EXPECT_EQ(FarvaleSmcWord(kStateTable + 200 + 4 + kEngineClock, *gpu), 50000u);
    EXPECT_EQ(FarvaleSmcWord(kSpllTable, *gpu) >> 25, 2u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    KIVO_SetHost(nullptr);
}

// The Morvane board's table, of the variable state layout: the device's table exports read the
// three states the power-state manager reads, with their levels and names.
TEST(FarvalePowerBackEnd, TheTableExportsReadTheMorvaneStatesTheManagerReads)
{
    const std::optional<std::uint32_t> position = StartMachineFilesMorvane();
    ASSERT_TRUE(position.has_value());
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(*position, &handle), PRAVIK_RESULT_OK);
    std::uint32_t modes = 0;
    ASSERT_EQ(PRAVIK_WM_GetNumWMModes(handle, &modes), PRAVIK_RESULT_OK);
    EXPECT_EQ(modes, 3u);
    char text[512] = {};
    ASSERT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, 1, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(text, HasSubstr("STATE = 2 : ENG = 500 MHz, MEM = 900 "));
    std::uint32_t mode = 9;
    ASSERT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &mode, "PERF"), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
    WM_Instance* instance = FarvaleBoardInstance(*CTool::Instance().GetDevice(*position));
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_EQ(ZYM_GetNumberOfWattmodeTableEntries(instance->hwMgr), modes);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    KIVO_SetHost(nullptr);
}

}  // namespace

// The Hirvale back end's thermal controller, BACO and DPM control on a simulated Varrow board,
// through the manager's slots and tables: the table's type-18 controller started with the fan
// table in SMC RAM, the die temperature and the fan's speed from the board's sensors, forced
// levels the SMC reports, the activity soft register, and BACO in and out with the scratch
// registers cleared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/status_baco.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/varrow/varrow_baco_blocks.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"
#include "tests/powerstate/fan_curve.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kBacoCapability = 0x20000;  // of the table's platform caps

// The capability is OR-ed in, so the platform caps HirvaleBoardTable already set stay in the
// table.
sim::WattmodeTable FanBoardTable()
{
    sim::WattmodeTable table = HirvaleBoardTable();
    AddTestFanCurve(table, WM_ThermalController_Hirvale);
    table.platformCaps |= kBacoCapability;
    return table;
}

// 100 % at duty 255, a fan at 3000 RPM, the die at 62 degrees; DPM running.
class HirvaleBoardControl : public HirvaleBoardBackEnd, public testing::Test {
protected:
    // The order matters: the table and board values have to be in place before DPM is enabled, and
    // started is taken last, so that the messages of the enable itself don't count as a test's
    // own.
    void SetUp() override
    {
        Start(HirvalePowerBoard(nlohmann::json::object({{"fan_rpm", 3000},
                                                        {"temperature_c", 62},
                                                        {"smc_registers", {{"0xC0300068", 255}}}}),
                                FanBoardTable()));
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
        data = ZylHirvale_PrivateDataOf(hwMgr);
        started = Messages().size();
    }
    // The log is never cut and started doesn't move on, so a second call in one test returns the
    // earlier messages again, followed by the later ones.
    std::vector<std::uint32_t> NewMessages()
    {
        const std::vector<std::uint32_t> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(started), all.end()};
    }
    static sim::VarrowRegisterBlock& Gpu() { return VarrowBoard::Registers(); }

    // The manager's own private record, not a copy: a mask a test writes here is what the next
    // slot call works with.
    ZylHirvalePrivateData* data = nullptr;
    std::size_t started = 0;
};

TEST_F(HirvaleBoardControl, TheThermalControllerRunsOnTheBoardsSensorsAndFan)
{
    ASSERT_EQ(hwMgr->thermalController.type, WM_ThermalController_Hirvale);
    // The limits are in thousandths of a degree; the upper one, 90000, comes back below as 90 in
    // the SMC word.
    WM_TemperatureRange range{0, 90000};
    ASSERT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->startThermalControllerTable, &range, nullptr), 1u);
    EXPECT_THAT(NewMessages(), ElementsAre(0x10A, 0x5B));
    // The fan table at the header's address: 30, 60 and the table's highest degrees over 255.
    EXPECT_EQ(Ram(HirvaleImage_FanTable), 0x0000001Eu);
    // The upper half is 60 degrees. The lower half is tMax, held in hundredths and rounded to the
    // nearest degree: 10450 would give (10450 + 50) / 100 = 105.
    EXPECT_EQ(Ram(HirvaleImage_FanTable + 4),
              0x003C0000u | (hwMgr->thermalController.tMax + 50u) / 100);
    EXPECT_EQ(Ram(HirvaleImage_FanTable + 32) >> 16, 255u);
    // The shift binds before the mask, so this reads the 16 bits from bit 8 upwards.
    EXPECT_EQ(SmcWord(0xC030000C) >> 8 & 0xFFFFu, 90u);
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 30)));

    std::uint32_t temperature = 0;
    ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
    EXPECT_EQ(temperature, 62000u);
    // Moving the sensor between two reads shows that the second answer is measured again and not
    // kept from the first.
    Gpu().Blocks<sim::VarrowThermalBlocks>().DieSensors().Set(sim::VarrowThermalBlocks::kDie, 97);
    ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
    EXPECT_EQ(temperature, 97000u);

    std::uint32_t rpm = 0;
    ASSERT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &rpm), 1u);
    EXPECT_EQ(rpm, 3000u);
    ASSERT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), 1u);
    // Half of the full duty 255 is 127.5, and the expected 128 shows that it is rounded up, not
    // cut to 127.
    EXPECT_EQ(SmcWord(0xC0300064) & 0xFFu, 128u);
    EXPECT_EQ(NewMessages().back(), 0x5Cu);
    ASSERT_EQ(hwMgr->functions.stopThermalController(hwMgr), 1u);
    EXPECT_EQ(SmcWord(0xC030000C) >> 24 & 0x3u, 0x3u);
}

TEST_F(HirvaleBoardControl, ForcedLevelsAreReportedBackByTheSmc)
{
    // Two engine and two memory levels make level 1 the highest of both. PCIe has a single level,
    // so forcing the highest sends no 0x147 and the list below has none.
    data->sclkDpmEnableMask = 0x3;
    data->mclkDpmEnableMask = 0x3;
    data->pcieDpmEnableMask = 0x1;
    ASSERT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 1u);
    EXPECT_EQ(SmcWord(0xC0200014) >> 16 & 0x1Fu, 1u);
    EXPECT_EQ(SmcWord(0xC0200014) >> 8 & 0xFu, 1u);
    ASSERT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    // The lowest force sends just one 0x104, for the engine, so the memory field isn't checked
    // again here.
    EXPECT_EQ(SmcWord(0xC0200014) >> 16 & 0x1Fu, 0u);
    ASSERT_EQ(hwMgr->functions.unforceDPMLevels(hwMgr), 1u);
    EXPECT_THAT(NewMessages(), ElementsAre(0x104, 0x131, 0x104, 0x41, 0x132, 0x148));

    // 0x6500 is 101 times 256, one percent too many, so the 100 read below also covers the clamp.
    Smc().Ram().Write(std::uint32_t{HirvaleImage_SoftRegisters} + HirvaleSoft_AverageActivity,
                      0x6500);
    std::uint32_t percent = 0;
    ASSERT_EQ(hwMgr->functions.getCurrentActivityPercent(hwMgr, &percent), 1u);
    EXPECT_EQ(percent, 100u);
}

TEST_F(HirvaleBoardControl, BacoPowersTheChipOffAndBackWithTheScratchRegistersCleared)
{
    // This has to stop the test, because calling an empty slot would crash it.
    ASSERT_NE(hwMgr->functions.enterBACOState, nullptr);
    EXPECT_EQ(hwMgr->functions.isHwBACOPresent(hwMgr), 1u);
    for (std::uint32_t index = 0x5C9; index <= 0x5D8; ++index) {
        // Each scratch register gets its own index, which is never 0, so a zero read after the
        // exit can come only from the clearing.
        VarrowBoard::Device().MMRegWrite32(index, index);
    }
    ASSERT_EQ(hwMgr->functions.enterBACOState(hwMgr), 1u);
    EXPECT_TRUE(Gpu().Blocks<sim::VarrowBacoBlocks>().ChipPower().Off());
    EXPECT_EQ(hwMgr->functions.isInBACOState(hwMgr), 1u);
    // Peek takes a byte address, hence index times 4. The value outlives the entry, which places
    // the clearing in the exit.
    EXPECT_EQ(Gpu().Peek(0x5C9 * 4), 0x5C9u);
    ASSERT_EQ(hwMgr->functions.exitBACOState(hwMgr), 1u);
    EXPECT_FALSE(Gpu().Blocks<sim::VarrowBacoBlocks>().ChipPower().Off());
    EXPECT_EQ(hwMgr->functions.isInBACOState(hwMgr), 0u);
    for (std::uint32_t index = 0x5C9; index <= 0x5D8; ++index) {
        EXPECT_EQ(VarrowBoard::Device().MMRegRead32(index), 0u) << index;
    }
    // The engine PLL bypassed on the way in, its change requests dropped again.
    EXPECT_EQ(SmcWord(0xC0500140) & 0x9u, 0x9u);
    EXPECT_EQ(SmcWord(0xC0500144) & 0xC00000u, 0u);
}

}  // namespace

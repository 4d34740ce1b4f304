// The Glent internal thermal controller (type 14 on family 95), chosen at start-up by the
// thermal selection with the dummy back end standing in for the family's: thresholds in
// degrees + 49 in 0x1CD, the interrupt masks in its bits 24 and 25, the reading in 0x19E.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/glent/glent_thermal.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

constexpr std::uint32_t kGlentThermalControl = 0x1CD * 4;
constexpr std::uint32_t kReading = 0x19E * 4;
constexpr std::uint32_t kGlentThermalMasks = 3u << 24;

class GlentThermal : public DummyManager {
protected:
    void SetUp() override
    {
        modules.glent = ZylDummy_Initialize;
        sim::WattmodeTable table = TwoStateTable(4);
        table.thermalController = {.type = WM_ThermalController_Glent};
        StartManager(kGlentAsicId, BaseImage(sim::WattmodeTableBytes(table)));
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
        ZYM_SetModules(&modules);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    }
    void TearDown() override
    {
        if (instance != nullptr && instance->hwMgr != nullptr) {
            StopAndExpectEveryBlockReturned();
        }
        DummyManager::TearDown();
    }
    // The tables built again with capability 2:8 on or off.
    void RebuildWithInterrupts(bool on)
    {
        ZYM_DestroyTable(Manager(), &Manager()->startThermalControllerTable);
        ZYM_DestroyTable(Manager(), &Manager()->setTemperatureRangeTable);
        ZYM_PutCap(Manager(), ZYM_CAP(2, 8), on ? 1 : 0);
        ASSERT_EQ(Glent_Thermal_Initialize(Manager()), 1u);
    }
    WM_Result SetRange(std::int32_t minimum, std::int32_t maximum)
    {
        WM_TemperatureRange range{minimum, maximum};
        return ZYM_DispatchTable(Manager(), &Manager()->setTemperatureRangeTable, &range, nullptr);
    }
    static std::uint32_t Field(unsigned shift)
    {
        return GpuOn().Peek(kGlentThermalControl) >> shift & 0xFF;
    }

    ZYM_Modules modules = ZYM_BuiltInModules;
};

TEST_F(GlentThermal, TheSelectionInstallsTheControllerWithoutAFan)
{
    EXPECT_EQ(Manager()->functions.getTemperature, Glent_Thermal_GetTemperature);
    std::uint32_t value = 0;
    ZYM_FanSpeedInfo info{};
    EXPECT_EQ(Manager()->functions.getFanSpeedInfo(Manager(), &info), 2u);
    EXPECT_EQ(Manager()->functions.getFanSpeedPercent(Manager(), &value), 2u);
    EXPECT_EQ(Manager()->functions.getFanSpeedRPM(Manager(), &value), 2u);
    EXPECT_EQ(Manager()->functions.setFanSpeedPercent(Manager(), 50), 2u);
    EXPECT_EQ(Manager()->functions.setFanSpeedRPM(Manager(), 2000), 2u);
    EXPECT_EQ(Manager()->functions.resetFanSpeedToDefault(Manager()), 1u);
    EXPECT_EQ(Manager()->functions.uninitializeThermalController(Manager()), 1u);

    GpuOn().Poke(kGlentThermalControl, 0x00FFFF);
    EXPECT_EQ(Manager()->functions.stopThermalController(Manager()), 1u);
    EXPECT_EQ(GpuOn().Peek(kGlentThermalControl), kGlentThermalMasks | 0x00FFFF);
}

// The minimum is held at 0 and the maximum at what the 8-bit field holds (206 degrees), so a
// warm maximum never wraps to a cold threshold; the other bits of 0x1CD stay.
TEST_F(GlentThermal, TheRangeProgramsBothThresholds)
{
    RebuildWithInterrupts(true);
    const struct {
        std::int32_t minimum;
        std::int32_t maximum;
        std::uint32_t low;
        std::uint32_t high;
    } cases[] = {{-5000, 100000, 49, 149}, {40999, 90000, 89, 139}, {0, 206000, 49, 255},
                 {0, 255000, 49, 255},     {0, 300000, 49, 255},    {210000, 255000, 255, 255},
                 {70000, 70000, 119, 119}};
    for (const auto& c : cases) {
        GpuOn().Poke(kGlentThermalControl, kGlentThermalMasks | 0xC00000AB);
        ASSERT_EQ(SetRange(c.minimum, c.maximum), 1u) << c.maximum;
        EXPECT_EQ(Field(16), c.low) << c.minimum;
        EXPECT_EQ(Field(8), c.high) << c.maximum;
        EXPECT_EQ(GpuOn().Peek(kGlentThermalControl) & 0xFC0000FF, 0xC00000ABu) << c.maximum;
    }
}

// A reversed range is reported and answers 7 with the thresholds kept. The first task has
// masked both interrupts; the last one still runs after the failure and, with capability 2:8,
// unmasks them again.
TEST_F(GlentThermal, AReversedRangeAnswers7AndKeepsTheThresholds)
{
    for (const bool interrupts : {false, true}) {
        RebuildWithInterrupts(interrupts);
        GpuOn().Poke(kGlentThermalControl, 0x2A1B00);
        EXPECT_EQ(SetRange(90000, 80000), 7u);
        EXPECT_EQ(GpuOn().Peek(kGlentThermalControl) & 0xFFFF00, 0x2A1B00u);
        EXPECT_EQ(GpuOn().Peek(kGlentThermalControl) & kGlentThermalMasks,
                  interrupts ? 0u : kGlentThermalMasks);
    }
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(2));
}

// Masked first (bit 24, then bit 25), unmasked last only with capability 2:8.
TEST_F(GlentThermal, TheInterruptsFollowCapability2_8)
{
    for (const bool interrupts : {false, true}) {
        RebuildWithInterrupts(interrupts);
        GpuOn().Poke(kGlentThermalControl, 0);
        const std::size_t from = TraceLines().size();
        WM_TemperatureRange range{0, 90000};
        ASSERT_EQ(
            ZYM_DispatchTable(Manager(), &Manager()->startThermalControllerTable, &range, nullptr),
            1u);
        EXPECT_EQ(GpuOn().Peek(kGlentThermalControl) & kGlentThermalMasks,
                  interrupts ? 0u : kGlentThermalMasks);
        const std::vector<std::uint32_t> writes = RegisterWrites(0x1CD, from);
        ASSERT_GE(writes.size(), 2u);
        EXPECT_EQ(writes[0], 1u << 24);
        EXPECT_EQ(writes[1], kGlentThermalMasks);
        EXPECT_EQ(writes.size(), interrupts ? 6u : 4u);
    }
}

// Bits 7:0 of 0x19E less 49, in thousandths; the bits above are not part of the reading.
TEST_F(GlentThermal, TemperatureReadings)
{
    const struct {
        std::uint32_t raw;
        std::int32_t expected;
    } cases[] = {{0x75, 68000}, {49, 0}, {0, -49000}, {0xFF, 206000}, {0xFFFFFF75, 68000}};
    for (const auto& c : cases) {
        GpuOn().Poke(kReading, c.raw);
        std::uint32_t temperature = 0;
        ASSERT_EQ(Manager()->functions.getTemperature(Manager(), &temperature), 1u);
        EXPECT_EQ(static_cast<std::int32_t>(temperature), c.expected) << c.raw;
    }
}

}  // namespace

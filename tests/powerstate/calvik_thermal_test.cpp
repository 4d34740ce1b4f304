// The Calvik internal thermal controller (type 14 on family 105), chosen at start-up by the
// thermal selection with the dummy back end in the family's place: thresholds in degrees + 49
// in 0x1CE (high bits 7:0, low bits 15:8), the interrupt masks in its bits 24 and 25, the
// reading in bits 10:3 of SMU register 0x1F390.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "pravik/powerstate/calvik/calvik_thermal.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "tests/powerstate/calvik_smu_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

constexpr std::uint32_t kCalvikThermalControl = 0x1CE;
constexpr std::uint32_t kCalvikThermalMasks = 3u << 24;

class CalvikThermal : public CalvikSmuBoard {
protected:
    void SetUp() override
    {
        sim::WattmodeTable table = CalvikBoardTable();
        table.thermalController = {.type = WM_ThermalController_Glent};
        StartSmu(nlohmann::json::object(), table, PolicyKeys());
    }
    virtual Keys PolicyKeys() const { return {{"WM_DisableDriverThermalPolicy", 0}}; }
    WM_Result Dispatch(ZYM_RuntimeTable* table, std::int32_t minimum, std::int32_t maximum)
    {
        WM_TemperatureRange range{minimum, maximum};
        return ZYM_DispatchTable(hwMgr, table, &range, nullptr);
    }
    static std::uint32_t Field(unsigned shift)
    {
        return Register(kCalvikThermalControl) >> shift & 0xFF;
    }
};

TEST_F(CalvikThermal, TheSelectionInstallsTheControllerWithoutAFan)
{
    EXPECT_EQ(hwMgr->functions.getTemperature, Calvik_Thermal_GetTemperature);
    std::uint32_t value = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &value), 2u);
    EXPECT_EQ(hwMgr->functions.setFanSpeedRPM(hwMgr, 2000), 2u);
    EXPECT_EQ(hwMgr->functions.resetFanSpeedToDefault(hwMgr), 1u);

    SetRegister(kCalvikThermalControl, 0x00FFFF);
    EXPECT_EQ(hwMgr->functions.stopThermalController(hwMgr), 1u);
    EXPECT_EQ(Register(kCalvikThermalControl), kCalvikThermalMasks | 0x00FFFF);
}

// Bits 10:3 of the SMU's reading less 49 in thousandths: the eighths below them and the bits
// above them do not count.
TEST_F(CalvikThermal, TheTemperatureIsTheSmuReadingLess49)
{
    const struct {
        double celsius;
        std::int32_t temperature;
    } cases[] = {{68, 68000}, {68.875, 68000}, {0, 0}, {206.875, 206000}, {-49, -49000}};
    SmuRegisters().Write(0x1F390, 0xFFFFF800);
    for (const auto& c : cases) {
        Thermal().SetTemperature(c.celsius);
        std::uint32_t temperature = 0;
        ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
        EXPECT_EQ(static_cast<std::int32_t>(temperature), c.temperature) << c.celsius;
    }
}

// The minimum is held at 0 and the maximum at what the 8-bit field holds (206 degrees): a
// maximum of 255000 programs 255 where the field's wrap would give 48, a cold threshold. The
// other bits of 0x1CE stay.
TEST_F(CalvikThermal, TheRangeProgramsBothThresholds)
{
    const struct {
        std::int32_t minimum;
        std::int32_t maximum;
        std::uint32_t low;
        std::uint32_t high;
    } cases[] = {{-5000, 100000, 49, 149}, {40999, 90000, 89, 139}, {0, 206000, 49, 255},
                 {0, 255000, 49, 255},     {0, 300000, 49, 255},    {70000, 70000, 119, 119}};
    for (const auto& c : cases) {
        SetRegister(kCalvikThermalControl, 0xC0AB0000);
        ASSERT_EQ(Dispatch(&hwMgr->setTemperatureRangeTable, c.minimum, c.maximum), 1u)
            << c.maximum;
        EXPECT_EQ(Field(8), c.low) << c.minimum;
        EXPECT_EQ(Field(0), c.high) << c.maximum;
        EXPECT_EQ(Register(kCalvikThermalControl) & 0xFCFF0000, 0xC0AB0000u) << c.maximum;
    }
}

// A reversed range is reported and answers 7 with the thresholds kept; the interrupts are
// unmasked again by the last task.
TEST_F(CalvikThermal, AReversedRangeAnswers7AndKeepsTheThresholds)
{
    SetRegister(kCalvikThermalControl, 0x1B2A);
    EXPECT_EQ(Dispatch(&hwMgr->setTemperatureRangeTable, 90000, 80000), 7u);
    EXPECT_EQ(Register(kCalvikThermalControl), 0x1B2Au);
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(1));
}

// Masked first (bit 24, then bit 25), the thresholds, both unmasked in one write.
TEST_F(CalvikThermal, TheStartMasksThenUnmasksTheInterrupts)
{
    SetRegister(kCalvikThermalControl, 0);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Dispatch(&hwMgr->startThermalControllerTable, 0, 90000), 1u);
    EXPECT_EQ(RegisterWrites(kCalvikThermalControl, from),
              Values({1u << 24, kCalvikThermalMasks, kCalvikThermalMasks | 139,
                      kCalvikThermalMasks | 49u << 8 | 139, 49u << 8 | 139}));
}

// With the range 0 to 90 degrees programmed, the SMU raises the high interrupt once as the die
// reaches 90 and the low one once as it falls below 0; masked by the stop, neither fires, and
// unmasked by a new start the one whose side the die is on fires.
TEST_F(CalvikThermal, TheThresholdsRaiseTheirInterruptsOnce)
{
    constexpr std::uint32_t kHigh = sim::CalvikThermalBlocks::kHighInterrupt;
    constexpr std::uint32_t kLow = sim::CalvikThermalBlocks::kLowInterrupt;
    ASSERT_EQ(Dispatch(&hwMgr->startThermalControllerTable, 0, 90000), 1u);
    const struct {
        double celsius;
        Values raised;
    } steps[] = {{89.875, {}},  {90, {kHigh}}, {120, {}},      {40, {}},
                 {95, {kHigh}}, {0, {}},       {-0.5, {kLow}}, {-20, {}}};
    for (const auto& step : steps) {
        const std::size_t before = Thermal().Interrupts().size();
        Thermal().SetTemperature(step.celsius);
        EXPECT_EQ(Values(Thermal().Interrupts().begin() + static_cast<std::ptrdiff_t>(before),
                         Thermal().Interrupts().end()),
                  step.raised)
            << step.celsius;
    }
    ASSERT_EQ(hwMgr->functions.stopThermalController(hwMgr), 1u);
    const std::size_t masked = Thermal().Interrupts().size();
    Thermal().SetTemperature(100);
    EXPECT_EQ(Thermal().Interrupts().size(), masked);
    ASSERT_EQ(Dispatch(&hwMgr->startThermalControllerTable, 0, 90000), 1u);
    EXPECT_EQ(Thermal().Interrupts().size(), masked + 1);
    EXPECT_EQ(Thermal().Interrupts().back(), kHigh);
}

// The driver's thermal policy off (the key's default): the tasks leave the masks as they are
// and program the thresholds alone.
class CalvikThermalWithoutPolicy : public CalvikThermal {
protected:
    Keys PolicyKeys() const override { return {}; }
};

TEST_F(CalvikThermalWithoutPolicy, TheInterruptMasksStay)
{
    SetRegister(kCalvikThermalControl, 1u << 25);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Dispatch(&hwMgr->startThermalControllerTable, 0, 90000), 1u);
    EXPECT_EQ(RegisterWrites(kCalvikThermalControl, from),
              Values({1u << 25 | 139, 1u << 25 | 49u << 8 | 139}));
    EXPECT_EQ(hwMgr->functions.stopThermalController(hwMgr), 1u);
    EXPECT_EQ(Register(kCalvikThermalControl), 1u << 25 | 49u << 8 | 139);
}

}  // namespace

// The Calvik internal thermal controller (type 14 on family 105), chosen at start-up by the
// thermal selection with the dummy back end in the family's place: thresholds in degrees + 49
// in 0x1CE (high bits 7:0, low bits 15:8), the interrupt masks in its bits 24 and 25, the
// reading in bits 10:3 of SMU register 0x1F390.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/powerstate/tasktables.h"
#include "pravik/powerstate/thermal/calvik_thermal.h"
#include "pravik/powerstate/wmthermalctrl.h"
#include "tests/powerstate/calvik_smu_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

constexpr std::uint32_t kControl = 0x1CE;
constexpr std::uint32_t kMasks = 3u << 24;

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
    static std::uint32_t Field(unsigned shift) { return Register(kControl) >> shift & 0xFF; }
};

TEST_F(CalvikThermal, TheSelectionInstallsTheControllerWithoutAFan)
{
    EXPECT_EQ(hwMgr->getTemperature, Calvik_Thermal_GetTemperature);
    std::uint32_t value = 0;
    EXPECT_EQ(hwMgr->getFanSpeedPercent(hwMgr, &value), 2u);
    EXPECT_EQ(hwMgr->setFanSpeedRPM(hwMgr, 2000), 2u);
    EXPECT_EQ(hwMgr->resetFanSpeedToDefault(hwMgr), 1u);

    SetRegister(kControl, 0x00FFFF);
    EXPECT_EQ(hwMgr->stopThermalController(hwMgr), 1u);
    EXPECT_EQ(Register(kControl), kMasks | 0x00FFFF);
}

// Bits 10:3 less 49 in thousandths; the bits around them do not count.
TEST_F(CalvikThermal, TheTemperatureIsTheSmuReadingLess49)
{
    const struct {
        std::uint32_t reading;
        std::int32_t temperature;
    } cases[] = {{0x3A8, 68000}, {49u << 3, 0}, {0xFFFFF3AF, 68000}, {0x7FF, 206000}, {0, -49000}};
    for (const auto& c : cases) {
        SmuRegisters().Write(0x1F390, c.reading);
        std::uint32_t temperature = 0;
        ASSERT_EQ(hwMgr->getTemperature(hwMgr, &temperature), 1u);
        EXPECT_EQ(static_cast<std::int32_t>(temperature), c.temperature) << c.reading;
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
        SetRegister(kControl, 0xC0AB0000);
        ASSERT_EQ(Dispatch(&hwMgr->setTemperatureRangeTable, c.minimum, c.maximum), 1u)
            << c.maximum;
        EXPECT_EQ(Field(8), c.low) << c.minimum;
        EXPECT_EQ(Field(0), c.high) << c.maximum;
        EXPECT_EQ(Register(kControl) & 0xFCFF0000, 0xC0AB0000u) << c.maximum;
    }
}

// A reversed range is reported and answers 7 with the thresholds kept; the interrupts are
// unmasked again by the last task.
TEST_F(CalvikThermal, AReversedRangeAnswers7AndKeepsTheThresholds)
{
    SetRegister(kControl, 0x1B2A);
    EXPECT_EQ(Dispatch(&hwMgr->setTemperatureRangeTable, 90000, 80000), 7u);
    EXPECT_EQ(Register(kControl), 0x1B2Au);
    EXPECT_THAT(LogLines("Minimum temperature is higher than maximum temperature."), SizeIs(1));
}

// Masked first (bit 24, then bit 25), the thresholds, both unmasked in one write.
TEST_F(CalvikThermal, TheStartMasksThenUnmasksTheInterrupts)
{
    SetRegister(kControl, 0);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Dispatch(&hwMgr->startThermalControllerTable, 0, 90000), 1u);
    EXPECT_EQ(RegisterWrites(kControl, from),
              Values({1u << 24, kMasks, kMasks | 139, kMasks | 49u << 8 | 139, 49u << 8 | 139}));
}

// The driver's thermal policy off (the key's default): the tasks leave the masks as they are
// and program the thresholds alone.
class CalvikThermalWithoutPolicy : public CalvikThermal {
protected:
    Keys PolicyKeys() const override { return {}; }
};

TEST_F(CalvikThermalWithoutPolicy, TheInterruptMasksStay)
{
    SetRegister(kControl, 1u << 25);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Dispatch(&hwMgr->startThermalControllerTable, 0, 90000), 1u);
    EXPECT_EQ(RegisterWrites(kControl, from), Values({1u << 25 | 139, 1u << 25 | 49u << 8 | 139}));
    EXPECT_EQ(hwMgr->stopThermalController(hwMgr), 1u);
    EXPECT_EQ(Register(kControl), 1u << 25 | 49u << 8 | 139);
}

}  // namespace

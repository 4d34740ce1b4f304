#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "pravik/powerstate/common/hardwaremanager.h"

// Checks of the fan and temperature slots the SMC-fan controllers share (the Jostra controller's
// operations over a family's registers), given how the test reaches those registers.
namespace pravik::test {

struct FanRegisters {
    std::function<void(std::uint32_t)> setTemperature;  // the word with the 9-bit field at 17:9
    std::function<void(std::uint32_t)> setCurrentDuty;  // the word with the duty at 16:9
    std::function<void(std::uint32_t)> setDuty100;
    std::function<std::uint32_t()> staticDuty;  // bits 7:0
};

// Whole degrees from bits 17:9, the other bits ignored.
inline void ExpectNineBitTemperatures(ZYM_HwMgr* hwMgr, const FanRegisters& registers)
{
    for (const auto& [raw, expected] : {std::pair{0x0000FE00u, 127000u},
                                        std::pair{0x3FE00u, 511000u}, std::pair{0xFFFC01FFu, 0u}}) {
        registers.setTemperature(raw);
        std::uint32_t temperature = 1;
        ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
        EXPECT_EQ(temperature, expected) << raw;
    }
}

// With duty100 255: 50 % writes 128 (127.5 up), 101 % is refused with 7; 128 reads back as 50;
// a duty above duty100 reads 100; duty100 0 answers 2 both ways.
inline void ExpectFanPercentRoundsHalfUp(ZYM_HwMgr* hwMgr, const FanRegisters& registers)
{
    registers.setDuty100(0xFF);
    const struct {
        std::uint32_t percent;
        WM_Result result;
        std::uint32_t duty;
    } writes[] = {{50, 1, 128}, {100, 1, 255}, {0, 1, 0}, {101, 7, 0}};
    for (const auto& w : writes) {
        EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, w.percent), w.result) << w.percent;
        EXPECT_EQ(registers.staticDuty(), w.duty) << w.percent;
    }
    const struct {
        std::uint32_t duty;
        std::uint32_t percent;
    } reads[] = {{128, 50}, {0xFF, 100}, {0, 0}};
    for (const auto& r : reads) {
        registers.setCurrentDuty(r.duty << 9);
        std::uint32_t percent = 0xFFFF;
        ASSERT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &percent), 1u);
        EXPECT_EQ(percent, r.percent) << r.duty;
    }
    registers.setDuty100(0x80);
    registers.setCurrentDuty(0xFFu << 9);
    std::uint32_t percent = 0;
    ASSERT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &percent), 1u);
    EXPECT_EQ(percent, 100u);
    registers.setDuty100(0);
    EXPECT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &percent), 2u);
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), 2u);
}

// A board without fan: 3 to every fan slot but the default and the uninitialise (1), and the
// fan information zeroed.
inline void ExpectNoFanAnswers(ZYM_HwMgr* hwMgr)
{
    hwMgr->thermalController.noFan = 1;
    std::uint32_t value = 0;
    EXPECT_EQ(hwMgr->functions.getFanSpeedPercent(hwMgr, &value), 3u);
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), 3u);
    EXPECT_EQ(hwMgr->functions.getFanSpeedRPM(hwMgr, &value), 3u);
    EXPECT_EQ(hwMgr->functions.setFanSpeedRPM(hwMgr, 3000), 3u);
    EXPECT_EQ(hwMgr->functions.resetFanSpeedToDefault(hwMgr), 1u);
    EXPECT_EQ(hwMgr->functions.uninitializeThermalController(hwMgr), 1u);
    ZYM_FanSpeedInfo info{};
    info.maxPercent = 7;
    ASSERT_EQ(hwMgr->functions.getFanSpeedInfo(hwMgr, &info), 1u);
    EXPECT_EQ(info.maxPercent, 0u);
}

}  // namespace pravik::test

#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/blocks/tcc_window.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"
#include "tests/support/tcc_window_words.h"

namespace pravik::test {

// The thermal exports' ids of the APUs' TCEN sensors 47-54 (53-60) and of sensor 35 (46).
inline constexpr std::uint32_t kFirstExportSensor = 53;
inline constexpr std::uint32_t kExportMaximum = 46;
inline constexpr std::uint32_t kFine = 0x80;

// A reading of the TCEN sensors: the word of every sensor, the scale word 0x382 and
// TCON_CONFIG0 at start, and the degrees each sensor reads.
struct TcenReading {
    std::uint32_t raw;
    std::uint32_t range;
    double degrees;
    std::uint32_t config = 0x10;
};

inline void SetTcenWords(GpuBoard& board, const TcenReading& reading)
{
    for (std::uint32_t sensor = 0; sensor < 8; ++sensor) {
        SetTcc(board, sensor, reading.raw);
    }
    SetTcc(board, kTcenRange, reading.range);
    SetTcc(board, kTconConfig0, reading.config);
}

// The export's reading of the sensor, which it must give.
inline double Temperature(DeviceHandle handle, std::uint32_t exportSensor)
{
    double degrees = -1000.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, exportSensor, &degrees), PRAVIK_RESULT_OK)
        << exportSensor;
    return degrees;
}

// The what() of what the call throws; "nothing thrown" when it returns.
inline std::string ThrownText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "nothing thrown";
}

// The thermal information items of the Tezlin-generation APUs: the board's GNB threshold (SMU
// 0xC2100028) and TCC records at start, and the five name/value pairs the export gives of them.
inline void SetThermalItemWords(GpuBoard& board)
{
    board.block["smu"][HexKey(0xC2100028)] = 0x5F0000;
    SetTcc(board, 0x383, 600);
    SetTcc(board, 0x384, 0x9B);
    SetTcc(board, 0x387, 0x21);
    SetTcc(board, 0x388, 0x800 | 640);
}

inline void ExpectThermalItems(DeviceHandle handle)
{
    const char* const expected[][2] = {{"GNB_TEMP_THRESHOLD", "95 C"},
                                       {"GLOBAL MAX TEMP.", "26 C"},
                                       {"GLOBAL MAX IDENTIFIER", "TCEN(9), RS(11)"},
                                       {"THERMTRIP TEMP.", "31 C"},
                                       {"THERMTRIP TEMP. ID", "TMON(2), RS(1)"}};
    for (std::uint16_t item = 0; item < 5; ++item) {
        char name[64] = {};
        char value[64] = {};
        ASSERT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, item, name, sizeof name, value, sizeof value),
                  PRAVIK_RESULT_OK);
        EXPECT_STREQ(name, expected[item][0]);
        EXPECT_STREQ(value, expected[item][1]) << item;
    }
}

// On a started board whose first TCEN sensor reads 26 C: a failed configuration write of the
// window is the control's exception, which reaches the export under the control's class name and
// leaves TCON_CONFIG0 alone; the next reading sets the power-down disable bit.
inline void ExpectAFailedWindowWriteReachesTheExport(DeviceHandle handle, sim::TccWindow& tcc,
                                                     const std::string& owner,
                                                     std::uint32_t powerDownDisable)
{
    sim::ActiveMachine()->ToolsDriver().Faults().Add(
        {sim::ToolsFault::Kind::FailCall, platform::tools::kWritePci, 0, 1, 31});
    double degrees = 5.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, kFirstExportSensor, &degrees),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines(owner + "::ReadTCC() - PCI write operation of TCC offset failed").size(),
              1u);
    EXPECT_EQ(tcc.Word(kTconConfig0), 0u);
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, kFirstExportSensor, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 26.0);
    EXPECT_EQ(tcc.Word(kTconConfig0), powerDownDisable);
    EXPECT_EQ(LogLines(owner + "::CheckTMONPowerDownDisable() - current TCON_CONFIG0 = 0x0").size(),
              1u);
}

// The die outline both APUs share.
inline void ExpectDieOutline(DeviceHandle handle)
{
    double box[4] = {};
    ASSERT_EQ(PRAVIK_VCTF_QueryChipDimension(handle, &box[0], &box[1], &box[2], &box[3]),
              PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(box[0], -5681.48);
    EXPECT_DOUBLE_EQ(box[1], -5584.5);
    EXPECT_DOUBLE_EQ(box[2], 5681.48);
    EXPECT_DOUBLE_EQ(box[3], 5584.5);
}

}  // namespace pravik::test

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pravik/board/hardware_voltage_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

// The controls of the board around the GPU: its voltage regulator, its current monitor, and
// the clock observation and video decoder blocks, as a Tamsel device builds them at start-up.
namespace pravik::test {
namespace {

constexpr const char* kNoCurrentControl = "CTamselGraphicsDevice:: Current Control not supported ";

nlohmann::json Chip(const std::string& name, const std::string& address,
                    nlohmann::json parameters = nlohmann::json::object())
{
    parameters["chip"] = name;
    parameters["address"] = address;
    return parameters;
}

// An ADS1112 on line 9 whose input 2 reads 1.25 V.
nlohmann::json ConverterOnLine9()
{
    return {{"9", {{"chips", {Chip("ads1112", "0x90", {{"volts", {0.0, 0.0, 1.25, 0.0}}})}}}}};
}

// A CHL8214 at 0x60 on line 8 (device id 0x43, revision 0x2A) reading 45 A.
nlohmann::json RegulatorOnLine8()
{
    return {{"8",
             {{"chips",
               {Chip("register_pointer", "0x60",
                     {{"registers", {{"146", "0x43"}, {"143", "0x2D"}, {"31", "0x2A"}}}})}}}}};
}

DeviceHandle Start(std::uint16_t deviceId, const nlohmann::json& i2c)
{
    TamselBoard board(deviceId);
    board.i2c = i2c;
    return board.Start();
}

// The first of the texts missing from the log in this order; empty when all are there.
std::string FirstMissingInOrder(const std::vector<std::string>& texts)
{
    const std::vector<std::string> log = LogLines();
    auto line = log.begin();
    for (const std::string& text : texts) {
        line = std::find_if(line, log.end(), [&text](const std::string& entry) {
            return entry.find(text) != std::string::npos;
        });
        if (line == log.end()) {
            return text;
        }
    }
    return {};
}

struct CurrentCase {
    const char* name;
    std::uint16_t deviceId;
    nlohmann::json i2c;
    // The chain's log lines in order; the last names the choice.
    std::vector<std::string> lines;
    // Amperes of source 0, or 0.0 when no control is expected.
    double amperes;
};

class TamselCurrentChain : public ::testing::TestWithParam<CurrentCase> {};

TEST_P(TamselCurrentChain, ChoosesTheFirstMonitorThatAnswers)
{
    const CurrentCase& test = GetParam();
    const DeviceHandle handle = Start(test.deviceId, test.i2c);
    ASSERT_NE(handle, 0u);
    std::vector<std::string> lines = {"== Current Control =="};
    lines.insert(lines.end(), test.lines.begin(), test.lines.end());
    lines.push_back("== MC control ==");
    EXPECT_EQ(FirstMissingInOrder(lines), "");

    double amperes = -1.0;
    if (test.amperes == 0.0) {
        EXPECT_EQ(TamselBoard::Device().GetCurrentControl(), nullptr);
        EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 0), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 0), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(amperes, 0.0);
    } else {
        EXPECT_EQ(LogLines(kNoCurrentControl).size(), 0u);
        EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 0), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 0), PRAVIK_RESULT_OK);
        EXPECT_DOUBLE_EQ(amperes, test.amperes);
    }
}

const char kNoConverter[] = "ADS1112CurrentControl not available because ADS1112 is not detected";

INSTANTIATE_TEST_SUITE_P(
    Boards, TamselCurrentChain,
    ::testing::Values(CurrentCase{"OrlinWithNothing",
                                  kOrlinId,
                                  nlohmann::json::object(),
                                  {"CCHIL8214CurrentControl()", kNoConverter, kNoCurrentControl},
                                  0.0},
                      CurrentCase{"OrlinCHL8214",
                                  kOrlinId,
                                  RegulatorOnLine8(),
                                  {"CTamselGraphicsDevice:: using CCHIL8214CurrentControl "},
                                  45.0},
                      CurrentCase{"OrlinConverterOnLine9",
                                  kOrlinId,
                                  ConverterOnLine9(),
                                  {"CCHIL8214CurrentControl()",
                                   "CTamselGraphicsDevice:: using CADS1112CurrentControl "},
                                  1.25},
                      CurrentCase{"PashelConverterAfterItsTelemetry",
                                  kPashelId,
                                  ConverterOnLine9(),
                                  {"CSTL6788ACurrentControl()",
                                   "CTamselGraphicsDevice:: using CADS1112CurrentControl "},
                                  1.25},
                      CurrentCase{"KettarConverterOnLine9",
                                  kKettarId,
                                  ConverterOnLine9(),
                                  {"CTamselGraphicsDevice:: using CADS1112CurrentControl "},
                                  1.25},
                      // Line 9 is not usable on a Vimble: the converter is never reached.
                      CurrentCase{"VimbleCannotReachLine9",
                                  kVimbleId,
                                  ConverterOnLine9(),
                                  {kNoConverter, kNoCurrentControl},
                                  0.0}),
    [](const auto& param) { return std::string(param.param.name); });

struct VoltageCase {
    const char* name;
    nlohmann::json i2c;
    bool detected;
};

class TamselVoltageControl : public ::testing::TestWithParam<VoltageCase> {};

TEST_P(TamselVoltageControl, ARegulatorThatAnswersBecomesTheVoltageControl)
{
    const VoltageCase& test = GetParam();
    ASSERT_NE(Start(kOrlinId, test.i2c), 0u);
    const char* verdict =
        test.detected ? "VoltageControl Detected " : "VoltageControl not available ";
    EXPECT_EQ(FirstMissingInOrder({"== Preparing Clock Observation Control ==",
                                   "== Preparing Voltage Control ==", verdict,
                                   "Driver support not detected"}),
              "");
    EXPECT_EQ(LogLines("using HardwareVoltageControl ").size(), test.detected ? 1u : 0u);
    EXPECT_EQ(dynamic_cast<CHardwareVoltageControl*>(TamselBoard::Device().GetVoltageControl()) !=
                  nullptr,
              test.detected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, TamselVoltageControl,
    ::testing::Values(
        VoltageCase{"VT1165OnLine8", {{"8", {{"chips", {Chip("vt1165", "0xE0")}}}}}, true},
        VoltageCase{"NoRegulator", nlohmann::json::object(), false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TamselBoardControls, ClockObservationAndDecoderStatusThroughTheExports)
{
    TamselBoard board;
    board.registers = {{"408", "0x0"}, {"532", "0xFFFFFFA8"}, {"15791", "0xA"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);

    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 0, 0x1F), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(532).back(), 0xFFFFFF5Fu);
    EXPECT_EQ(RegisterWrites(439).back() & 0xF0, 0xF0u) << "clock 15";

    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u);
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 1, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u) << "active";
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 2, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 2u) << "decode error latched";
}

}  // namespace
}  // namespace pravik::test

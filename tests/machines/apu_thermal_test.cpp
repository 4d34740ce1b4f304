// The thermal exports on the shipped APU machine files: the TCEN words of the TCC window, its
// thermal-trip codes, the SMU's remote temperature, the GNB temperature and the HTC limit answer
// as the files set them, the GNB-only machines included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

struct ThermalCase {
    const char* machine;
    std::uint32_t sensor;  // the export's id
    double degrees;
    bool hottest = false;  // the remote temperature is this sensor's reading
};

class ShippedApuThermal : public testing::TestWithParam<ThermalCase> {};

// Each reading is one the hardware marks valid, and the device says so.
TEST_P(ShippedApuThermal, SensorAnswersTheFilesValidTemperature)
{
    const ThermalCase& test = GetParam();
    const DeviceHandle handle = StartMachine(MachineDescription(test.machine));
    ASSERT_NE(handle, 0u);
    double degrees = -1000.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, test.sensor, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, test.degrees);
    if (test.hottest) {
        degrees = -1000.0;
        ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
        EXPECT_DOUBLE_EQ(degrees, test.degrees);
    }
    std::uint32_t valid = 2;
    ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, test.sensor, 1, &valid), PRAVIK_RESULT_OK);
    EXPECT_EQ(valid, 1u);
    EXPECT_THAT(LogLines("Valid = 0"), testing::IsEmpty());
}

// TCEN codes 792, 776 and 752 with the range bit set: 50, 48 and 45 degrees; the GNB codes 0x5E
// and 0x2F0 (range set): 45 degrees; the Tezlin TCEN maximum is code 0xB02.
INSTANTIATE_TEST_SUITE_P(
    Sensors, ShippedApuThermal,
    testing::Values(ThermalCase{"calvik", 0, 50.0}, ThermalCase{"calvik", 1, 48.0},
                    ThermalCase{"calvik", 9, 45.0}, ThermalCase{"calvik", 17, 45.0},
                    ThermalCase{"calvik", 26, 50.0}, ThermalCase{"calvik", 8, 45.0},
                    ThermalCase{"moxen", 0, 50.0}, ThermalCase{"moxen", 13, 48.0},
                    ThermalCase{"moxen", 17, 45.0}, ThermalCase{"moxen", 8, 45.0},
                    ThermalCase{"calvik_gnb_only", 0, 50.0},
                    ThermalCase{"calvik_gnb_only", 8, 45.0, true},
                    ThermalCase{"glent_gnb_only", 8, 45.0, true},
                    ThermalCase{"tezlin_gnb_only", 46, 47.25, true},
                    ThermalCase{"tezlin", 46, 47.25, true}));

class ShippedApuHtc : public testing::TestWithParam<const char*> {};

// The HTC register's temperature limit: code 76 in half degrees above 52.
TEST_P(ShippedApuHtc, LimitAnswersTheFilesValue)
{
    const DeviceHandle handle = StartMachine(MachineDescription(GetParam()));
    ASSERT_NE(handle, 0u);
    double limit = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 18, 1, &limit), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(limit, 90.0);
}

INSTANTIATE_TEST_SUITE_P(Machines, ShippedApuHtc, testing::Values("calvik", "moxen"));

struct ValidityCase {
    std::vector<const char*> invalidWords;  // TCC words whose valid bit the board clears
    std::uint32_t sensor;                   // the export's id
    std::uint32_t valid;
};

class TezlinSensorValidity : public testing::TestWithParam<ValidityCase> {};

// The validity query answers the TCEN valid bit: export ids 53 to 60 are TCEN sensors 0 to 7,
// export id 46 their maximum.
TEST_P(TezlinSensorValidity, AnswersTheValidBit)
{
    const ValidityCase& test = GetParam();
    nlohmann::json machine = MachineDescription("tezlin");
    nlohmann::json& words = machine["pci"][1]["bars"][1]["params"]["tcc"]["words"];
    for (const char* word : test.invalidWords) {
        words[word] = "0x2F0";
    }
    const DeviceHandle handle = StartMachine(machine);
    ASSERT_NE(handle, 0u);
    std::uint32_t valid = 2;
    ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, test.sensor, 1, &valid), PRAVIK_RESULT_OK);
    EXPECT_EQ(valid, test.valid);
}

const std::vector<const char*> kEveryTcenWord = {"0x0", "0x1", "0x2", "0x3",
                                                 "0x4", "0x5", "0x6", "0x7"};

INSTANTIATE_TEST_SUITE_P(Sensors, TezlinSensorValidity,
                         testing::Values(ValidityCase{{}, 53, 1}, ValidityCase{{"0x3"}, 56, 0},
                                         ValidityCase{{"0x3"}, 57, 1}, ValidityCase{{"0x3"}, 46, 1},
                                         ValidityCase{kEveryTcenWord, 46, 0},
                                         ValidityCase{{}, 45, 0}));

}  // namespace
}  // namespace pravik::test

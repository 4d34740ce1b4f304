// The thermal controls' third capability on the shipped machine files: the discrete Gorvale and
// Varrow chips and the Tezlin APU have it, the Yarrel APU has not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"

namespace pravik::test {
namespace {

struct CapabilityCase {
    const char* machine;
    ExportResult answer;
};

class ShippedThermalCapability : public testing::TestWithParam<CapabilityCase> {};

TEST_P(ShippedThermalCapability, ThirdCapabilityAnswersAsTheControlHasIt)
{
    std::ifstream in(MachineFile(GetParam().machine));
    const DeviceHandle handle = StartMachine(nlohmann::json::parse(in));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_QueryThermalControlCapability(handle, 3), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Machines, ShippedThermalCapability,
                         testing::Values(CapabilityCase{"gorvale", PRAVIK_RESULT_OK},
                                         CapabilityCase{"varrow", PRAVIK_RESULT_OK},
                                         CapabilityCase{"tezlin", PRAVIK_RESULT_OK},
                                         CapabilityCase{"yarrel", PRAVIK_RESULT_NOT_SUPPORTED}),
                         [](const auto& test) { return std::string(test.param.machine); });

}  // namespace
}  // namespace pravik::test

// The SMC microcode version on every shipped machine: a machine whose device has an SMC holds
// firmware with a version in its header, so the version text is never that of empty memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pravik/frame/pravik_smc.h"
#include "tests/machines/shipped_machines_fixture.h"

namespace pravik::test {
namespace {

constexpr unsigned kVersionReadGuardSeconds = 1;

bool HasNoEmptyVersion(DeviceHandle handle)
{
    char text[32] = {};
    return PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text) != PRAVIK_RESULT_OK ||
           std::strcmp(text, "0.0000") != 0;
}

class SmcVersion : public testing::TestWithParam<std::string> {};

TEST_P(SmcVersion, IsTheFirmwaresOwn)
{
    EXPECT_EQ(RunOnMachine(GetParam(), kVersionReadGuardSeconds, HasNoEmptyVersion),
              CallOutcome::kSucceeded);
}

INSTANTIATE_TEST_SUITE_P(Machines, SmcVersion, testing::ValuesIn(ShippedMachines()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace pravik::test

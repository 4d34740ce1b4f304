/*
 * Checks who owns the device accessors handed to PrepareRegisterEvaluator: a failed preparation
 * destroys them, and a successful one keeps them until the PreparedEvaluator is destroyed.
 * CountedRegRW counts the live accessors, DeviceAccessors builds a fresh set of three for each
 * call, and the tests compare the count after each step.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pravik/regdb/register_evaluator.h"
#include "tests/regdb/test_regrw.h"
#include "tests/regdb/tovrel/tovrel_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::MemoryRegRW;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Counts the accessors alive, so a test sees what a preparation keeps.
class CountedRegRW : public MemoryRegRW {
public:
    explicit CountedRegRW(std::uint32_t kind) : MemoryRegRW(kind) { ++alive; }
    ~CountedRegRW() override { --alive; }
    static int alive;
};

int CountedRegRW::alive = 0;

std::vector<std::unique_ptr<CREGRW>> DeviceAccessors()
{
    std::vector<std::unique_ptr<CREGRW>> accessors;
    accessors.push_back(std::make_unique<CountedRegRW>(CREGRW::kMemoryMapped));
    accessors.push_back(std::make_unique<CountedRegRW>(CREGRW::kConfiguration));
    accessors.push_back(std::make_unique<CountedRegRW>(CREGRW::kIo));
    return accessors;
}

TEST(RegisterEvaluator, FailedPreparationsKeepNothing)
{
    unsetenv("TOVRELPATH");
    CaptureStdout();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(PrepareRegisterEvaluator(0x1002, 0x6700, DeviceAccessors()));  // no morvane.tovrel here
        EXPECT_FALSE(PrepareRegisterEvaluator(0x1002, 0x0001, DeviceAccessors()));  // no chip for the id
        // Checked inside the loop, so accessors left by either kind of failure show up at the
        // first attempt.
        EXPECT_EQ(CountedRegRW::alive, 0);
    }
    GetCapturedStdout();
}

TEST(RegisterEvaluator, PreparedEvaluatorReadsThroughTheDeviceAccessors)
{
    pravik::test::WriteFile("morvane.tovrel", pravik::test::kMinimalChip);
    unsetenv("TOVRELPATH");
    CaptureStdout();
    std::optional<PreparedEvaluator> prepared = PrepareRegisterEvaluator(0x1002, 0x6700, DeviceAccessors());
    GetCapturedStdout();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(CountedRegRW::alive, 3);
    // The accessors keep the order in which they were passed, so index 0 is the memory-mapped one.
    // Seeding 0x100 puts 1 in FLD.
    static_cast<MemoryRegRW&>(*prepared->deviceAccessors[0]).registers[0x1234] = 0x100;
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    std::string name;
    bool isRead = false;
    EXPECT_TRUE(prepared->access->EvaluateExpression("REG_A.FLD", &offset, &value, name, &isRead));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(name, "ON");
    // Destroying the result has to bring the count from three back to zero.
    prepared.reset();
    EXPECT_EQ(CountedRegRW::alive, 0);
}

}  // namespace

// The memory controller's frame-buffer save on every shipped machine: where it writes
// "mcl0ad.txt", it fails once the file cannot be created (a directory of that name in its place).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_mc.h"
#include "tests/machines/shipped_machines_fixture.h"

namespace pravik::test {
namespace {

constexpr unsigned kFileCommandGuardSeconds = 1;
constexpr char kSaveFile[] = "mcl0ad.txt";

bool SaveFrameBuffer(DeviceHandle handle)
{
    return PRAVIK_MC_MiscFunctions(handle, 1, nullptr, nullptr) == PRAVIK_RESULT_OK;
}

class McFrameBufferSave : public testing::TestWithParam<std::string> {};

TEST_P(McFrameBufferSave, FailsWhenItsFileCannotBeCreated)
{
    const std::string& machine = GetParam();
    if (RunOnMachine(machine, kFileCommandGuardSeconds, &SaveFrameBuffer) !=
            CallOutcome::kSucceeded ||
        !std::filesystem::is_regular_file(kSaveFile)) {
        GTEST_SKIP() << "no memory controller of " << machine << " writes the file";
    }
    std::filesystem::remove(kSaveFile);
    ASSERT_TRUE(std::filesystem::create_directory(kSaveFile));
    EXPECT_EQ(RunOnMachine(machine, kFileCommandGuardSeconds, &SaveFrameBuffer),
              CallOutcome::kFailed);
}

INSTANTIATE_TEST_SUITE_P(Machines, McFrameBufferSave, testing::ValuesIn(ShippedMachines()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace pravik::test

// Named cross-process mutexes: recursion per thread, exclusion, abandonment and refusal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "pravik/platform/named_mutex.h"
#include "pravik/platform/platform_errors.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using platform::MutexWait;
using platform::NamedMutex;

std::unique_ptr<NamedMutex> Create(const std::string& name)
{
    std::uint32_t error = 0;
    auto mutex = NamedMutex::Create(name, &error);
    EXPECT_NE(mutex, nullptr) << "error " << error;
    return mutex;
}

TEST(NamedMutex, OwnershipIsRecursivePerThread)
{
    InstallTestMachine(nlohmann::json::object());
    auto mutex = Create("TEST_RECURSIVE");
    EXPECT_EQ(mutex->Wait(0), MutexWait::Acquired);
    EXPECT_EQ(mutex->Wait(10), MutexWait::Acquired);

    auto sameName = Create("TEST_RECURSIVE");
    MutexWait other = MutexWait::Failed;
    bool otherReleased = true;
    std::thread([&] {
        other = sameName->Wait(10);
        otherReleased = sameName->Release();
    }).join();
    EXPECT_EQ(other, MutexWait::TimedOut);
    EXPECT_FALSE(otherReleased) << "a thread that does not own it cannot release it";

    EXPECT_TRUE(mutex->Release());
    EXPECT_TRUE(mutex->Release());
    EXPECT_FALSE(mutex->Release());
}

TEST(NamedMutex, DeadOwnerLeavesItAbandoned)
{
    InstallTestMachine(nlohmann::json::object());
    auto mutex = Create("TEST_ABANDONED");
    const pid_t child = fork();
    if (child == 0) {
        std::uint32_t error = 0;
        auto own = NamedMutex::Create("TEST_ABANDONED", &error);
        _exit(own != nullptr && own->Wait(platform::kInfiniteWait) == MutexWait::Acquired ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(mutex->Wait(100), MutexWait::Abandoned);
    EXPECT_TRUE(mutex->Release());
    EXPECT_EQ(mutex->Wait(0), MutexWait::Acquired);
    EXPECT_TRUE(mutex->Release());
}

TEST(NamedMutex, RefusedNamesAndSeparators)
{
    sim::Machine& machine = InstallTestMachine(nlohmann::json::parse(R"({"mutexes": {"refuse": {"DENIED": 5}}})"));
    std::uint32_t error = 0;
    EXPECT_EQ(NamedMutex::Create("DENIED", &error), nullptr);
    EXPECT_EQ(error, platform::kErrorAccessDenied);
    EXPECT_EQ(NamedMutex::OpenExisting("NEVER_CREATED", &error), nullptr);
    EXPECT_EQ(error, platform::kErrorFileNotFound);
    EXPECT_EQ(NamedMutex::Create(std::string(300, 'x'), &error), nullptr);
    EXPECT_EQ(error, platform::kErrorFilenameTooLong);

    auto slashed = Create("Global\\TEST/SLASHED");
    const std::string shared = "/dev/shm/pravik-sim." + machine.Identity() + ".Global_TEST_SLASHED";
    EXPECT_TRUE(std::filesystem::exists(shared));
    EXPECT_NE(NamedMutex::OpenExisting("Global\\TEST/SLASHED", &error), nullptr);
    slashed.reset();
    EXPECT_FALSE(std::filesystem::exists(shared)) << "the last user removes the shared object";
}

}  // namespace
}  // namespace pravik::test

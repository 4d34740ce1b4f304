// Named cross-process mutexes: recursion per thread, exclusion, abandonment and refusal, and
// what other processes and users can leave under their names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "pravik/platform/named_mutex.h"
#include "pravik/platform/platform_errors.h"
#include "tests/support/helper_process.h"
#include "tests/support/mutex_objects.h"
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
    sim::Machine& machine =
        InstallTestMachine(nlohmann::json::parse(R"({"mutexes": {"refuse": {"DENIED": 5}}})"));
    std::uint32_t error = 0;
    EXPECT_EQ(NamedMutex::Create("DENIED", &error), nullptr);
    EXPECT_EQ(error, platform::kErrorAccessDenied);
    EXPECT_EQ(NamedMutex::OpenExisting("NEVER_CREATED", &error), nullptr);
    EXPECT_EQ(error, platform::kErrorFileNotFound);
    EXPECT_EQ(NamedMutex::Create(std::string(300, 'x'), &error), nullptr);
    EXPECT_EQ(error, platform::kErrorFilenameTooLong);

    auto slashed = Create("Global\\TEST/SLASHED");
    const std::string shared = "/dev/shm/pravik-sim." + machine.Identity() + ".u" +
                               std::to_string(geteuid()) + ".Global_TEST_SLASHED";
    EXPECT_TRUE(std::filesystem::exists(shared));
    EXPECT_NE(NamedMutex::OpenExisting("Global\\TEST/SLASHED", &error), nullptr);
    slashed.reset();
    EXPECT_FALSE(std::filesystem::exists(shared)) << "the last user removes the shared object";
}

// A process id comes back once its process has ended: a registry that another process holds
// under a name made of this process's id and its first machine's number (as a child that outlived
// an earlier process of this id could) is not the one of this process's machine.
TEST(NamedMutex, AnEarlierProcessOfTheSameIdIsNotInTheWay)
{
    const std::string registry = "/pravik-sim.p" + std::to_string(getpid()) + "-0.u" +
                                 std::to_string(geteuid()) + "-registry";
    HelperProcess holder([&] {
        const int descriptor = shm_open(registry.c_str(), O_RDWR | O_CREAT, 0600);
        return descriptor >= 0 && flock(descriptor, LOCK_EX) == 0;
    });
    ASSERT_TRUE(holder.Ready());
    InstallTestMachine(nlohmann::json::object());
    std::uint32_t error = 0;
    EXPECT_NE(NamedMutex::Create("TEST_FRESH", &error), nullptr) << "error " << error;
    holder.Release();
    shm_unlink(registry.c_str());
}

using testing::HasSubstr;

constexpr const char* kPlanted = "TEST_PLANTED";

bool Overwrite(int descriptor, off_t offset, const std::vector<std::uint8_t>& bytes)
{
    return pwrite(descriptor, bytes.data(), bytes.size(), offset) ==
           static_cast<ssize_t>(bytes.size());
}

std::vector<std::uint8_t> Word(std::uint32_t value)
{
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

TEST(NamedMutex, AHeldRegistryFailsTheOpenWithinItsBound)
{
    InstallTestMachine(nlohmann::json::object());
    HelperProcess holder(HoldMutexRegistry);
    ASSERT_TRUE(holder.Ready());
    std::uint32_t error = 0;
    std::string problem;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NamedMutex::Create("TEST_BLOCKED", &error, &problem), nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error, platform::kErrorTimeout);
    EXPECT_EQ(problem, "cannot lock " + platform::MutexRegistryObject() +
                           ", the registry of the named mutexes, within 1000 ms");
    EXPECT_GE(waited, std::chrono::milliseconds(platform::kMutexRegistryWaitMs));
    EXPECT_LT(waited, std::chrono::milliseconds(3 * platform::kMutexRegistryWaitMs));

    holder.Release();
    EXPECT_NE(NamedMutex::Create("TEST_BLOCKED", &error), nullptr)
        << "free again once the holder is gone";
}

TEST(NamedMutex, OpensUnderASharedBoundFailTogetherWithinIt)
{
    InstallTestMachine(nlohmann::json::object());
    HelperProcess holder(HoldMutexRegistry);
    ASSERT_TRUE(holder.Ready());
    const auto start = std::chrono::steady_clock::now();
    {
        const platform::SharedOpenBound outer;
        const platform::SharedOpenBound inner;
        for (const char* name : {"TEST_BLOCKED_A", "TEST_BLOCKED_B", "TEST_BLOCKED_C"}) {
            std::uint32_t error = 0;
            std::string problem;
            EXPECT_EQ(NamedMutex::Create(name, &error, &problem), nullptr) << name;
            EXPECT_EQ(error, platform::kErrorTimeout) << name;
            EXPECT_EQ(problem, "cannot lock " + platform::MutexRegistryObject() +
                                   ", the registry of the named mutexes, within 1000 ms")
                << name;
        }
    }
    const auto shared = std::chrono::steady_clock::now() - start;
    EXPECT_GE(shared, std::chrono::milliseconds(platform::kMutexRegistryWaitMs));
    EXPECT_LT(shared, std::chrono::milliseconds(2 * platform::kMutexRegistryWaitMs))
        << "one bound for the three opens";
    holder.Release();
}

// Objects under the mutex's name that another process of this user left, each as a change of
// a real one.
struct ForeignCase {
    const char* name;
    std::function<bool(int, off_t)> change;
};

TEST(NamedMutex, AnObjectThatIsNotOursIsRefusedAndLeftAlone)
{
    InstallTestMachine(nlohmann::json::object());
    const std::vector<ForeignCase> cases = {
        {"magic",
         [](int d, off_t) {
             return Overwrite(d, 0, {'N', 'O', 'T', 'O', 'U', 'R', 'S', '!'});
         }},
        {"version", [](int d, off_t) { return Overwrite(d, 8, Word(2)); }},
        {"size field", [](int d, off_t) { return Overwrite(d, 12, Word(40)); }},
        {"creator", [](int d, off_t) { return Overwrite(d, 16, Word(geteuid() + 1)); }},
        {"garbage",
         [](int d, off_t size) { return Overwrite(d, 0, std::vector<std::uint8_t>(size, 0xA5)); }},
        {"shorter", [](int d, off_t) { return ftruncate(d, 40) == 0; }},
        {"longer", [](int d, off_t) { return ftruncate(d, 4096) == 0; }},
    };
    for (const ForeignCase& c : cases) {
        {
            HelperProcess planter([&] { return PlantChangedMutex(kPlanted, c.change); });
            ASSERT_TRUE(planter.Ready()) << c.name;
            std::uint32_t error = 0;
            std::string problem;
            EXPECT_EQ(NamedMutex::Create(kPlanted, &error, &problem), nullptr) << c.name;
            EXPECT_EQ(error, platform::kErrorInvalidData) << c.name;
            EXPECT_THAT(problem, HasSubstr(platform::SharedMutexObject(kPlanted) +
                                           " holds no named mutex of this library ("))
                << c.name;
        }
        EXPECT_TRUE(MutexObjectExists(kPlanted)) << c.name << ": not ours to remove";
        RemovePlantedObject(kPlanted);
    }
}

TEST(NamedMutex, AnObjectWhoseCreatorDiedBeforeSettingItUpIsRecovered)
{
    InstallTestMachine(nlohmann::json::object());
    const std::vector<ForeignCase> cases = {
        {"never sized", [](int d, off_t) { return ftruncate(d, 0) == 0; }},
        {"sized, never written",
         [](int d, off_t size) { return Overwrite(d, 0, std::vector<std::uint8_t>(size, 0)); }},
    };
    for (const ForeignCase& c : cases) {
        HelperProcess planter([&] { return PlantChangedMutex(kPlanted, c.change); });
        ASSERT_TRUE(planter.Ready()) << c.name;
        planter.Release();
        std::uint32_t error = 0;
        auto mutex = NamedMutex::Create(kPlanted, &error);
        ASSERT_NE(mutex, nullptr) << c.name << ": error " << error;
        EXPECT_EQ(mutex->Wait(0), MutexWait::Acquired) << c.name;
        auto other = NamedMutex::OpenExisting(kPlanted, &error);
        ASSERT_NE(other, nullptr) << c.name;
        MutexWait seen = MutexWait::Acquired;
        std::thread([&] { seen = other->Wait(10); }).join();
        EXPECT_EQ(seen, MutexWait::TimedOut) << c.name << ": it excludes again";
        EXPECT_TRUE(mutex->Release());
    }
}

// As root the object is one that user nobody made, which root could open; otherwise it is
// one this user cannot open.
TEST(NamedMutex, AnotherUsersObjectIsRefused)
{
    InstallTestMachine(nlohmann::json::object());
    {
        HelperProcess planter([] { return PlantOtherUsersObject(kPlanted); });
        ASSERT_TRUE(planter.Ready());
    }
    std::uint32_t error = 0;
    std::string problem;
    EXPECT_EQ(NamedMutex::Create(kPlanted, &error, &problem), nullptr);
    EXPECT_EQ(error, platform::kErrorAccessDenied);
    const std::string object = platform::SharedMutexObject(kPlanted);
    EXPECT_EQ(problem, geteuid() == 0 ? object + " belongs to user 65534, not to user 0"
                                      : "cannot open " + object + " : Permission denied");
    EXPECT_EQ(NamedMutex::OpenExisting(kPlanted, &error), nullptr);
    EXPECT_TRUE(MutexObjectExists(kPlanted));
    RemovePlantedObject(kPlanted);
}

}  // namespace
}  // namespace pravik::test

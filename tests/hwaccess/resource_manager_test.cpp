// The cross-process locks: ids, texts, recursion, exclusion against another process, and what
// other processes and users leave in their way.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/resource_locker_win.h"
#include "pravik/hwaccess/resource_manager.h"
#include "pravik/platform/named_mutex.h"
#include "tests/support/helper_process.h"
#include "tests/support/mutex_objects.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kBiosMessageMutex = "TOOLS_SMU_BIOS_MSG_MUTEX";

CResourceManager& Locks()
{
    return *CHWService::Instance()->m_pResourceManager;
}

// A second process that takes the named mutex, tells the parent, holds it for holdMs and then
// either releases it or dies holding it.
class HoldingProcess {
public:
    HoldingProcess(const char* name, int holdMs, bool release)
    {
        int ready[2];
        if (pipe(ready) != 0) {
            throw std::runtime_error("pipe");
        }
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            std::uint32_t error = 0;
            auto mutex = platform::NamedMutex::Create(name, &error);
            const bool held =
                mutex && mutex->Wait(platform::kInfiniteWait) == platform::MutexWait::Acquired;
            const char signal = held ? 'y' : 'n';
            if (write(ready[1], &signal, 1) != 1 || !held) {
                _exit(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            _exit(release && mutex->Release() ? 0 : 2);
        }
        close(ready[1]);
        char signal = 0;
        m_holding = read(ready[0], &signal, 1) == 1 && signal == 'y';
        close(ready[0]);
    }

    ~HoldingProcess() { Wait(); }

    bool Holding() const { return m_holding; }

    int Wait()
    {
        if (m_child > 0) {
            waitpid(m_child, &m_status, 0);
            m_child = -1;
        }
        return WEXITSTATUS(m_status);
    }

private:
    pid_t m_child = -1;
    int m_status = 0;
    bool m_holding = false;
};

TEST(ResourceManager, UnknownIdAndReleaseWithoutLock)
{
    InstallTestMachine(nlohmann::json::object());
    EXPECT_FALSE(Locks().Lock(1));
    EXPECT_FALSE(Locks().Unlock(1));
    EXPECT_EQ(LogLines("(Error) CResourceManager::Lock() - cannot find id = 1 from the list of "
                       "resource locks.")
                  .size(),
              2u);
    EXPECT_FALSE(Locks().Unlock(2));
    EXPECT_EQ(LogLines("(Error) CResourceManager::Lock() - ERR_LOCK_RELEASE detected.").size(), 1u);
}

TEST(ResourceManager, LocksAreRecursivePerThread)
{
    InstallTestMachine(nlohmann::json::object());
    for (const int id : {0, 2, 3}) {
        EXPECT_TRUE(Locks().Lock(id));
        EXPECT_TRUE(Locks().Lock(id));
        EXPECT_TRUE(Locks().Unlock(id));
        EXPECT_TRUE(Locks().Unlock(id));
        EXPECT_FALSE(Locks().Unlock(id)) << id;
    }
}

TEST(ResourceManager, BlankLockerNamesAreRefused)
{
    InstallTestMachine(nlohmann::json::object());
    for (const char* name : {"", "   ", " \t\r\n"}) {
        try {
            ResourceLocker_win locker(name);
            ADD_FAILURE() << "built a locker named '" << name << "'";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Cannot create locker object without name");
        }
    }
}

TEST(ResourceManager, WaitsOutAnotherProcessHoldingTheLockBriefly)
{
    InstallTestMachine(nlohmann::json::object());
    Locks();
    HoldingProcess other(kBiosMessageMutex, 50, true);
    ASSERT_TRUE(other.Holding());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Locks().Lock(2));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_TRUE(Locks().Unlock(2));
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_TRUE(LogLines("CResourceManager").empty());
}

TEST(ResourceManager, TimesOutAfterTenAttemptsWhileAnotherProcessHoldsIt)
{
    InstallTestMachine(nlohmann::json::object());
    Locks();
    // Held well past the ten attempts, however slowly a busy machine runs them.
    HoldingProcess other(kBiosMessageMutex, 1500, true);
    ASSERT_TRUE(other.Holding());
    EXPECT_FALSE(Locks().Lock(2));
    EXPECT_EQ(
        LogLines("(Error) CResourceManager::Lock() - TIMEOUT occurred after 10 attempts.").size(),
        1u);
    EXPECT_TRUE(Locks().Lock(3)) << "the other locks stay free";
    EXPECT_EQ(other.Wait(), 0);
}

TEST(ResourceManager, LockOfADeadOwnerIsTaken)
{
    InstallTestMachine(nlohmann::json::object());
    Locks();
    HoldingProcess other(kBiosMessageMutex, 0, false);
    ASSERT_TRUE(other.Holding());
    EXPECT_EQ(other.Wait(), 2);
    EXPECT_TRUE(Locks().Lock(2));
    EXPECT_TRUE(Locks().Unlock(2));
}

TEST(ResourceManager, MutexThatCannotBeOpenedFailsItsLocks)
{
    InstallTestMachine(nlohmann::json::parse(R"({"mutexes": {"refuse": {"TOOLS_SMU_INDEX0_MUTEX": 5,
                                                                         "TOOLS_SMU_DRIVER_MSG_MUTEX": 31}}})"));
    EXPECT_FALSE(Locks().Lock(0));
    EXPECT_FALSE(Locks().Unlock(0));
    EXPECT_FALSE(Locks().Unlock(3));
    EXPECT_TRUE(Locks().Lock(2));
    EXPECT_TRUE(Locks().Unlock(2));
    EXPECT_EQ(LogLines("(Error) CResourceManager"),
              (std::vector<std::string>{"(Error) CResourceManager::CResourceManager() - failed to "
                                        "create TOOLS_SMU_INDEX0_MUTEX : Cannot open "
                                        "mutex",
                                        "(Error) CResourceManager::CResourceManager() - failed to "
                                        "create TOOLS_SMU_DRIVERMSG_MUTEX : Cannot "
                                        "open mutex",
                                        "(Error) CResourceManager::Lock() - id = 0 has no lock: "
                                        "TOOLS_SMU_INDEX0_MUTEX could not be created.",
                                        "(Error) CResourceManager::Lock() - id = 0 has no lock: "
                                        "TOOLS_SMU_INDEX0_MUTEX could not be created.",
                                        "(Error) CResourceManager::Lock() - id = 3 has no lock: "
                                        "TOOLS_SMU_DRIVER_MSG_MUTEX could not be "
                                        "created."}));
    EXPECT_EQ(LogLines("(Error) ResourceLocker_win - ").size(), 2u);
}

// What another process leaves in the way of the BIOS message lock when the hardware service is
// built: the lock fails with a line that names the object, within the registry's bound.
struct ObstacleCase {
    const char* name;
    bool (*setup)();
    std::string (*problem)();

    friend void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.name; }
};

class LockInTheWay : public testing::TestWithParam<ObstacleCase> {};

TEST_P(LockInTheWay, FailsWithALineNamingItWithinABound)
{
    InstallTestMachine(nlohmann::json::object());
    HelperProcess other(GetParam().setup);
    ASSERT_TRUE(other.Ready());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Locks().Lock(2));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(2 * platform::kMutexRegistryWaitMs))
        << "the manager's opens share one bound";
    EXPECT_EQ(LogLines("(Error) ResourceLocker_win - TOOLS_SMU_BIOS_MSG_MUTEX : ").back(),
              "(Error) ResourceLocker_win - TOOLS_SMU_BIOS_MSG_MUTEX : " + GetParam().problem());
    EXPECT_EQ(LogLines("(Error) CResourceManager::Lock() - id = 2 has no lock: "
                       "TOOLS_SMU_BIOS_MSG_MUTEX could not be "
                       "created.")
                  .size(),
              1u);
    other.Release();
    RemovePlantedObject(kBiosMessageMutex);
}

std::string BiosMessageObject()
{
    return platform::SharedMutexObject(kBiosMessageMutex);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, LockInTheWay,
    testing::Values(
        ObstacleCase{"HeldRegistry", HoldMutexRegistry,
                     [] {
                         return "cannot lock " + platform::MutexRegistryObject() +
                                ", the registry of the named mutexes, within 1000 ms";
                     }},
        ObstacleCase{"ForeignObject",
                     [] {
                         return PlantChangedMutex(kBiosMessageMutex, [](int descriptor, off_t) {
                             const std::uint32_t version = 7;
                             return pwrite(descriptor, &version, 4, 8) == 4;
                         });
                     },
                     [] {
                         return BiosMessageObject() +
                                " holds no named mutex of this library (its header differs)";
                     }},
        ObstacleCase{"AnotherUsersObject", [] { return PlantOtherUsersObject(kBiosMessageMutex); },
                     [] {
                         return geteuid() == 0
                                    ? BiosMessageObject() + " belongs to user 65534, not to user 0"
                                    : "cannot open " + BiosMessageObject() + " : Permission denied";
                     }}),
    [](const testing::TestParamInfo<ObstacleCase>& obstacle) { return obstacle.param.name; });

}  // namespace
}  // namespace pravik::test

// The cross-process locks: ids, texts, recursion, and exclusion against another process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/resource_locker_win.h"
#include "pravik/hwaccess/resource_manager.h"
#include "pravik/platform/named_mutex.h"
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
            const bool held = mutex && mutex->Wait(platform::kInfiniteWait) == platform::MutexWait::Acquired;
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
    EXPECT_EQ(LogLines("(Error) CResourceManager::Lock() - cannot find id = 1 from the list of resource locks.").size(),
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
    HoldingProcess other(kBiosMessageMutex, 200, true);
    ASSERT_TRUE(other.Holding());
    EXPECT_FALSE(Locks().Lock(2));
    EXPECT_EQ(LogLines("(Error) CResourceManager::Lock() - TIMEOUT occurred after 10 attempts.").size(), 1u);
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

TEST(ResourceManager, MutexThatCannotBeOpenedLeavesItsIdUnlocked)
{
    InstallTestMachine(nlohmann::json::parse(R"({"mutexes": {"refuse": {"TOOLS_SMU_INDEX0_MUTEX": 5,
                                                                         "TOOLS_SMU_DRIVER_MSG_MUTEX": 31}}})"));
    EXPECT_TRUE(Locks().Lock(0));
    EXPECT_TRUE(Locks().Unlock(0));
    EXPECT_TRUE(Locks().Unlock(3));
    EXPECT_EQ(LogLines("(Error) CResourceManager"),
              (std::vector<std::string>{
                  "(Error) CResourceManager::CResourceManager() - failed to create TOOLS_SMU_INDEX0_MUTEX : Cannot open "
                  "mutex",
                  "(Error) CResourceManager::CResourceManager() - failed to create TOOLS_SMU_DRIVERMSG_MUTEX : Cannot "
                  "open mutex"}));
}

}  // namespace
}  // namespace pravik::test

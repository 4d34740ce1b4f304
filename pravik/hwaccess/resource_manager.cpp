#include "pravik/hwaccess/resource_manager.h"

#include <exception>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/resource_locker_win.h"
#include "pravik/platform/named_mutex.h"

namespace {

struct LockDefinition {
    int id;
    const char* name;
    const char* failureText;
};

constexpr LockDefinition kLocks[] = {
    {0, "TOOLS_SMU_INDEX0_MUTEX",
     "CResourceManager::CResourceManager() - failed to create TOOLS_SMU_INDEX0_MUTEX : "},
    {2, "TOOLS_SMU_BIOS_MSG_MUTEX",
     "CResourceManager::CResourceManager() - failed to create TOOLS_SMU_BIOSMSG_MUTEX : "},
    {3, "TOOLS_SMU_DRIVER_MSG_MUTEX",
     "CResourceManager::CResourceManager() - failed to create TOOLS_SMU_DRIVERMSG_MUTEX : "},
};

const char* NameOf(int id)
{
    for (const LockDefinition& lock : kLocks) {
        if (lock.id == id) {
            return lock.name;
        }
    }
    return "";
}

}  // namespace

// A mutex that cannot be created leaves its id without a lock (logged with the reason), and
// every Lock and Unlock of the id fails. The opens share one bound on their waits, so a registry
// another process holds fails each of them within that bound, not within one bound each.
CResourceManager::CResourceManager()
{
    const pravik::platform::SharedOpenBound bound;
    for (const LockDefinition& lock : kLocks) {
        ResourceLocker* locker = nullptr;
        try {
            locker = new ResourceLocker_win(lock.name);
        } catch (const std::exception& error) {
            Error() << lock.failureText << error.what() << std::endl;
        }
        m_lockers[lock.id] = locker;
    }
}

CResourceManager::~CResourceManager()
{
    for (auto& [id, locker] : m_lockers) {
        delete locker;
    }
    m_lockers.clear();
}

bool CResourceManager::Lock(int id)
{
    return Attempt(
        id, [this](ResourceLocker& locker) { return locker.Lock(m_waitMs); },
        "CResourceManager::Lock() - ERR_LOCK_ACQUIRE detected.");
}

bool CResourceManager::Unlock(int id)
{
    return Attempt(
        id, [](ResourceLocker& locker) { return locker.Unlock(); },
        "CResourceManager::Lock() - ERR_LOCK_RELEASE detected.");
}

bool CResourceManager::Attempt(int id,
                               const std::function<std::uint32_t(ResourceLocker&)>& operation,
                               const char* failureText)
{
    auto errors = Error();
    const auto found = m_lockers.find(id);
    if (found == m_lockers.end()) {
        errors << "CResourceManager::Lock() - cannot find id = " << std::dec << id
               << " from the list of resource locks." << std::endl;
        return false;
    }
    if (found->second == nullptr) {
        errors << "CResourceManager::Lock() - id = " << std::dec << id
               << " has no lock: " << NameOf(id) << " could not be created." << std::endl;
        return false;
    }
    for (int attempt = 0; attempt < m_attempts; ++attempt) {
        const std::uint32_t result = operation(*found->second);
        if (result == ResourceLocker::kSuccess) {
            return true;
        }
        if (result != ResourceLocker::kTimedOut) {
            errors << failureText << std::endl;
            return false;
        }
    }
    errors << "CResourceManager::Lock() - TIMEOUT occurred after " << std::dec << m_attempts
           << " attempts." << std::endl;
    return false;
}

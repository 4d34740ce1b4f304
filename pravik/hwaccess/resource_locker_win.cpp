#include "pravik/hwaccess/resource_locker_win.h"

#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/platform/named_mutex.h"
#include "pravik/platform/platform_errors.h"

namespace platform = pravik::platform;

// The reason a mutex cannot be had (another user's object, one that is not ours, a registry
// locked past its bound) gets its own Error line before the constructor throws.
ResourceLocker_win::ResourceLocker_win(const std::string& name) : ResourceLocker(name)
{
    if (m_name.find_first_not_of(" \n\r\t") == std::string::npos) {
        throw std::runtime_error("Cannot create locker object without name");
    }
    std::uint32_t error = platform::kErrorSuccess;
    std::string problem;
    m_mutex = platform::NamedMutex::Create(m_name, &error, &problem);
    if (!m_mutex && error == platform::kErrorAccessDenied) {
        m_mutex = platform::NamedMutex::OpenExisting(m_name, &error, &problem);
    }
    if (!m_mutex) {
        Error() << "ResourceLocker_win - " << m_name << " : " << problem << std::endl;
        throw std::runtime_error("Cannot open mutex");
    }
}

ResourceLocker_win::~ResourceLocker_win() = default;

// An abandoned mutex is owned by the waiter, which counts as success.
std::uint32_t ResourceLocker_win::Lock(std::uint32_t timeoutMs)
{
    switch (m_mutex->Wait(timeoutMs)) {
    case platform::MutexWait::Acquired:
    case platform::MutexWait::Abandoned: return kSuccess;
    case platform::MutexWait::TimedOut: return kTimedOut;
    default: return kWaitFailed;
    }
}

std::uint32_t ResourceLocker_win::Unlock()
{
    return m_mutex->Release() ? kSuccess : kReleaseFailed;
}

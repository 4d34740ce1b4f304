#include "pravik/platform/named_mutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "pravik/platform/backend.h"
#include "pravik/platform/platform_errors.h"

namespace pravik::platform {

// The shared part: a process-shared, robust, recursive mutex. Every open object holds a shared
// file lock on the shared-memory object, which the system drops when its process dies; the last
// one to close removes the object.
struct NamedMutex::Shared {
    pthread_mutex_t mutex;
};

namespace {

constexpr const char* kRegistryName = "/pravik.mutex-registry";

// Serialises opening and closing of named mutexes between processes, so that the last user's
// removal of the shared object cannot race with a new user's open.
class RegistryLock {
public:
    RegistryLock() : m_descriptor(shm_open(kRegistryName, O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_descriptor >= 0) {
            while (flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~RegistryLock()
    {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    int m_descriptor;
};

std::string SharedNameOf(const std::string& name)
{
    std::string shared = "/" + ActiveBackend().Mutexes().SharedPrefix();
    for (const char c : name) {
        shared.push_back(c == '/' || c == '\\' ? '_' : c);
    }
    return shared;
}

std::uint32_t ErrorOfErrno(int error)
{
    switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case EACCES:
    case EPERM: return kErrorAccessDenied;
    case ENAMETOOLONG: return kErrorFilenameTooLong;
    default: return kErrorGenFailure;
    }
}

bool InitialiseMutex(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) {
        return false;
    }
    const bool ok = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                    pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return ok;
}

timespec DeadlineAfter(std::uint32_t milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

}  // namespace

NamedMutex::NamedMutex(std::string sharedName, int descriptor, Shared* shared)
    : m_sharedName(std::move(sharedName)), m_descriptor(descriptor), m_shared(shared), m_opener(getpid())
{
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name, std::uint32_t* error)
{
    return Attach(name, true, error);
}

std::unique_ptr<NamedMutex> NamedMutex::OpenExisting(const std::string& name, std::uint32_t* error)
{
    return Attach(name, false, error);
}

std::unique_ptr<NamedMutex> NamedMutex::Attach(const std::string& name, bool create, std::uint32_t* error)
{
    *error = ActiveBackend().Mutexes().RefusalOf(name);
    if (*error != kErrorSuccess) {
        return nullptr;
    }
    std::string sharedName = SharedNameOf(name);
    if (sharedName.size() > NAME_MAX) {
        *error = kErrorFilenameTooLong;
        return nullptr;
    }
    RegistryLock registry;
    const int descriptor = shm_open(sharedName.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (descriptor < 0) {
        *error = ErrorOfErrno(errno);
        return nullptr;
    }
    struct stat status {};
    const bool fresh = fstat(descriptor, &status) == 0 && status.st_size == 0;
    if (flock(descriptor, LOCK_SH) != 0 || (fresh && ftruncate(descriptor, sizeof(Shared)) != 0)) {
        *error = ErrorOfErrno(errno);
        close(descriptor);
        return nullptr;
    }
    if (!fresh && static_cast<std::size_t>(status.st_size) < sizeof(Shared)) {
        *error = kErrorInvalidData;
        close(descriptor);
        return nullptr;
    }
    void* mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) {
        *error = ErrorOfErrno(errno);
        close(descriptor);
        return nullptr;
    }
    auto* shared = static_cast<Shared*>(mapped);
    if (fresh && !InitialiseMutex(&shared->mutex)) {
        *error = kErrorGenFailure;
        munmap(mapped, sizeof(Shared));
        close(descriptor);
        shm_unlink(sharedName.c_str());
        return nullptr;
    }
    return std::unique_ptr<NamedMutex>(new NamedMutex(std::move(sharedName), descriptor, shared));
}

NamedMutex::~NamedMutex()
{
    // A forked child shares its inherited copy's file lock with the parent, so only the opener
    // may look whether it is the last user.
    if (getpid() == m_opener) {
        RegistryLock registry;
        if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
            shm_unlink(m_sharedName.c_str());
        }
    }
    munmap(m_shared, sizeof(Shared));
    close(m_descriptor);
}

MutexWait NamedMutex::Wait(std::uint32_t timeoutMs)
{
    int result = 0;
    if (timeoutMs == kInfiniteWait) {
        result = pthread_mutex_lock(&m_shared->mutex);
    } else {
        const timespec deadline = DeadlineAfter(timeoutMs);
        result = pthread_mutex_clocklock(&m_shared->mutex, CLOCK_MONOTONIC, &deadline);
    }
    switch (result) {
    case 0: return MutexWait::Acquired;
    case EOWNERDEAD: pthread_mutex_consistent(&m_shared->mutex); return MutexWait::Abandoned;
    case ETIMEDOUT: return MutexWait::TimedOut;
    default: return MutexWait::Failed;
    }
}

bool NamedMutex::Release()
{
    return pthread_mutex_unlock(&m_shared->mutex) == 0;
}

}  // namespace pravik::platform

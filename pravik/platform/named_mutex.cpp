#include "pravik/platform/named_mutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "pravik/platform/backend.h"
#include "pravik/platform/platform_errors.h"

namespace pravik::platform {

// The shared part: a header, written before the mutex is used and checked by every opener,
// then a process-shared, robust, recursive mutex. The magic is written last, so an object whose
// creator died while setting it up holds zeros. Every open object holds a shared file lock on
// the shared-memory object, which the system drops when its process dies; the last one to close
// removes the object.
struct NamedMutex::Shared {
    std::uint64_t magic;
    std::uint32_t version;
    std::uint32_t size;
    std::uint32_t creatorUser;
    std::uint32_t creatorProcess;
    pthread_mutex_t mutex;
};

namespace {

constexpr std::uint64_t kMagic = 0x5845544D4B565250;  // "PRVKMTEX"
constexpr std::uint32_t kVersion = 1;

// What an open or a lock of the registry ran into.
struct Failure {
    std::uint32_t error = kErrorSuccess;
    std::string text;
};

std::string UserPart()
{
    return "u" + std::to_string(geteuid());
}

std::uint32_t ErrorOfErrno(int error)
{
    switch (error) {
    case ENOENT:
        return kErrorFileNotFound;
    case EACCES:
    case EPERM:
        return kErrorAccessDenied;
    case ENAMETOOLONG:
        return kErrorFilenameTooLong;
    default:
        return kErrorGenFailure;
    }
}

Failure SystemFailure(const std::string& what, const std::string& object)
{
    const int reason = errno;
    return {ErrorOfErrno(reason), what + " " + object + " : " + std::strerror(reason)};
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

// The deadline of the thread's shared bound, while one lives.
thread_local std::optional<timespec> t_sharedDeadline;

// When a wait for the registry or a shared file lock gives up.
timespec WaitDeadline()
{
    return t_sharedDeadline ? *t_sharedDeadline : DeadlineAfter(kMutexRegistryWaitMs);
}

bool Passed(const timespec& deadline)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec > deadline.tv_sec ||
           (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

// A file lock (LOCK_EX or LOCK_SH) taken by the deadline: flock itself waits without limit, so
// it is tried without waiting every millisecond.
bool FlockBy(int descriptor, int operation, const timespec& deadline)
{
    constexpr timespec kPause{0, 1000000L};
    while (flock(descriptor, operation | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || Passed(deadline)) {
            return false;
        }
        nanosleep(&kPause, nullptr);
    }
    return true;
}

// Objects of another user are never used: their contents are not ours to trust.
std::optional<Failure> ForeignOwner(int descriptor, const std::string& object, struct stat* status)
{
    if (fstat(descriptor, status) != 0) {
        return SystemFailure("cannot inspect", object);
    }
    if (status->st_uid != geteuid()) {
        return Failure{kErrorAccessDenied, object + " belongs to user " +
                                               std::to_string(status->st_uid) + ", not to user " +
                                               std::to_string(geteuid())};
    }
    return std::nullopt;
}

// A descriptor closed when it goes out of scope or is replaced, unless released.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }
    int Release() { return std::exchange(m_descriptor, -1); }
    void Reset(int descriptor)
    {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

// Serialises opening and removing of the named mutexes of the back end between processes, so
// that the last user's removal of a shared object cannot race with a new user's open. The last
// user removes the registry with the object; a process whose lock turns out to be on a removed
// registry opens it again. Held() is false, with the reason in Problem(), when the registry is
// another user's or stays locked past the bound.
class RegistryLock {
public:
    RegistryLock() : m_object(MutexRegistryObject())
    {
        const timespec deadline = WaitDeadline();
        while (!Take(deadline)) {
        }
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

    bool Held() const { return m_problem.error == kErrorSuccess; }
    const Failure& Problem() const { return m_problem; }
    void Remove() { shm_unlink(m_object.c_str()); }

private:
    // False when the registry locked was removed meanwhile.
    bool Take(const timespec& deadline)
    {
        m_descriptor.Reset(shm_open(m_object.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        struct stat status {};
        if (m_descriptor.Get() < 0) {
            m_problem = SystemFailure("cannot open", m_object);
        } else if (std::optional<Failure> foreign =
                       ForeignOwner(m_descriptor.Get(), m_object, &status)) {
            m_problem = std::move(*foreign);
        } else if (!FlockBy(m_descriptor.Get(), LOCK_EX, deadline)) {
            m_problem = TimedOut();
        } else if (fstat(m_descriptor.Get(), &status) == 0 && status.st_nlink == 0) {
            if (!Passed(deadline)) {
                return false;
            }
            m_problem = TimedOut();
        }
        return true;
    }

    Failure TimedOut() const
    {
        return {kErrorTimeout, "cannot lock " + m_object +
                                   ", the registry of the named mutexes, within " +
                                   std::to_string(kMutexRegistryWaitMs) + " ms"};
    }

    std::string m_object;
    Descriptor m_descriptor;
    Failure m_problem;
};

// A mutex's object as opened under the registry: its descriptor, whether this open created it,
// and its owner.
struct ObjectState {
    int descriptor = -1;
    bool created = false;
    std::uint32_t owner = 0;
};

// Opens the object (creating it when asked and missing), checks that it is ours, takes its
// shared file lock and gives it the size of a mutex when its creator died before that; the
// descriptor is the caller's on success.
std::optional<Failure> OpenObject(const std::string& sharedName, bool create, std::size_t size,
                                  ObjectState* object)
{
    int opened = -1;
    if (create) {
        opened = shm_open(sharedName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        object->created = opened >= 0;
    }
    if (opened < 0 && (!create || errno == EEXIST)) {
        opened = shm_open(sharedName.c_str(), O_RDWR | O_CLOEXEC, 0);
    }
    Descriptor descriptor(opened);
    if (descriptor.Get() < 0) {
        return SystemFailure("cannot open", sharedName);
    }
    struct stat status {};
    if (std::optional<Failure> foreign = ForeignOwner(descriptor.Get(), sharedName, &status)) {
        return foreign;
    }
    if (!FlockBy(descriptor.Get(), LOCK_SH, WaitDeadline())) {
        return Failure{kErrorTimeout, "cannot take the shared lock of " + sharedName + " within " +
                                          std::to_string(kMutexRegistryWaitMs) + " ms"};
    }
    if (status.st_size == 0 && ftruncate(descriptor.Get(), static_cast<off_t>(size)) != 0) {
        return SystemFailure("cannot size", sharedName);
    }
    if (status.st_size != 0 && static_cast<std::size_t>(status.st_size) != size) {
        return Failure{kErrorInvalidData, sharedName + " holds no named mutex of this library (" +
                                              std::to_string(status.st_size) + " bytes)"};
    }
    object->owner = status.st_uid;
    object->descriptor = descriptor.Release();
    return std::nullopt;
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

bool AllZero(const void* bytes, std::size_t size)
{
    const auto* byte = static_cast<const std::uint8_t*>(bytes);
    return std::all_of(byte, byte + size, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

SharedOpenBound::SharedOpenBound() : m_outermost(!t_sharedDeadline)
{
    if (m_outermost) {
        t_sharedDeadline = DeadlineAfter(kMutexRegistryWaitMs);
    }
}

SharedOpenBound::~SharedOpenBound()
{
    if (m_outermost) {
        t_sharedDeadline.reset();
    }
}

std::string SharedMutexObject(const std::string& name)
{
    std::string shared = "/" + ActiveBackend().Mutexes().SharedPrefix() + UserPart() + ".";
    for (const char c : name) {
        shared.push_back(c == '/' || c == '\\' ? '_' : c);
    }
    return shared;
}

std::string MutexRegistryObject()
{
    return "/" + ActiveBackend().Mutexes().SharedPrefix() + UserPart() + "-registry";
}

NamedMutex::NamedMutex(std::string name, std::string sharedName, int descriptor, Shared* shared)
    : m_name(std::move(name)),
      m_sharedName(std::move(sharedName)),
      m_descriptor(descriptor),
      m_shared(shared),
      m_opener(getpid())
{
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name, std::uint32_t* error,
                                               std::string* problem)
{
    return Attach(name, true, error, problem);
}

std::unique_ptr<NamedMutex> NamedMutex::OpenExisting(const std::string& name, std::uint32_t* error,
                                                     std::string* problem)
{
    return Attach(name, false, error, problem);
}

std::unique_ptr<NamedMutex> NamedMutex::Attach(const std::string& name, bool create,
                                               std::uint32_t* error, std::string* problem)
{
    std::string sharedName = SharedMutexObject(name);
    const auto fail = [&](Failure failure) -> std::unique_ptr<NamedMutex> {
        *error = failure.error;
        if (problem != nullptr) {
            *problem = std::move(failure.text);
        }
        return nullptr;
    };
    if (const std::uint32_t refusal = ActiveBackend().Mutexes().RefusalOf(name);
        refusal != kErrorSuccess) {
        return fail({refusal, "opening " + sharedName + " is refused with error " +
                                  std::to_string(refusal)});
    }
    if (sharedName.size() > NAME_MAX) {
        return fail({kErrorFilenameTooLong, "the name " + sharedName + " is too long"});
    }
    const RegistryLock registry;
    if (!registry.Held()) {
        return fail(registry.Problem());
    }
    ObjectState object;
    if (std::optional<Failure> failure = OpenObject(sharedName, create, sizeof(Shared), &object)) {
        return fail(std::move(*failure));
    }
    Descriptor descriptor(object.descriptor);
    void* mapped =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor.Get(), 0);
    if (mapped == MAP_FAILED) {
        return fail(SystemFailure("cannot map", sharedName));
    }
    auto* shared = static_cast<Shared*>(mapped);
    std::optional<Failure> unusable;
    if (object.created || AllZero(shared, sizeof(Shared))) {
        if (!Initialise(shared)) {
            unusable = Failure{kErrorGenFailure, "cannot initialise the mutex of " + sharedName};
        }
    } else if (!HeaderIsOurs(*shared, object.owner)) {
        unusable =
            Failure{kErrorInvalidData,
                    sharedName + " holds no named mutex of this library (its header differs)"};
    }
    if (unusable) {
        munmap(mapped, sizeof(Shared));
        if (object.created) {
            shm_unlink(sharedName.c_str());
        }
        return fail(std::move(*unusable));
    }
    return std::unique_ptr<NamedMutex>(
        new NamedMutex(name, std::move(sharedName), descriptor.Release(), shared));
}

bool NamedMutex::Initialise(Shared* shared)
{
    std::memset(static_cast<void*>(shared), 0, sizeof(Shared));
    if (!InitialiseMutex(&shared->mutex)) {
        return false;
    }
    shared->version = kVersion;
    shared->size = sizeof(Shared);
    shared->creatorUser = geteuid();
    shared->creatorProcess = static_cast<std::uint32_t>(getpid());
    std::atomic_ref<std::uint64_t>(shared->magic).store(kMagic, std::memory_order_release);
    return true;
}

bool NamedMutex::HeaderIsOurs(const Shared& shared, std::uint32_t owner)
{
    return std::atomic_ref<const std::uint64_t>(shared.magic).load(std::memory_order_acquire) ==
               kMagic &&
           shared.version == kVersion && shared.size == sizeof(Shared) &&
           shared.creatorUser == owner;
}

NamedMutex::~NamedMutex()
{
    // A forked child shares its inherited copy's file lock with the parent, so only the opener
    // may look whether it is the last user. Without the registry the object stays for later
    // users.
    if (getpid() == m_opener) {
        RegistryLock registry;
        if (registry.Held() && flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
            shm_unlink(m_sharedName.c_str());
            registry.Remove();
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
    case 0:
        ActiveBackend().Mutexes().Held(m_name, true);
        return MutexWait::Acquired;
    case EOWNERDEAD:
        pthread_mutex_consistent(&m_shared->mutex);
        ActiveBackend().Mutexes().Held(m_name, true);
        return MutexWait::Abandoned;
    case ETIMEDOUT:
        return MutexWait::TimedOut;
    default:
        return MutexWait::Failed;
    }
}

bool NamedMutex::Release()
{
    if (pthread_mutex_unlock(&m_shared->mutex) != 0) {
        return false;
    }
    ActiveBackend().Mutexes().Held(m_name, false);
    return true;
}

}  // namespace pravik::platform

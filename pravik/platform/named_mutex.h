#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A named mutex shared between processes: ownership is per thread and recursive, and a mutex
// whose owner died comes back abandoned (and owned by the waiter). The mutexes of one user on one
// back end share a registry, which serialises opening and removing them; every wait on it is
// bounded. An object under a mutex's name that another user owns, or whose header is not ours,
// is refused; one whose creator died before initialising it is initialised again. An object
// starts with its header: the magic "PRVKMTEX" (u64), the version 1 (u32), the object's size
// (u32), the creator's user and process ids (u32 each); the mutex follows.
namespace pravik::platform {

enum class MutexWait { Acquired, Abandoned, TimedOut, Failed };

constexpr std::uint32_t kInfiniteWait = 0xFFFFFFFF;
// The longest wait for the registry, and for the shared file lock on a mutex's object.
constexpr std::uint32_t kMutexRegistryWaitMs = 1000;

class NamedMutex {
public:
    // Creates the mutex or opens the existing one; null with *error set on failure, and with
    // *problem (when given) naming the object and the reason.
    static std::unique_ptr<NamedMutex> Create(const std::string& name, std::uint32_t* error,
                                              std::string* problem = nullptr);
    // Opens an existing mutex only.
    static std::unique_ptr<NamedMutex> OpenExisting(const std::string& name, std::uint32_t* error,
                                                    std::string* problem = nullptr);

    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    MutexWait Wait(std::uint32_t timeoutMs);
    // False when the calling thread does not own the mutex.
    bool Release();

private:
    struct Shared;
    NamedMutex(std::string name, std::string sharedName, int descriptor, Shared* shared);
    static std::unique_ptr<NamedMutex> Attach(const std::string& name, bool create,
                                              std::uint32_t* error, std::string* problem);
    // Writes the header and a fresh mutex; false when the mutex cannot be initialised.
    static bool Initialise(Shared* shared);
    // Whether the header is ours, written by the object's owner.
    static bool HeaderIsOurs(const Shared& shared, std::uint32_t owner);

    std::string m_name;
    std::string m_sharedName;
    int m_descriptor = -1;
    Shared* m_shared = nullptr;
    int m_opener = 0;  // process that opened it
};

// While one lives on a thread, the named mutexes the thread opens or closes share one bound,
// counted from its construction, for their waits on the registry and on an object's shared file
// lock: a registry held past the bound fails each open with its line at once, not after a bound
// of its own. One made inside another keeps the outer bound.
class SharedOpenBound {
public:
    SharedOpenBound();
    ~SharedOpenBound();
    SharedOpenBound(const SharedOpenBound&) = delete;
    SharedOpenBound& operator=(const SharedOpenBound&) = delete;

private:
    bool m_outermost = false;
};

// The shared-memory objects (names for shm_open) of the named mutex, and of the registry of the
// calling user's mutexes, on the process's back end.
std::string SharedMutexObject(const std::string& name);
std::string MutexRegistryObject();

}  // namespace pravik::platform

#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A named mutex shared between processes: ownership is per thread and recursive, and a mutex
// whose owner died comes back abandoned (and owned by the waiter).
namespace pravik::platform {

enum class MutexWait { Acquired, Abandoned, TimedOut, Failed };

constexpr std::uint32_t kInfiniteWait = 0xFFFFFFFF;

class NamedMutex {
public:
    // Creates the mutex or opens the existing one; null with *error set on failure.
    static std::unique_ptr<NamedMutex> Create(const std::string& name, std::uint32_t* error);
    // Opens an existing mutex only.
    static std::unique_ptr<NamedMutex> OpenExisting(const std::string& name, std::uint32_t* error);

    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    MutexWait Wait(std::uint32_t timeoutMs);
    // False when the calling thread does not own the mutex.
    bool Release();

private:
    struct Shared;
    NamedMutex(std::string sharedName, int descriptor, Shared* shared);
    static std::unique_ptr<NamedMutex> Attach(const std::string& name, bool create, std::uint32_t* error);

    std::string m_sharedName;
    int m_descriptor = -1;
    Shared* m_shared = nullptr;
    int m_opener = 0;  // process that opened it
};

}  // namespace pravik::platform

#pragma once

#include <cstdint>
#include <string>

// One named cross-process lock.
class ResourceLocker {
public:
    static constexpr std::uint32_t kSuccess = 0;
    static constexpr std::uint32_t kWaitFailed = 0xE001;
    static constexpr std::uint32_t kReleaseFailed = 0xE002;
    static constexpr std::uint32_t kTimedOut = 0xE003;

    virtual std::uint32_t Lock(std::uint32_t timeoutMs) = 0;
    virtual std::uint32_t Unlock() = 0;
    virtual ~ResourceLocker() = default;

protected:
    explicit ResourceLocker(const std::string& name) : m_name(name) {}

    std::string m_name;
};

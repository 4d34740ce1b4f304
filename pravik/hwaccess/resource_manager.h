#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class ResourceLocker;

// The library's named cross-process locks under small integer ids:
// 0 "TOOLS_SMU_INDEX0_MUTEX", 2 "TOOLS_SMU_BIOS_MSG_MUTEX", 3 "TOOLS_SMU_DRIVER_MSG_MUTEX".
class CResourceManager {
public:
    CResourceManager();
    ~CResourceManager();

    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Up to 10 attempts of 10 ms; true when taken. False for an id whose mutex could not be
    // created: a caller that gets false must not run its exchange with the shared registers
    // (it fails with an Error line), so the result cannot be dropped.
    [[nodiscard]] bool Lock(int id);
    bool Unlock(int id);

private:
    bool Attempt(int id, const std::function<std::uint32_t(ResourceLocker&)>& operation,
                 const char* failureText);

    std::map<int, ResourceLocker*> m_lockers;
    int m_attempts = 10;
    std::uint32_t m_waitMs = 10;
};

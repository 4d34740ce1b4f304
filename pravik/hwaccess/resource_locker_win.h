#pragma once

#include <memory>
#include <string>

#include "pravik/hwaccess/resource_locker.h"

namespace pravik::platform {
class NamedMutex;
}

// A lock over a named system mutex shared by every process that uses the same name.
class ResourceLocker_win : public ResourceLocker {
public:
    // Throws std::runtime_error for a blank name or when the mutex can be neither created nor opened.
    explicit ResourceLocker_win(const std::string& name);
    ~ResourceLocker_win() override;

    std::uint32_t Lock(std::uint32_t timeoutMs) override;
    std::uint32_t Unlock() override;

private:
    std::unique_ptr<pravik::platform::NamedMutex> m_mutex;
};

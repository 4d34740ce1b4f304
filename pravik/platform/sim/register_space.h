#pragma once

#include <cstdint>

namespace pravik::sim {

// A space of 32-bit registers by byte offset that an index/data pair can reach; path names
// the way the access came in, for the trace.
class RegisterSpace {
public:
    virtual ~RegisterSpace() = default;
    virtual std::uint32_t ReadRegister(std::uint32_t offset, const char* path) = 0;
    virtual void WriteRegister(std::uint32_t offset, std::uint32_t value, const char* path) = 0;
};

}  // namespace pravik::sim

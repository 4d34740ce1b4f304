#pragma once

#include <cstdint>

namespace pravik::sim {

// Registers of a simulated GPU that behave: a set of 32-bit registers by byte offset in the
// GPU's register space. The GPU model asks its blocks in the order they were added whether
// they serve a dword-aligned offset; the first that does answers the access, whichever path
// it came by (the BAR directly or an index/data pair), and the model writes its trace line.
class RegisterBlock {
public:
    virtual ~RegisterBlock() = default;
    virtual bool Serves(std::uint32_t offset) const = 0;
    virtual std::uint32_t Read(std::uint32_t offset) = 0;
    virtual void Write(std::uint32_t offset, std::uint32_t value) = 0;
};

// The GPU's plain registers, which read back what was written, without trace lines: where a
// block keeps the registers it only watches (a select register, a request register's other bits).
class RegisterStore {
public:
    virtual std::uint32_t Peek(std::uint32_t offset) = 0;
    virtual void Poke(std::uint32_t offset, std::uint32_t value) = 0;

protected:
    ~RegisterStore() = default;
};

}  // namespace pravik::sim

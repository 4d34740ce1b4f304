#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A read-only register that always reads one value (a mirror of configuration space, an id);
// writes are dropped.
class ConstantRegister : public RegisterBlock {
public:
    ConstantRegister(std::uint32_t offset, std::uint32_t value) : m_value(value) { Claim(offset); }

    std::uint32_t Read(std::uint32_t) override { return m_value; }
    void Write(std::uint32_t, std::uint32_t) override {}

private:
    std::uint32_t m_value;
};

}  // namespace pravik::sim

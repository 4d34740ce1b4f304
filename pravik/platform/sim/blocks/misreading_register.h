#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A plain register (a scratch register) that reads back another value for some of the values
// written to it: a register aperture that does not hold every pattern. What was written stays
// in the plain registers.
class MisreadingRegister : public RegisterBlock {
public:
    // misreads: {value written: value read back}.
    MisreadingRegister(RegisterStore& store, std::uint32_t offset,
                       std::map<std::uint32_t, std::uint32_t> misreads);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override { m_store.Poke(offset, value); }

private:
    RegisterStore& m_store;
    std::map<std::uint32_t, std::uint32_t> m_misreads;
};

}  // namespace pravik::sim

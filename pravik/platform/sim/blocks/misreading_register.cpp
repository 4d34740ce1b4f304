/*
 * Translates a register's stored value through a table at each read, leaving the store itself
 * unchanged.
 */
#include "pravik/platform/sim/blocks/misreading_register.h"

#include <utility>

namespace pravik::sim {

MisreadingRegister::MisreadingRegister(RegisterStore& store, std::uint32_t offset,
                                       std::map<std::uint32_t, std::uint32_t> misreads)
    : m_store(store), m_misreads(std::move(misreads))
{
    Claim(offset);
}

std::uint32_t MisreadingRegister::Read(std::uint32_t offset)
{
    const std::uint32_t written = m_store.Peek(offset);
    const auto misread = m_misreads.find(written);
    // The lookup is not repeated: with 1 to 2 and 2 to 3, a stored 1 reads 2.
    return misread == m_misreads.end() ? written : misread->second;
}

}  // namespace pravik::sim

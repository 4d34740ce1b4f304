/*
 * Ties a plain control word to counts held by another block: a write stores the word first, then
 * writes 0 to the counts in list order through that block's own Write.
 */
#include "pravik/platform/sim/blocks/counter_restart.h"

#include <stdexcept>
#include <utility>

namespace pravik::sim {

CounterRestart::CounterRestart(RegisterStore& store, std::uint32_t control, RegisterBlock& counts,
                               std::vector<std::uint32_t> countOffsets)
    : m_store(store), m_counts(counts), m_countOffsets(std::move(countOffsets))
{
    Claim(control);
    // An offset the other block does not serve fails here, at construction, instead of on a later
    // control write.
    for (std::uint32_t offset : m_countOffsets) {
        if (!m_counts.Serves(offset)) {
            throw std::invalid_argument("counter restart: a count its block does not serve");
        }
    }
}

std::uint32_t CounterRestart::Read(std::uint32_t offset)
{
    return m_store.Peek(offset);
}

void CounterRestart::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
    for (std::uint32_t count : m_countOffsets) {
        m_counts.Write(count, 0);
    }
}

}  // namespace pravik::sim

/*
 * The store holds the select registers' values; only the index of the one written last is kept
 * here. Selection() decodes the stored value anew on each call.
 */
#include "pravik/platform/sim/blocks/latest_select.h"

#include <stdexcept>
#include <utility>

namespace pravik::sim {

namespace {

std::uint32_t FieldOf(std::uint32_t value, const BankedRegisters::Field& field)
{
    return (value >> field.shift) & field.mask;
}

}  // namespace

LatestSelect::LatestSelect(RegisterStore& store, std::vector<Encoding> encodings)
    : m_store(store), m_encodings(std::move(encodings))
{
    for (const Encoding& encoding : m_encodings) {
        Claim(encoding.offset);
    }
    if (m_encodings.empty()) {
        // Selection() indexes the list unchecked, so at least one encoding must exist.
        throw std::invalid_argument("latest select: no select register");
    }
}

std::uint32_t LatestSelect::Read(std::uint32_t offset)
{
    return m_store.Peek(offset);
}

void LatestSelect::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
    for (std::size_t i = 0; i < m_encodings.size(); ++i) {
        if (m_encodings[i].offset == offset) {
            // The search goes on after a match, so of two encodings at one offset the later is in
            // force.
            m_latest = i;
        }
    }
}

std::uint32_t LatestSelect::Selection()
{
    const Encoding& encoding = m_encodings[m_latest];
    const std::uint32_t value = m_store.Peek(encoding.offset);
    // Moves both fields to their common places: copy 2 for reads with copies 0 and 1 for writes
    // gives 0x203.
    return (FieldOf(value, encoding.copy) & kCopy.mask) << kCopy.shift |
           (FieldOf(value, encoding.writtenCopies) & kWrittenCopies.mask) << kWrittenCopies.shift;
}

}  // namespace pravik::sim

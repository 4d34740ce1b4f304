/*
 * Keeps each register's latched events and lasting conditions apart from the store and merges them
 * with the stored plain bits on a read. A write clears latched bits only, so a status bit whose
 * condition still lasts goes on reading set.
 */
#include "pravik/platform/sim/blocks/sticky_status.h"

#include <stdexcept>

namespace pravik::sim {

StickyStatus::StickyStatus(RegisterStore& store, const std::vector<Register>& registers)
    : m_store(store)
{
    for (const Register& entry : registers) {
        Claim(entry.offset);
        State& state = m_registers[entry.offset];
        state.clears = entry.clears;
        for (const Clear& clear : entry.clears) {
            // The union of the clear entries' bits decides what counts as status; Raise and
            // SetCondition ignore other bits.
            state.statusBits |= clear.statusBits;
        }
    }
}

StickyStatus::State& StickyStatus::At(std::uint32_t offset)
{
    // Uses find because operator[] would silently add an empty register for an unknown offset.
    const auto found = m_registers.find(offset);
    if (found == m_registers.end()) {
        throw std::invalid_argument("sticky status: no status register at the offset");
    }
    return found->second;
}

void StickyStatus::Raise(std::uint32_t offset, std::uint32_t bits)
{
    State& state = At(offset);
    state.latched |= bits & state.statusBits;
}

void StickyStatus::SetCondition(std::uint32_t offset, std::uint32_t bits, bool on)
{
    State& state = At(offset);
    const std::uint32_t masked = bits & state.statusBits;
    // Ending a condition leaves nothing latched; an event that should outlast it has to be raised
    // as well.
    state.condition = on ? state.condition | masked : state.condition & ~masked;
}

std::uint32_t StickyStatus::Read(std::uint32_t offset)
{
    const State& state = At(offset);
    return (m_store.Peek(offset) & ~state.statusBits) | state.latched | state.condition;
}

void StickyStatus::Write(std::uint32_t offset, std::uint32_t value)
{
    State& state = At(offset);
    for (const Clear& clear : state.clears) {
        if ((value & clear.clearBit) != 0) {
            state.latched &= ~clear.statusBits;
        }
    }
    // A clear bit that is not itself a status bit is stored like the other plain bits and reads
    // back.
    m_store.Poke(offset, value & ~state.statusBits);
}

}  // namespace pravik::sim

/*
 * Plays the firmware's side of a mailbox. A message write with its request bits set logs the
 * message and its arguments; the reply comes within that write or from Read, after enough polls of
 * the response register. A successful reply sets the response, returns results, applies the
 * changes set up for the message and runs its effect. At most one reply is pending, and a new
 * message drops it. Registers live in the store, message memory in m_memory, which the window and
 * the index/data pair both reach.
 */
#include "pravik/platform/sim/blocks/mailbox.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace pravik::sim {

Mailbox::Mailbox(RegisterStore& store, Layout layout) : m_store(store), m_layout(std::move(layout))
{
    Claim(m_layout.message);
    Claim(m_layout.response);
    // A window smaller than a dword has none to claim, and the end computed below would lie before
    // its start.
    if (m_layout.memoryWindow.has_value() && m_layout.memoryWindow->size >= 4) {
        Claim(m_layout.memoryWindow->first,
              m_layout.memoryWindow->first + m_layout.memoryWindow->size - 4);
    }
    if (m_layout.memoryPair.has_value()) {
        m_memoryPair.emplace(*m_layout.memoryPair);
        m_memoryPair->AddSpace(0, m_memory);
        ClaimAll(*m_memoryPair);
    }
}

bool Mailbox::InWindow(std::uint32_t offset) const
{
    // Testing the lower bound first keeps the subtraction from wrapping, and subtracting avoids an
    // overflow of first + size.
    return m_layout.memoryWindow.has_value() && offset >= m_layout.memoryWindow->first &&
           offset - m_layout.memoryWindow->first < m_layout.memoryWindow->size;
}

std::uint32_t Mailbox::Read(std::uint32_t offset)
{
    if (InWindow(offset)) {
        return m_memory.Read(offset - m_layout.memoryWindow->first);
    }
    // Only response reads count as polls, and the count is tested before it grows: with polls at
    // 2, the third read brings the reply and already returns it.
    if (offset == m_layout.response && m_pending.has_value() &&
        m_pending->polls++ >= m_layout.polls) {
        // Emptied before the reply runs, so a message that an effect sends meanwhile can stay
        // pending.
        Reply(*std::exchange(m_pending, std::nullopt));
    }
    if (offset == m_layout.message || offset == m_layout.response) {
        return m_store.Peek(offset);
    }
    // Expects a claimed offset: past the window and the two registers, only the pair's are left.
    return m_memoryPair->Read(offset);
}

void Mailbox::SetAnswers(const std::map<std::uint32_t, std::uint32_t>& answers,
                         std::uint32_t unknown)
{
    for (const auto& [message, response] : answers) {
        Script script;
        // A response of 0 means no answer at all. The failure values avoid the success path with
        // its changes and effects; any other value counts as success and is shown as it is.
        if (response == 0) {
            script.answer = Answer::kNever;
        } else if (response == m_layout.notOk || response == unknown) {
            script.answer = Answer::kNotOk;
        }
        script.response = response;
        SetScript(message, script);
    }
}

// A message write that lacks a request bit is only stored; with requestBits 0, every message write
// sends.
void Mailbox::Write(std::uint32_t offset, std::uint32_t value)
{
    if (InWindow(offset)) {
        m_memory.Write(offset - m_layout.memoryWindow->first, value);
    } else if (offset == m_layout.message &&
               (value & m_layout.requestBits) == m_layout.requestBits) {
        // Read before the store, as the write would overwrite it where message and response share
        // a register.
        const std::uint32_t previousResponse = Response();
        m_store.Poke(offset, value);
        Send(value, previousResponse);
    } else if (offset == m_layout.message || offset == m_layout.response) {
        m_store.Poke(offset, value);
    } else {
        m_memoryPair->Write(offset, value);
    }
}

// Needs bit 0 clear in every halted word and all the running bits set; a condition the layout
// leaves out counts as met.
bool Mailbox::Running()
{
    for (const std::uint32_t address : m_layout.haltedWords) {
        if ((m_memory.Read(address) & 1u) != 0) {
            return false;
        }
    }
    return !m_layout.running.has_value() || (m_store.Peek(m_layout.running->offset) &
                                             m_layout.running->bits) == m_layout.running->bits;
}

std::uint32_t Mailbox::Response() const
{
    // The mask also gives the shift, so it needs a bit set: 0xFF00 turns 0x1234 into 0x12.
    return (m_store.Peek(m_layout.response) & m_layout.responseBits) >>
           std::countr_zero(m_layout.responseBits);
}

void Mailbox::SetResponse(std::uint32_t response)
{
    const std::uint32_t field =
        (response << std::countr_zero(m_layout.responseBits)) & m_layout.responseBits;
    m_store.Poke(m_layout.response,
                 (m_store.Peek(m_layout.response) & ~m_layout.responseBits) | field);
}

void Mailbox::Send(std::uint32_t value, std::uint32_t previousResponse)
{
    const std::uint32_t message =
        (value & m_layout.messageBits) >> std::countr_zero(m_layout.messageBits);
    Message sent{message, {}};
    for (const std::uint32_t argument : m_layout.arguments) {
        // Captured at the send, since the results of a reply go into these same registers.
        sent.arguments.push_back(m_store.Peek(argument));
    }
    m_log.push_back(std::move(sent));
    if (m_layout.messageClearsResponse) {
        SetResponse(0);
    }
    // Comes before the running check, so a message to halted firmware still cancels the reply due
    // to the one before.
    m_pending.reset();
    if (!Running()) {
        return;
    }
    const auto scripted = m_scripts.find(message);
    Pending pending{message, scripted == m_scripts.end() ? m_defaultScript : scripted->second,
                    previousResponse};
    // Without polls the reply, with its changes and effect, is complete when the message write
    // returns.
    if (m_layout.polls == 0) {
        Reply(pending);
    } else {
        m_pending = std::move(pending);
    }
}

void Mailbox::Reply(const Pending& pending)
{
    const Script& script = pending.script;
    switch (script.answer) {
    case Answer::kSuccess:
        SetResponse(script.response.value_or(m_layout.ok));
        // Results beyond the argument registers are dropped; registers beyond the results keep
        // their values.
        for (std::size_t i = 0; i < script.results.size() && i < m_layout.arguments.size(); ++i) {
            m_store.Poke(m_layout.arguments[i], script.results[i]);
        }
        ApplyChanges(pending.message);
        if (const auto effect = m_effects.find(pending.message); effect != m_effects.end()) {
            // The last log entry is the message being answered, because each send drops the reply
            // pending before it.
            effect->second(m_log.back());
        }
        break;
    case Answer::kNotOk:
        SetResponse(script.response.value_or(m_layout.notOk));
        break;
    case Answer::kStale:
        // Puts back the response from before the message, which Send may have cleared.
        SetResponse(pending.previousResponse);
        break;
    case Answer::kNever:
        break;
    }
}

// Changes go in a fixed order: memory, registers, the argument field, the field step. Each reads
// what is there now, so a step starts from a register change made just before it.
void Mailbox::ApplyChanges(std::uint32_t message)
{
    if (const auto memoryChanges = m_memoryChanges.find(message);
        memoryChanges != m_memoryChanges.end()) {
        for (const MemoryChange& change : memoryChanges->second) {
            // Clears before it sets, so a bit in both masks ends up set.
            m_memory.Write(change.address,
                           (m_memory.Read(change.address) & ~change.clear) | change.set);
        }
    }
    if (const auto changes = m_changes.find(message); changes != m_changes.end()) {
        for (const RegisterChange& change : changes->second) {
            m_store.Poke(change.offset, (m_store.Peek(change.offset) & ~change.clear) | change.set);
        }
    }
    if (const auto field = m_argumentFields.find(message);
        field != m_argumentFields.end() && !m_log.back().arguments.empty()) {
        SetField(field->second, m_log.back().arguments.front());
    }
    if (const auto found = m_steps.find(message); found != m_steps.end()) {
        const FieldStep& step = found->second;
        const std::uint32_t value = m_store.Peek(step.offset);
        // Signed 64-bit arithmetic lets the clamp catch results below 0 or above top: with width 3
        // top is 7, so 6 moved by 2 ends at 7.
        const std::int64_t top = (std::int64_t{1} << step.width) - 1;
        const std::int64_t field = (value >> step.low) & top;
        const auto moved =
            static_cast<std::uint32_t>(std::clamp(field + step.step, std::int64_t{0}, top));
        const std::uint32_t mask = static_cast<std::uint32_t>(top) << step.low;
        m_store.Poke(step.offset, (value & ~mask) | moved << step.low);
    }
}

void Mailbox::SetField(const ArgumentField& field, std::uint32_t value)
{
    // The 64-bit one makes width 32 give a full mask, where a 32-bit shift by 32 would be
    // undefined.
    const std::uint32_t mask = static_cast<std::uint32_t>((std::uint64_t{1} << field.width) - 1)
                               << field.low;
    IndexedSpace& space = field.space != nullptr ? *field.space : m_memory;
    // Value bits beyond the width are cut off, so they can't spill into neighbouring fields.
    space.Write(field.address, (space.Read(field.address) & ~mask) | ((value << field.low) & mask));
}

}  // namespace pravik::sim

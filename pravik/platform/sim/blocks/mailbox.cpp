#include "pravik/platform/sim/blocks/mailbox.h"

#include <utility>

namespace pravik::sim {

Mailbox::Mailbox(RegisterStore& store, Layout layout) : m_store(store), m_layout(std::move(layout))
{
    if (m_layout.memoryPair.has_value()) {
        m_memoryPair.emplace(*m_layout.memoryPair);
        m_memoryPair->AddSpace(0, m_memory);
    }
}

bool Mailbox::InWindow(std::uint32_t offset) const
{
    return m_layout.memoryWindow.has_value() && offset >= m_layout.memoryWindow->first &&
           offset - m_layout.memoryWindow->first < m_layout.memoryWindow->size;
}

bool Mailbox::Serves(std::uint32_t offset) const
{
    return offset == m_layout.message || offset == m_layout.response || InWindow(offset) ||
           (m_memoryPair.has_value() && m_memoryPair->Serves(offset));
}

std::uint32_t Mailbox::Read(std::uint32_t offset)
{
    if (InWindow(offset)) {
        return m_memory.Read(offset - m_layout.memoryWindow->first);
    }
    if (offset == m_layout.response && m_pending.has_value() && m_pending->polls++ >= m_layout.polls) {
        Reply(*std::exchange(m_pending, std::nullopt));
    }
    if (offset == m_layout.message || offset == m_layout.response) {
        return m_store.Peek(offset);
    }
    return m_memoryPair->Read(offset);
}

void Mailbox::Write(std::uint32_t offset, std::uint32_t value)
{
    if (InWindow(offset)) {
        m_memory.Write(offset - m_layout.memoryWindow->first, value);
    } else if (offset == m_layout.message) {
        m_store.Poke(offset, value);
        Send(value);
    } else if (offset == m_layout.response) {
        m_store.Poke(offset, value);
    } else {
        m_memoryPair->Write(offset, value);
    }
}

void Mailbox::Send(std::uint32_t message)
{
    Message sent{message, {}};
    for (const std::uint32_t argument : m_layout.arguments) {
        sent.arguments.push_back(m_store.Peek(argument));
    }
    m_log.push_back(std::move(sent));
    const auto scripted = m_scripts.find(message);
    Pending pending{scripted == m_scripts.end() ? Script{} : scripted->second, m_store.Peek(m_layout.response)};
    if (m_layout.messageClearsResponse) {
        m_store.Poke(m_layout.response, 0);
    }
    m_pending.reset();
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
        m_store.Poke(m_layout.response, script.response.value_or(m_layout.ok));
        for (std::size_t i = 0; i < script.results.size() && i < m_layout.arguments.size(); ++i) {
            m_store.Poke(m_layout.arguments[i], script.results[i]);
        }
        break;
    case Answer::kNotOk:
        m_store.Poke(m_layout.response, script.response.value_or(m_layout.notOk));
        break;
    case Answer::kStale:
        m_store.Poke(m_layout.response, pending.previousResponse);
        break;
    case Answer::kNever:
        break;
    }
}

}  // namespace pravik::sim

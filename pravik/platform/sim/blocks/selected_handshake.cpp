/*
 * Keeps one handshake per copy and feeds them all the same request, while a read answers from the
 * selected copy alone. The request register is not claimed, so its changes are noticed only when
 * the acknowledge register is accessed: a request that is set and put back between two accesses
 * goes unseen.
 */
#include "pravik/platform/sim/blocks/selected_handshake.h"

#include <stdexcept>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCopyShift = 8;
constexpr std::uint32_t kCopyMask = 0xFF;

}  // namespace

SelectedHandshake::SelectedHandshake(RegisterStore& store, VirtualClock& clock,
                                     std::function<std::uint32_t()> select,
                                     const Handshake::Layout& layout, std::uint32_t copies,
                                     const HandshakeDelay& delay)
    : m_store(store), m_request(layout.request), m_select(std::move(select))
{
    // Selected falls back to copy 0, so there has to be one.
    if (copies == 0) {
        throw std::invalid_argument("SelectedHandshake: no copies");
    }
    for (std::uint32_t copy = 0; copy < copies; ++copy) {
        m_copies.push_back(std::make_unique<Handshake>(store, clock, layout, delay));
    }
    Claim(layout.acknowledge);
}

Handshake& SelectedHandshake::Selected()
{
    // A select value of 0x300 names copy 3; with only two copies that is out of range and copy 0
    // answers.
    const std::uint32_t copy = (m_select() >> kCopyShift) & kCopyMask;
    return *m_copies[copy < m_copies.size() ? copy : 0];
}

void SelectedHandshake::WatchRequest()
{
    const std::uint32_t request = m_store.Peek(m_request);
    if (request == m_seenRequest) {
        return;
    }
    m_seenRequest = request;
    for (const auto& copy : m_copies) {
        copy->Write(m_request, request);
    }
}

std::uint32_t SelectedHandshake::Read(std::uint32_t offset)
{
    WatchRequest();
    return Selected().Read(offset);
}

void SelectedHandshake::Write(std::uint32_t offset, std::uint32_t value)
{
    // A pending request change reaches the copies before this write does, which keeps the order in
    // which software made them.
    WatchRequest();
    for (const auto& copy : m_copies) {
        copy->Write(offset, value);
    }
}

}  // namespace pravik::sim

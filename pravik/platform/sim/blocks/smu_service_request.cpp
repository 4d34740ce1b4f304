/*
 * Turns a flip of the request register's bit 0 into a call of the service callback and keeps its
 * answer for later status reads.
 */
#include "pravik/platform/sim/blocks/smu_service_request.h"

#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kToggle = 1u << 0;
constexpr std::uint32_t kDone = 1u << 0;
constexpr std::uint32_t kReady = 1u << 1;
constexpr std::uint32_t kServiceBits = 0xFFFF;

}  // namespace

SmuServiceRequest::SmuServiceRequest(RegisterStore& store, Serve serve, const Layout& layout)
    : m_store(store), m_serve(std::move(serve)), m_layout(layout)
{
    Claim(layout.request);
    Claim(layout.status);
}

std::uint32_t SmuServiceRequest::Read(std::uint32_t offset)
{
    if (offset == m_layout.status) {
        return kReady | (m_done ? kDone : 0);
    }
    return m_store.Peek(offset);
}

void SmuServiceRequest::Write(std::uint32_t offset, std::uint32_t value)
{
    // The comparison needs the old value, so it comes before the Poke. With 0 stored, writing 0x7
    // requests service 3, and writing 0x7 again requests nothing.
    if (offset == m_layout.request && ((value ^ m_store.Peek(offset)) & kToggle) != 0) {
        // A false answer also takes back the done of an earlier request.
        m_done = m_serve((value >> 1) & kServiceBits);
    }
    m_store.Poke(offset, value);
}

}  // namespace pravik::sim

/*
 * Presents a clock divider over a shared word store, with the settled bit worked out on each
 * status read. A control write loads a countdown that status reads use up, so settling is measured
 * in polls, not in time.
 */
#include "pravik/platform/sim/blocks/did_divider.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDidBits = 0x7F;
constexpr std::uint32_t kSettled = 1u << 0;

}  // namespace

std::uint32_t DidDivider::Read(std::uint32_t address)
{
    const std::uint32_t value = m_store.Read(address);
    if (address != m_layout.status) {
        return value;
    }
    if (m_held || m_unsettledReads > 0) {
        // The countdown runs down during a hold too.
        if (m_unsettledReads > 0) {
            --m_unsettledReads;
        }
        return value & ~kSettled;
    }
    return value | kSettled;
}

void DidDivider::Write(std::uint32_t address, std::uint32_t value)
{
    if (address != m_layout.control) {
        m_store.Write(address, value);
        return;
    }
    const std::uint32_t before = m_store.Read(address);
    m_store.Write(address, value);
    m_held = m_held || (m_holdOnNewDid && ((before ^ value) & kDidBits) != 0);
    const std::uint32_t field = kDidBits << m_layout.currentShift;
    const std::uint32_t current = m_store.Read(m_layout.current) & ~field;
    // With a shift of 8, DID 0x12 lands as 0x1200 and the other bits stay.
    m_store.Write(m_layout.current, current | ((value & kDidBits) << m_layout.currentShift));
    m_unsettledReads = m_settleReads;
}

}  // namespace pravik::sim

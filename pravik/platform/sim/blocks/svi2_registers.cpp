/*
 * Serves the status and current registers from members and the other addresses from a plain store.
 * A command write changes the plane's VID at once, while the busy time it starts is counted in
 * status reads, not in time. The interface is then put behind an index/data pair.
 */
#include "pravik/platform/sim/blocks/svi2_registers.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kSend = 0x400;
constexpr std::uint32_t kVDDCPlane = 0x100;
constexpr std::uint32_t kTelemetryRequest = 0x1;
constexpr std::uint32_t kBusy = 1u << 17;
constexpr std::uint32_t kCurrentMask = 0x1FF;

}  // namespace

std::uint32_t Svi2Interface::Read(std::uint32_t address)
{
    switch (address) {
    case kStatus: {
        // VIDs 0x20 (VDDC) and 0x30 (VDDCI) read as 0x3020.
        std::uint32_t status = m_vddcVid | (std::uint32_t{m_vddciVid} << 8);
        if (m_stuckBusy || m_busyLeft > 0) {
            status |= kBusy;
            // With 2 busy reads, two status reads show the bit and the third does not.
            m_busyLeft -= m_busyLeft > 0 ? 1 : 0;
        }
        return status;
    }
    case kVDDCCurrent:
        return m_vddcCurrent;
    case kVDDCICurrent:
        return m_vddciCurrent;
    default:
        return m_store.Read(address);
    }
}

void Svi2Interface::Write(std::uint32_t address, std::uint32_t value)
{
    // The store takes each write, but values written to the status or current registers never read
    // back, as Read does not look there for them.
    m_store.Write(address, value);
    if (address == kCommand && (value & kSend) != 0) {
        // 0x51A has the send and plane bits set and gives VDDC the VID 0x1A; the cast drops the
        // upper bits.
        ++m_commands;
        ((value & kVDDCPlane) != 0 ? m_vddcVid : m_vddciVid) = static_cast<std::uint8_t>(value);
        m_busyLeft = m_busyReads;
    } else if (address == kTelemetryControl && (value & kTelemetryRequest) != 0) {
        m_busyLeft = m_busyReads;
    }
}

void Svi2Interface::SetVids(std::uint8_t vddc, std::uint8_t vddci)
{
    m_vddcVid = vddc;
    m_vddciVid = vddci;
}

void Svi2Interface::SetCurrents(std::uint32_t vddc, std::uint32_t vddci)
{
    m_vddcCurrent = vddc & kCurrentMask;
    m_vddciCurrent = vddci & kCurrentMask;
}

Svi2Registers::Svi2Registers(std::uint32_t indexOffset, std::uint32_t dataOffset)
    : IndexDataPair(Layout{indexOffset, dataOffset})
{
    // Done in the body because m_interface is constructed after the base class.
    AddSpace(0, m_interface);
}

}  // namespace pravik::sim

/*
 * Simulates link speed changes by tying a port's speed control register to the PCI Express
 * capabilities of the functions at both ends. A write that starts a change goes from the requested
 * generation, through the target speeds that may lower it, to a check of both ends; only then are
 * the link statuses and the register updated. Reads take the rate from the endpoint's link status,
 * so a speed set there by other means shows up too.
 */
#include "pravik/platform/sim/blocks/pcie_link_port.h"

#include <bit>

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint16_t kCapabilityPointer = 0x34;
constexpr std::uint8_t kPciExpressId = 0x10;
constexpr std::uint16_t kLinkCapabilities = 0x0C;
constexpr std::uint16_t kLinkStatus = 0x12;
constexpr std::uint16_t kLinkControl2 = 0x30;
constexpr std::uint32_t kSpeedMask = 0xF;
constexpr int kMostCapabilities = 48;

// The configuration offset of the function's PCI Express capability, 0 for none.
std::uint16_t PciExpressOffset(const PciFunction& function)
{
    std::uint16_t offset = static_cast<std::uint16_t>(function.Read(kCapabilityPointer, 1) & 0xFC);
    // The capability list is followed for at most 48 entries, so a list that links back to itself
    // still ends, with 0 as the result.
    for (int seen = 0; offset != 0 && seen < kMostCapabilities; ++seen) {
        if (function.Read(offset, 1) == kPciExpressId) {
            return offset;
        }
        offset = static_cast<std::uint16_t>(function.Read(offset + 1, 1) & 0xFC);
    }
    return 0;
}

}  // namespace

PcieLinkPort::PcieLinkPort(Machine& machine, const std::optional<Layout>& layout,
                           std::optional<PciLocation> endpoint, std::optional<PciLocation> upstream)
    : m_machine(machine), m_layout(layout), m_endpoint(endpoint), m_upstream(upstream)
{
}

bool PcieLinkPort::Allows(const std::optional<PciLocation>& end, std::uint32_t speed)
{
    PciFunction* function = end.has_value() ? m_machine.Pci().Find(*end) : nullptr;
    const std::uint16_t offset = function == nullptr ? 0 : PciExpressOffset(*function);
    return offset == 0 || (function->Read(offset + kLinkCapabilities, 4) & kSpeedMask) >= speed;
}

void PcieLinkPort::ReportSpeed(const std::optional<PciLocation>& end, std::uint32_t speed)
{
    PciFunction* function = end.has_value() ? m_machine.Pci().Find(*end) : nullptr;
    const std::uint16_t offset = function == nullptr ? 0 : PciExpressOffset(*function);
    if (offset != 0) {
        const std::uint32_t status = function->Read(offset + kLinkStatus, 2);
        // Only the speed field is replaced, so the other link status bits are written back as
        // read.
        function->Write(offset + kLinkStatus, 2, (status & ~kSpeedMask) | speed);
    }
}

std::uint32_t PcieLinkPort::CurrentSpeed(const std::optional<PciLocation>& end)
{
    PciFunction* function = end.has_value() ? m_machine.Pci().Find(*end) : nullptr;
    const std::uint16_t offset = function == nullptr ? 0 : PciExpressOffset(*function);
    return offset == 0 ? 0 : function->Read(offset + kLinkStatus, 2) & kSpeedMask;
}

std::uint32_t PcieLinkPort::TargetSpeed(const std::optional<PciLocation>& end)
{
    PciFunction* function = end.has_value() ? m_machine.Pci().Find(*end) : nullptr;
    const std::uint16_t offset = function == nullptr ? 0 : PciExpressOffset(*function);
    return offset == 0 ? 0 : function->Read(offset + kLinkControl2, 2) & kSpeedMask;
}

// Needs a layout with a nonzero rate field and a speed of at least 1. With a field of 0x6000,
// generation 3 becomes 2 << 13 = 0x4000.
std::uint32_t PcieLinkPort::RateBits(std::uint32_t speed) const
{
    const std::uint32_t field = m_layout->currentRate;
    return ((speed - 1) << std::countr_zero(field)) & field;
}

std::uint32_t PcieLinkPort::RequestedSpeed(std::uint32_t value) const
{
    if (m_layout->gen3Enable != 0 && (value & m_layout->gen3Enable) != 0) {
        return 3;
    }
    return (value & m_layout->gen2Enable) != 0 ? 2 : 1;
}

bool PcieLinkPort::IsSpeedControl(std::uint32_t address) const
{
    return m_layout.has_value() && address == m_layout->speedControl;
}

std::uint32_t PcieLinkPort::Read(std::uint32_t address)
{
    const std::uint32_t value = IndexedStore::Read(address);
    const std::uint32_t speed = IsSpeedControl(address) ? CurrentSpeed(m_endpoint) : 0;
    // Speed 0 covers other registers, an endpoint without a capability and a status with no speed
    // set; returning here also keeps speed - 1 from wrapping in RateBits().
    if (speed == 0) {
        return value;
    }
    return (value & ~m_layout->currentRate) | RateBits(speed);
}

void PcieLinkPort::Write(std::uint32_t address, std::uint32_t value)
{
    if (!IsSpeedControl(address) || (value & m_layout->initiate) == 0) {
        IndexedStore::Write(address, value);
        return;
    }
    // Counted before the outcome is known, so changes that never complete are included.
    ++m_changes;
    std::uint32_t speed = RequestedSpeed(value);
    // A target of 0 sets no limit: a request for 3 with targets 2 and 0 ends up as 2.
    for (const std::uint32_t target : {TargetSpeed(m_endpoint), TargetSpeed(m_upstream)}) {
        if (target != 0 && target < speed) {
            speed = target;
        }
    }
    // Both ends are checked before either status is touched, so a refused change leaves both as
    // they were, and the value is stored with its initiate bit still set.
    if (m_stuck || !Allows(m_endpoint, speed) || !Allows(m_upstream, speed)) {
        IndexedStore::Write(address, value);
        return;
    }
    ReportSpeed(m_endpoint, speed);
    ReportSpeed(m_upstream, speed);
    // The enable bits stay as written; only the initiate bit and the rate field differ from the
    // value.
    IndexedStore::Write(address,
                        (value & ~(m_layout->initiate | m_layout->currentRate)) | RateBits(speed));
}

}  // namespace pravik::sim

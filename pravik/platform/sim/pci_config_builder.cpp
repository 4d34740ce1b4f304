/*
 * Builds the JSON of a machine's PCI functions. The setters of PciFunctionBuilder return the
 * builder for chaining and gather named fields in m_entry and raw configuration dwords in
 * m_dwords; Build joins the two into one entry. The free functions at the end start builders for
 * common kinds of function, and MachineWithFunctions collects the built entries into a machine.
 */
#include "pravik/platform/sim/pci_config_builder.h"

#include <cstdio>
#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint16_t kCommandStatus = 0x04;
// Bit 4 of the status register, which is the upper half of the dword at 0x04: 16 + 4 = 20.
constexpr std::uint32_t kCapabilityListBit = 1u << 20;
constexpr std::uint16_t kCapabilityPointer = 0x34;
constexpr std::uint16_t kBusNumbers = 0x18;

std::string RegisterKey(std::uint16_t reg)
{
    // Room for the longest key, "0xffff", and its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "0x%x", unsigned{reg});
    return text;
}

}  // namespace

// The body starts 4 bytes after the capability's offset, so at offset 0x40 the link capabilities
// land at 0x4C and link control/status at 0x50. The empty last field leaves the next pointer to
// Capabilities.
PciCapability PciExpressCapability(std::uint8_t offset, std::uint32_t linkCapabilities,
                                   std::uint32_t linkControlStatus)
{
    // After the header: device capabilities, device control/status, link capabilities,
    // link control/status, and the slot, root and second-generation registers.
    return PciCapability{0x10, offset, {0, 0, linkCapabilities, linkControlStatus, 0, 0, 0, 0, 0, 0, 0, 0}, {}};
}

PciCapability PowerManagementCapability(std::uint8_t offset, std::uint32_t controlStatus)
{
    return PciCapability{0x01, offset, {controlStatus}, {}};
}

PciFunctionBuilder::PciFunctionBuilder(std::uint8_t bus, std::uint8_t device, std::uint8_t function)
    : m_bus(bus), m_entry{{"bus", bus}, {"device", device}, {"function", function}}
{
}

PciFunctionBuilder& PciFunctionBuilder::Ids(std::uint16_t vendorId, std::uint16_t deviceId)
{
    m_entry["vendor_id"] = vendorId;
    m_entry["device_id"] = deviceId;
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::SubsystemId(std::uint16_t subsystemId)
{
    m_entry["subsystem_id"] = subsystemId;
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::ClassCode(std::uint32_t classCode)
{
    m_entry["class_code"] = classCode;
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::Header(std::uint8_t type, bool multiFunction)
{
    // Bit 7 marks a multi-function device: type 1 becomes 0x81.
    m_entry["header_type"] = multiFunction ? (type | 0x80u) : unsigned{type};
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::BusNumbers(std::uint8_t secondary, std::uint8_t subordinate)
{
    // The function's own bus is the primary one, in the low byte: bus 0, secondary 1 and
    // subordinate 3 give 0x00030100.
    return Dword(kBusNumbers, (std::uint32_t{subordinate} << 16) | (std::uint32_t{secondary} << 8) | m_bus);
}

PciFunctionBuilder& PciFunctionBuilder::Bar(unsigned index, const std::string& kind,
                                            std::uint64_t address, std::uint64_t size)
{
    return Bar(nlohmann::json{{"index", index}, {"kind", kind}, {"address", address}, {"size", size}});
}

PciFunctionBuilder& PciFunctionBuilder::Bar(nlohmann::json bar)
{
    // The first push_back turns the missing "bars" field into an array.
    m_entry["bars"].push_back(std::move(bar));
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::Capabilities(const std::vector<PciCapability>& list)
{
    // Without capabilities, neither the status bit nor the pointer is set.
    if (list.empty()) {
        return *this;
    }
    // Or-ed in, so command and status bits set earlier survive. A later Dword(0x04, ...) replaces
    // the whole value and must include this bit itself.
    m_dwords[kCommandStatus] |= kCapabilityListBit;
    m_dwords[kCapabilityPointer] = list.front().offset;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PciCapability& capability = list[i];
        // Capabilities are chained in list order, and 0 ends the chain. With entries at 0x40 and
        // 0x50, the first one with id 0x01 gets the header 0x5001. A next value given in the
        // capability overrides this, even for the last entry.
        const std::uint8_t following = i + 1 < list.size() ? list[i + 1].offset : 0;
        const std::uint8_t next = capability.next.value_or(following);
        m_dwords[capability.offset] = (std::uint32_t{next} << 8) | capability.id;
        for (std::size_t j = 0; j < capability.body.size(); ++j) {
            m_dwords[static_cast<std::uint16_t>(capability.offset + 4 * (j + 1))] = capability.body[j];
        }
    }
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::Dword(std::uint16_t reg, std::uint32_t value)
{
    m_dwords[reg] = value;
    return *this;
}

PciFunctionBuilder& PciFunctionBuilder::ReadOnlyDword(std::uint16_t reg)
{
    // Registers are listed here as numbers, while config_dwords uses text keys, as JSON objects
    // require.
    m_entry["config_read_only"].push_back(reg);
    return *this;
}

// Works on a copy, so the builder can be changed and built again. An entry without raw dwords gets
// no "config_dwords" field.
nlohmann::json PciFunctionBuilder::Build() const
{
    nlohmann::json entry = m_entry;
    for (const auto& [reg, value] : m_dwords) {
        entry["config_dwords"][RegisterKey(reg)] = value;
    }
    return entry;
}

PciFunctionBuilder HostBridgeFunction(std::uint16_t vendorId, std::uint16_t deviceId)
{
    PciFunctionBuilder builder(0, 0, 0);
    builder.Ids(vendorId, deviceId).ClassCode(0x060000).Header(0);
    return builder;
}

PciFunctionBuilder PciBridgeFunction(std::uint8_t bus, std::uint8_t device, std::uint8_t secondary,
                                     std::uint8_t subordinate)
{
    PciFunctionBuilder builder(bus, device, 0);
    // Bus numbers belong with header type 1; in a type 0 header the dword at 0x18 is a BAR.
    builder.Ids(0x1022, 0x1453).ClassCode(0x060400).Header(1).BusNumbers(secondary, subordinate);
    return builder;
}

PciFunctionBuilder DisplayFunction(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                   std::uint16_t vendorId, std::uint16_t deviceId)
{
    PciFunctionBuilder builder(bus, device, function);
    builder.Ids(vendorId, deviceId).ClassCode(0x030000).Header(0);
    return builder;
}

nlohmann::json MachineWithFunctions(const std::vector<PciFunctionBuilder>& functions)
{
    // "pci" starts as an array, so an empty list of functions still gives [] and not a missing
    // field.
    nlohmann::json machine{{"name", "discovery"}, {"pci", nlohmann::json::array()}};
    for (const PciFunctionBuilder& function : functions) {
        machine["pci"].push_back(function.Build());
    }
    return machine;
}

}  // namespace pravik::sim

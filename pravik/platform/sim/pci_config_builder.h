#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pravik::sim {

// One entry of a capability list: its id, the offset of its header and the dwords after the
// header. next, when set, replaces the link to the following entry, for lists that are
// malformed or loop.
struct PciCapability {
    std::uint8_t id = 0;
    std::uint8_t offset = 0;
    std::vector<std::uint32_t> body;
    std::optional<std::uint8_t> next;
};

// A PCI Express capability whose Link Capabilities register (header + 0x0C) holds the value.
PciCapability PciExpressCapability(std::uint8_t offset, std::uint32_t linkCapabilities,
                                   std::uint32_t linkControlStatus = 0);
// A power-management capability whose control/status register (header + 4) holds the value.
PciCapability PowerManagementCapability(std::uint8_t offset, std::uint32_t controlStatus);

// Builds one "pci" entry of a machine description: identity, header, bridge bus numbers, BARs,
// a capability list and raw configuration dwords.
class PciFunctionBuilder {
public:
    PciFunctionBuilder(std::uint8_t bus, std::uint8_t device, std::uint8_t function);

    PciFunctionBuilder& Ids(std::uint16_t vendorId, std::uint16_t deviceId);
    PciFunctionBuilder& SubsystemId(std::uint16_t subsystemId);
    // base class << 16 | subclass << 8 | programming interface
    PciFunctionBuilder& ClassCode(std::uint32_t classCode);
    PciFunctionBuilder& Header(std::uint8_t type, bool multiFunction = false);
    // Primary bus (this function's own), secondary and subordinate bus of a type 1 header.
    PciFunctionBuilder& BusNumbers(std::uint8_t secondary, std::uint8_t subordinate);
    // A BAR served by the default register file; kind is "mem32", "mem64" or "io".
    PciFunctionBuilder& Bar(unsigned index, const std::string& kind, std::uint64_t address,
                            std::uint64_t size);
    PciFunctionBuilder& Bar(nlohmann::json bar);
    // Links the entries in the order given (the last one ends the list), points the capability
    // pointer at the first and sets the status bit that announces a list.
    PciFunctionBuilder& Capabilities(const std::vector<PciCapability>& list);
    // A raw dword; applied after everything else.
    PciFunctionBuilder& Dword(std::uint16_t reg, std::uint32_t value);
    // A dword that drops configuration writes.
    PciFunctionBuilder& ReadOnlyDword(std::uint16_t reg);

    nlohmann::json Build() const;

private:
    std::uint8_t m_bus;
    nlohmann::json m_entry;
    std::map<std::uint16_t, std::uint32_t> m_dwords;
};

// 0:0.0, class 06/00/00.
PciFunctionBuilder HostBridgeFunction(std::uint16_t vendorId, std::uint16_t deviceId);
// A PCI-to-PCI bridge (class 06/04/00, type 1 header) to the secondary bus.
PciFunctionBuilder PciBridgeFunction(std::uint8_t bus, std::uint8_t device,
                                     std::uint8_t secondary, std::uint8_t subordinate);
// A VGA-compatible display controller (class 03/00/00, type 0 header).
PciFunctionBuilder DisplayFunction(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                   std::uint16_t vendorId, std::uint16_t deviceId);

// A machine description with the functions on its PCI bus.
nlohmann::json MachineWithFunctions(const std::vector<PciFunctionBuilder>& functions);

}  // namespace pravik::sim

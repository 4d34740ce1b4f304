#pragma once

#include <cstdint>

#include "pravik/platform/sim/model.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

class Processors;
class Trace;

// The legacy configuration mechanism at ports 0xCF8 (address) and 0xCFC (data), decoded onto
// the machine's configuration spaces ("pci_config_ports", a range of 8 ports at 0xCF8). The
// address dword selects, with bit 31 set, bus (23:16), device (15:11), function (10:8) and the
// register's dword (7:2); bits 27:24 carry register bits 11:8 on processors whose MSR
// 0xC001001F has bit 46 set (the extended configuration enable of the processor the access
// runs on), and are ignored elsewhere. Without bit 31 the data port reads all ones. Each data
// access leaves a "cf8" trace line.
class PciConfigPortsModel : public Model {
public:
    explicit PciConfigPortsModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

private:
    // The register the address selects, or false when it selects none.
    bool Selected(PciLocation* location, std::uint16_t* reg) const;
    void Note(const char* access, const PciLocation& location, std::uint16_t reg, unsigned width,
              std::uint32_t value);

    PciBus& m_pci;
    Processors& m_processors;
    Trace& m_trace;
    std::uint32_t m_address = 0;
};

}  // namespace pravik::sim

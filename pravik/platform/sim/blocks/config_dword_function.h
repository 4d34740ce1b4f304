#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

// A north-bridge function's configuration dwords (D18Fn of the APUs) that read back what was
// written; dwords never written read their start value or 0. Only dword accesses are taken.
class ConfigDwordFunction : public PciConfigBehaviour {
public:
    explicit ConfigDwordFunction(std::map<std::uint32_t, std::uint32_t> dwords)
        : m_dwords(std::move(dwords))
    {
    }

    std::uint32_t Dword(std::uint32_t reg) const;
    void SetDword(std::uint32_t reg, std::uint32_t value) { m_dwords[reg] = value; }

    std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) override;
    bool Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value) override;

protected:
    // After a dword write was stored.
    virtual void Written(std::uint32_t /*reg*/, std::uint32_t /*value*/) {}

private:
    std::map<std::uint32_t, std::uint32_t> m_dwords;
};

}  // namespace pravik::sim

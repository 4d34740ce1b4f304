#pragma once

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

class Machine;

// The register space of a GPU's PCIe port (behind its port index/data pair) with the link
// speed change of its speed control register: a write with the initiate bit set retrains the
// link to generation 3 when the write has the generation-3 enable bit (on a layout with one),
// else to generation 2 when it has the generation-2 enable bit, else to generation 1, and never
// above the target link speed (Link Control 2) either end has set.
// A change both ends of the link can make completes at once: the initiate bit clears, the
// current-rate field tells the generation less one, and the Link Status current speed of both
// functions
// (their PCI Express capabilities) becomes the new one. A change beyond the Link Capabilities
// maximum speed of either end, or any change while the port is stuck, never completes: the
// initiate bit stays set. The rate field reads the endpoint's current speed when the endpoint has
// a capability. The other registers are plain, and all of them on a port without a speed
// control.
class PcieLinkPort : public IndexedStore {
public:
    struct Layout {
        std::uint32_t speedControl;  // register of the port space
        std::uint32_t gen2Enable;
        std::uint32_t initiate;
        std::uint32_t currentRate;  // the field of the current generation less one
        std::uint32_t gen3Enable;   // 0: no generation 3
    };

    // The ends are the GPU's function and the port above it; either may be absent.
    PcieLinkPort(Machine& machine, const std::optional<Layout>& layout,
                 std::optional<PciLocation> endpoint, std::optional<PciLocation> upstream);

    // A family's own speed control, in place of the layout the port was built with.
    void SetSpeedLayout(const Layout& layout) { m_layout = layout; }
    void SetStuck(bool stuck) { m_stuck = stuck; }
    // Speed changes started so far.
    std::uint32_t Changes() const { return m_changes; }

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;

private:
    bool IsSpeedControl(std::uint32_t address) const;
    // Whether the end allows the speed; an end without a PCI Express capability does not limit.
    bool Allows(const std::optional<PciLocation>& end, std::uint32_t speed);
    void ReportSpeed(const std::optional<PciLocation>& end, std::uint32_t speed);
    // The end's current link speed, 0 when it has no capability.
    std::uint32_t CurrentSpeed(const std::optional<PciLocation>& end);
    // The end's target link speed, 0 when it has no capability or sets none.
    std::uint32_t TargetSpeed(const std::optional<PciLocation>& end);
    // The current-rate field's bits of a generation.
    std::uint32_t RateBits(std::uint32_t speed) const;
    // The generation a change request asks for.
    std::uint32_t RequestedSpeed(std::uint32_t value) const;

    Machine& m_machine;
    std::optional<Layout> m_layout;
    std::optional<PciLocation> m_endpoint;
    std::optional<PciLocation> m_upstream;
    bool m_stuck = false;
    std::uint32_t m_changes = 0;
};

}  // namespace pravik::sim

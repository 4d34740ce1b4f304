#pragma once

#include <cstdint>

#include "pravik/platform/sim/model.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

class Trace;

// The PCI Express enhanced configuration window: 1 MB per bus, 4 KB per function, decoded onto
// the machine's configuration spaces. Parameters: "segment" (0) and "first_bus" (0), the bus at
// the start of the range. Each access leaves an "ecam" trace line.
class EcamModel : public Model {
public:
    explicit EcamModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

private:
    PciLocation LocationAt(std::uint64_t offset) const;
    // Bytes of the access from offset that fall into one configuration space, at most four.
    static unsigned PieceAt(std::uint64_t offset, unsigned left);
    // Calls access(location, register, width, shift) for each piece of the access.
    template <typename Access>
    void ForEachPiece(std::uint64_t offset, unsigned width, Access access) const;
    void Note(const char* access, std::uint64_t offset, unsigned width, std::uint64_t value);

    PciBus& m_pci;
    Trace& m_trace;
    std::uint8_t m_segment;
    std::uint8_t m_firstBus;
};

}  // namespace pravik::sim

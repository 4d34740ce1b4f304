#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pravik/platform/sim/pci_function.h"

namespace pravik::sim {

struct PciLocation {
    std::uint8_t segment = 0;
    std::uint8_t bus = 0;
    std::uint8_t device = 0;    // 0-31
    std::uint8_t function = 0;  // 0-7

    std::uint32_t Key() const
    {
        return (std::uint32_t{segment} << 16) | (std::uint32_t{bus} << 8) |
               (std::uint32_t{device} << 3) | function;
    }
    // "ssss:bb:dd.f" in hexadecimal.
    std::string Text() const;
};

class PciBus;

// Behaviour in front of a function's configuration space, such as an index/data pair: it
// answers the accesses it takes (a value, true) and leaves the others to the stored bytes.
class PciConfigBehaviour {
public:
    virtual ~PciConfigBehaviour() = default;
    virtual std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) = 0;
    virtual bool Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value) = 0;
};

// The PCI functions of the machine. Configuration reads of an absent function return all ones
// and writes to it are dropped, as on the bus.
class PciBus {
public:
    // Throws MachineError when the location is taken.
    PciFunction& Add(const PciLocation& location);
    PciFunction* Find(const PciLocation& location);

    std::uint32_t Read(const PciLocation& location, std::uint16_t reg, unsigned width);
    void Write(const PciLocation& location, std::uint16_t reg, unsigned width, std::uint32_t value);
    // Puts the behaviour in front of the location's configuration space; throws MachineError
    // when a behaviour is already there.
    void Attach(const PciLocation& location, std::unique_ptr<PciConfigBehaviour> behaviour);
    // Puts the behaviour in front of the location in place of the one there, which it gives
    // back (null when there was none) for its holder to keep.
    std::unique_ptr<PciConfigBehaviour> Replace(const PciLocation& location,
                                                std::unique_ptr<PciConfigBehaviour> behaviour);
    // The behaviour in front of the location, or null.
    PciConfigBehaviour* Behaviour(const PciLocation& location);

private:
    std::map<std::uint32_t, PciFunction> m_functions;
    std::map<std::uint32_t, std::unique_ptr<PciConfigBehaviour>> m_behaviours;
};

}  // namespace pravik::sim

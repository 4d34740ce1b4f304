/*
 * Routes configuration accesses by location: a behaviour attached there is asked first, and what
 * it declines goes to the stored function. Functions and behaviours sit in separate maps under the
 * same PciLocation key, so a behaviour can answer where no function was added.
 */
#include "pravik/platform/sim/pci_bus.h"

#include <cstdio>

#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

// Bus 3, device 31, function 2 gives "0000:03:1f.2"; the same location has the key 0x3FA.
std::string PciLocation::Text() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%02x:%02x.%x", unsigned{segment}, unsigned{bus},
                  unsigned{device}, unsigned{function});
    return text;
}

PciFunction& PciBus::Add(const PciLocation& location)
{
    // try_emplace leaves a function already there untouched. References to map elements stay valid
    // as more functions are added, so callers may keep the one returned.
    const auto [where, added] = m_functions.try_emplace(location.Key());
    if (!added) {
        throw MachineError("pci: two functions at " + platform::TraceText()
                                                          .Hex("segment", location.segment)
                                                          .Hex("bus", location.bus)
                                                          .Hex("device", location.device)
                                                          .Hex("function", location.function)
                                                          .Text());
    }
    return where->second;
}

PciFunction* PciBus::Find(const PciLocation& location)
{
    const auto found = m_functions.find(location.Key());
    return found == m_functions.end() ? nullptr : &found->second;
}

std::uint32_t PciBus::Read(const PciLocation& location, std::uint16_t reg, unsigned width)
{
    // The behaviour gets the bus itself, so it can reach other locations while it answers. An
    // empty value means it declined this access.
    if (const auto behaviour = m_behaviours.find(location.Key()); behaviour != m_behaviours.end()) {
        if (const std::optional<std::uint32_t> value = behaviour->second->Read(*this, reg, width)) {
            return *value;
        }
    }
    const PciFunction* function = Find(location);
    if (function == nullptr) {
        // All ones in the width read: 0xFF for 1 byte, 0xFFFF for 2. Width 4 is apart because
        // shifting a 32-bit value by 32 is undefined.
        return width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
    }
    return function->Read(reg, width);
}

void PciBus::Write(const PciLocation& location, std::uint16_t reg, unsigned width,
                   std::uint32_t value)
{
    // A true result ends the write here, and the stored bytes do not change.
    if (const auto behaviour = m_behaviours.find(location.Key());
        behaviour != m_behaviours.end() && behaviour->second->Write(*this, reg, width, value)) {
        return;
    }
    if (PciFunction* function = Find(location)) {
        function->Write(reg, width, value);
    }
}

void PciBus::Attach(const PciLocation& location, std::unique_ptr<PciConfigBehaviour> behaviour)
{
    if (!m_behaviours.try_emplace(location.Key(), std::move(behaviour)).second) {
        throw MachineError("PCI " + location.Text() + " is already taken");
    }
}

std::unique_ptr<PciConfigBehaviour> PciBus::Replace(const PciLocation& location,
                                                    std::unique_ptr<PciConfigBehaviour> behaviour)
{
    // operator[] makes a null entry where no behaviour was, so the swap then hands back null.
    std::unique_ptr<PciConfigBehaviour>& served = m_behaviours[location.Key()];
    std::swap(served, behaviour);
    return behaviour;
}

PciConfigBehaviour* PciBus::Behaviour(const PciLocation& location)
{
    const auto found = m_behaviours.find(location.Key());
    return found == m_behaviours.end() ? nullptr : found->second.get();
}

}  // namespace pravik::sim

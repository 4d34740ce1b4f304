/*
 * Routes each configuration access of one PCI function to one of two owned behaviours, chosen by
 * register offset. Read and Write share that choice, so both directions of a dword reach the same
 * side.
 */
#include "pravik/platform/sim/blocks/tcc_fronted_function.h"

namespace pravik::sim {

PciConfigBehaviour& TccFrontedFunction::Serving(std::uint16_t reg)
{
    constexpr std::uint16_t kOffsetRegister = 0xA4;
    constexpr std::uint16_t kDataRegister = 0xA8;
    // The match is on the exact offset: an access at 0xA5 goes to the function, not to the window.
    if (reg == kOffsetRegister || reg == kDataRegister) {
        return *m_window;
    }
    return *m_function;
}

std::optional<std::uint32_t> TccFrontedFunction::Read(PciBus& bus, std::uint16_t reg,
                                                      unsigned width)
{
    return Serving(reg).Read(bus, reg, width);
}

bool TccFrontedFunction::Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value)
{
    return Serving(reg).Write(bus, reg, width, value);
}

}  // namespace pravik::sim

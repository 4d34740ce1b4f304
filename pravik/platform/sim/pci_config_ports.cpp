/*
 * Turns accesses to an eight-byte port window into configuration-space accesses. A write to the
 * lower four bytes changes a latched address, and each access to the upper four decodes that latch
 * afresh. The address therefore has to be written first, and then serves any number of data
 * accesses until it is changed.
 */
#include "pravik/platform/sim/pci_config_ports.h"

#include <string_view>

#include "pravik/platform/processor.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<PciConfigPortsModel> kRegistration("pci_config_ports");

constexpr std::uint64_t kDataPort = 4;
constexpr std::uint32_t kEnable = 0x80000000;
constexpr std::uint32_t kConfigurationMsr = 0xC001001F;
constexpr std::uint64_t kExtendedEnable = std::uint64_t{1} << 46;

// Width 8 is handled apart because shifting a 64-bit value by 64 is undefined; width 2 gives
// 0xFFFF.
std::uint64_t AllOnes(unsigned width)
{
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

}  // namespace

PciConfigPortsModel::PciConfigPortsModel(const ModelSetup& setup)
    : m_pci(setup.machine.Pci()),
      m_processors(setup.machine.Cpus()),
      m_trace(setup.machine.GetTrace())
{
    CheckObject(setup.params, setup.where + ".params", {});
}

// Leaves both outputs untouched when it returns false, so callers use them only after true.
bool PciConfigPortsModel::Selected(PciLocation* location, std::uint16_t* reg) const
{
    if ((m_address & kEnable) == 0) {
        return false;
    }
    // Asked again on each data access, for the processor the calling thread is on now; a processor
    // without the register counts as not extended.
    const std::optional<std::uint64_t> msr =
        m_processors.ReadMsr(platform::CurrentProcessor(), kConfigurationMsr);
    // Address 0x83011A44 selects bus 1, device 3, function 2; the register is 0x344 when extended
    // and 0x44 otherwise.
    const bool extended = msr && (*msr & kExtendedEnable) != 0;
    *location = PciLocation{0, static_cast<std::uint8_t>(m_address >> 16),
                            static_cast<std::uint8_t>((m_address >> 11) & 0x1F),
                            static_cast<std::uint8_t>((m_address >> 8) & 0x7)};
    *reg =
        static_cast<std::uint16_t>((m_address & 0xFC) | (extended ? (m_address >> 16) & 0xF00 : 0));
    return true;
}

std::uint64_t PciConfigPortsModel::Read(std::uint64_t offset, unsigned width)
{
    if (offset < kDataPort) {
        return (m_address >> (8 * offset)) & AllOnes(width);
    }
    PciLocation location;
    std::uint16_t reg = 0;
    if (!Selected(&location, &reg)) {
        return AllOnes(width);
    }
    // The selected register is dword-aligned, so the port supplies the byte within it: register
    // 0x44 read at offset 6 becomes 0x46.
    reg = static_cast<std::uint16_t>(reg + offset - kDataPort);
    const std::uint32_t value = m_pci.Read(location, reg, width);
    Note("READ", location, reg, width, value);
    return value;
}

void PciConfigPortsModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    if (offset < kDataPort) {
        // Narrow writes replace just the bytes they cover: a one-byte write at offset 2 changes
        // bits 23:16, the bus number, and keeps the rest.
        const std::uint32_t mask = static_cast<std::uint32_t>(AllOnes(width) << (8 * offset));
        m_address =
            (m_address & ~mask) | (static_cast<std::uint32_t>(value << (8 * offset)) & mask);
        return;
    }
    PciLocation location;
    std::uint16_t reg = 0;
    // With no register selected the write is dropped and leaves no trace line.
    if (Selected(&location, &reg)) {
        reg = static_cast<std::uint16_t>(reg + offset - kDataPort);
        m_pci.Write(location, reg, width, static_cast<std::uint32_t>(value));
        Note("WRITE", location, reg, width, static_cast<std::uint32_t>(value));
    }
}

void PciConfigPortsModel::Note(const char* access, const PciLocation& location, std::uint16_t reg,
                               unsigned width, std::uint32_t value)
{
    if (!m_trace.Enabled()) {
        return;
    }
    platform::TraceText line;
    line.Word("cf8")
        .Word(access)
        .Hex("bus", location.bus)
        .Hex("device", location.device)
        .Hex("function", location.function)
        .Dec("width", width)
        .Hex("reg", reg);
    // The string_view makes this a comparison of characters; two plain pointers would be compared
    // by address.
    if (access == std::string_view("READ")) {
        line.Word("->");
    }
    m_trace.Append(line.Hex("data", value).Text());
}

}  // namespace pravik::sim

/*
 * Serves decoded driver requests from the simulated machine's processors, ports, memory, PCI bus
 * and mapped windows. Port, memory and configuration accesses first call the clock's Access, then
 * reach the device, then tell the clock the outcome: Answered with a place and a value for port
 * and configuration reads, Changed for writes and physical reads. MSR and mapping requests leave
 * the clock alone here. Map and Unmap tell failure through the status while the call itself
 * succeeds.
 */
#include "pravik/platform/sim/sim_tools_target.h"

#include <bit>

#include "pravik/platform/platform_errors.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/tools_protocol.h"

namespace pravik::sim {

namespace tools = platform::tools;

namespace {

PciLocation LocationOf(const tools::ConfigAddress& where)
{
    return {where.segment, where.bus, where.device, where.function};
}

// Where a read went, apart from every mapped address (whose top bits carry a tag).
constexpr std::uint64_t kPortReads = std::uint64_t{1} << 48;
constexpr std::uint64_t kConfigReads = std::uint64_t{2} << 48;

// The key is widened to 64 bits before the shift so its upper bits survive, and the low 12 bits
// are left to the register.
std::uint64_t ConfigReadAt(const tools::ConfigAddress& where)
{
    return kConfigReads | std::uint64_t{LocationOf(where).Key()} << 12 | where.reg;
}

}  // namespace

// The lowest set bit of the calling thread's affinity mask picks the processor: mask 0x6 gives
// processor 1. An empty mask gives the mask's bit width, which is no processor in it.
std::uint32_t SimToolsTarget::RunningProcessor() const
{
    return static_cast<std::uint32_t>(std::countr_zero(m_machine.Cpus().ThreadAffinity()));
}

// A register the processor lacks faults the access, which fails the call.
std::uint32_t SimToolsTarget::ReadMsr(std::uint32_t index, std::uint64_t* value)
{
    const auto read = m_machine.Cpus().ReadMsr(RunningProcessor(), index);
    if (!read) {
        return platform::kErrorGenFailure;
    }
    *value = *read;
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::WriteMsr(std::uint32_t index, std::uint64_t value)
{
    return m_machine.Cpus().WriteMsr(RunningProcessor(), index, value) ? platform::kErrorSuccess
                                                                       : platform::kErrorGenFailure;
}

std::uint32_t SimToolsTarget::ReadPort(std::uint16_t port, unsigned width, std::uint32_t* value)
{
    m_machine.Clock().Access();
    *value = static_cast<std::uint32_t>(m_machine.Ports().Read(port, width));
    m_machine.Clock().Answered(kPortReads | port, *value);
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::WritePort(std::uint16_t port, unsigned width, std::uint32_t value)
{
    m_machine.Clock().Access();
    m_machine.Ports().Write(port, width, value);
    m_machine.Clock().Changed();
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::ReadPhysical(std::uint64_t address, std::span<std::uint8_t> out)
{
    m_machine.Clock().Access();
    m_machine.Memory().ReadBytes(address, out);
    m_machine.Clock().Changed();
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::WritePhysical(std::uint64_t address, std::span<const std::uint8_t> in)
{
    m_machine.Clock().Access();
    m_machine.Memory().WriteBytes(address, in);
    m_machine.Clock().Changed();
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::ReadConfig(const tools::ConfigAddress& where, unsigned width,
                                         std::uint32_t* value)
{
    m_machine.Clock().Access();
    *value = m_machine.Pci().Read(LocationOf(where), where.reg, width);
    m_machine.Clock().Answered(ConfigReadAt(where), *value);
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::WriteConfig(const tools::ConfigAddress& where, unsigned width,
                                          std::uint32_t value)
{
    m_machine.Clock().Access();
    m_machine.Pci().Write(LocationOf(where), where.reg, width, value);
    m_machine.Clock().Changed();
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::Map(std::uint64_t physical, std::uint32_t length, std::uint8_t,
                                  tools::Mapping* mapping, std::uint16_t* status)
{
    const auto window = m_machine.Windows().Map(physical, length);
    if (!window) {
        *status = tools::kStatusNoResources;
        return platform::kErrorSuccess;
    }
    // Handles are the window index plus one, so window 0 gets handle 1 and handle 0 stays free to
    // mean no mapping.
    mapping->handle = *window + 1;
    mapping->address = MappedWindows::AddressOf(*window);
    *status = tools::kStatusOk;
    return platform::kErrorSuccess;
}

std::uint32_t SimToolsTarget::Unmap(std::uint64_t handle, std::uint16_t* status)
{
    // The range is checked on the full 64-bit handle before narrowing; otherwise handle
    // 0x100000001 would be cut down to window 0 and unmap it.
    const bool known = handle != 0 && handle <= MappedWindows::kCount &&
                       m_machine.Windows().Unmap(static_cast<std::uint32_t>(handle - 1));
    *status = known ? tools::kStatusOk : tools::kStatusNotFound;
    return platform::kErrorSuccess;
}

}  // namespace pravik::sim

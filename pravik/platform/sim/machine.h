#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/registry_hive.h"
#include "pravik/platform/sim/acpi/sim_acpi.h"
#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/display/sim_display_driver.h"
#include "pravik/platform/sim/low_level/sim_low_level_driver.h"
#include "pravik/platform/sim/low_level/sim_service_control.h"
#include "pravik/platform/sim/mapped_windows.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/processors.h"
#include "pravik/platform/sim/sim_tools_driver.h"
#include "pravik/platform/sim/trace.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "pravik/platform/system_info.h"

namespace pravik::sim {

// The simulated machine: processors, physical memory, I/O ports, PCI functions, the stand-in
// tools driver, the registry, the firmware's ACPI, the system facts, the virtual clock and the
// trace.
// MACHINE_FORMAT.md describes its file.
class Machine {
public:
    // An empty machine: one processor, nothing on the buses, the tools driver present. Named
    // mutexes of machines with the same identity meet across processes. Relative paths of the
    // machine (its chips' state files) start at the directory, by default the working one.
    explicit Machine(std::string identity, std::string directory = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Throw MachineError for a description that cannot be used.
    static std::unique_ptr<Machine> FromJson(const nlohmann::json& description);
    static std::unique_ptr<Machine> FromFile(const std::string& path);

    const std::string& Identity() const { return m_identity; }
    // The directory of the machine file, with a trailing '/'.
    const std::string& Directory() const { return m_directory; }
    Processors& Cpus() { return m_processors; }
    AddressSpace& Memory() { return m_memory; }
    AddressSpace& Ports() { return m_ports; }
    PciBus& Pci() { return m_pci; }
    VirtualClock& Clock() { return m_clock; }
    Trace& GetTrace() { return m_trace; }
    MappedWindows& Windows() { return m_windows; }
    SimToolsDriver& ToolsDriver() { return *m_toolsDriver; }
    // The operating system's version and service manager, and the low-level driver's devices.
    SimServiceControl& Services() { return m_services; }
    SimLowLevelDriver& LowLevelDriver() { return m_lowLevelDriver; }
    // The display driver with its display library and escape module (absent by default).
    SimDisplayDriver& DisplayDriver() { return m_displayDriver; }
    platform::RegistryHive& Registry() { return m_registry; }
    SimAcpi& Acpi() { return m_acpi; }
    // What the operating system would report of the machine.
    platform::SystemInfo& System() { return m_system; }
    // Named mutexes that cannot be created or opened, with the error that says so.
    std::map<std::string, std::uint32_t>& MutexRefusals() { return m_mutexRefusals; }
    // Held while a driver request or a mapped access is served.
    std::recursive_mutex& Lock() { return m_lock; }

private:
    std::string m_identity;
    std::string m_directory;
    Processors m_processors;
    AddressSpace m_memory;
    AddressSpace m_ports;
    PciBus m_pci;
    VirtualClock m_clock;
    Trace m_trace;
    MappedWindows m_windows;
    std::unique_ptr<SimToolsDriver> m_toolsDriver;
    SimServiceControl m_services;
    SimLowLevelDriver m_lowLevelDriver;
    SimDisplayDriver m_displayDriver;
    platform::RegistryHive m_registry;
    SimAcpi m_acpi;
    platform::SystemInfo m_system;
    std::map<std::string, std::uint32_t> m_mutexRefusals;
    std::recursive_mutex m_lock;
};

// The model of type T of the memory range (a BAR) that holds the address, or null.
template <typename T>
T* FindModel(Machine& machine, std::uint64_t address)
{
    Region* region = machine.Memory().Find(address, 4);
    return region == nullptr ? nullptr : dynamic_cast<T*>(region->model.get());
}

}  // namespace pravik::sim

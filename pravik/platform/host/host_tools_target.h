#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "pravik/platform/tools_driver_target.h"

namespace pravik::platform::host {

// The host as the stand-in tools driver reaches it: configuration space through
// /sys/bus/pci/devices/*/config, physical memory through /dev/mem (ranges of a BAR are mapped
// through its resourceN file), ports through /dev/port, MSRs through /dev/cpu/N/msr. A range
// mapped with the read-only flag is mapped for reading and needs no write permission.
class HostToolsTarget : public tools::DriverTarget {
public:
    explicit HostToolsTarget(std::string devicesDirectory = "/sys/bus/pci/devices",
                             std::string physicalMemory = "/dev/mem");
    ~HostToolsTarget() override;

    std::uint32_t ReadMsr(std::uint32_t index, std::uint64_t* value) override;
    std::uint32_t WriteMsr(std::uint32_t index, std::uint64_t value) override;
    std::uint32_t ReadPort(std::uint16_t port, unsigned width, std::uint32_t* value) override;
    std::uint32_t WritePort(std::uint16_t port, unsigned width, std::uint32_t value) override;
    std::uint32_t ReadPhysical(std::uint64_t address, std::span<std::uint8_t> out) override;
    std::uint32_t WritePhysical(std::uint64_t address, std::span<const std::uint8_t> in) override;
    std::uint32_t ReadConfig(const tools::ConfigAddress& where, unsigned width, std::uint32_t* value) override;
    std::uint32_t WriteConfig(const tools::ConfigAddress& where, unsigned width, std::uint32_t value) override;
    std::uint32_t Map(std::uint64_t physical, std::uint32_t length, std::uint8_t flag, tools::Mapping* mapping,
                      std::uint16_t* status) override;
    std::uint32_t Unmap(std::uint64_t handle, std::uint16_t* status) override;

private:
    struct Mapped {
        void* base = nullptr;
        std::size_t length = 0;
    };

    std::string ConfigPath(const tools::ConfigAddress& where) const;
    // Whether sysfs lists the function; the list is read once, at the first question.
    bool FunctionPresent(const tools::ConfigAddress& where);
    // Reads or writes bytes of a file at an offset; 0 or the error (missing files included).
    std::uint32_t ReadFile(const std::string& path, std::uint64_t offset, std::span<std::uint8_t> out);
    std::uint32_t WriteFile(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> in);

    std::string m_devicesDirectory;
    std::string m_physicalMemory;
    std::mutex m_lock;
    std::map<std::uint64_t, Mapped> m_mappings;
    std::optional<std::set<std::uint32_t>> m_presentFunctions;
    std::uint64_t m_nextHandle = 1;
};

}  // namespace pravik::platform::host

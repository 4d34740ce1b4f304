#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/backend.h"
#include "pravik/platform/sim/sim_tools_target.h"

namespace pravik::sim {

class Machine;

// One fault of the stand-in low-level driver: requests of the function (0: any) after the first
// skip ones, count times (0: always), fail the I/O control with an error, or report a number of
// returned bytes other than the one the request gives.
struct LowLevelFault {
    std::uint32_t function = 0;
    std::uint32_t skip = 0;
    std::uint32_t count = 0;
    std::uint32_t ioctlError = 0;
    std::optional<std::uint32_t> returned;
    std::uint32_t seen = 0;
    std::uint32_t applied = 0;
};

// The stand-in low-level driver. Each running driver service of a loadable build has a device
// that decodes the requests of that build's layout (32- or 64-bit), serves them from the machine
// and returns exactly the byte counts the protocol gives, and writes one trace line per request:
//   <driver> <OPERATION> <request fields> -> returned=<n> <reply fields>
// A request whose size, width or address it cannot serve fails the call (invalid parameter).
class SimLowLevelDriver {
public:
    explicit SimLowLevelDriver(Machine& machine) : m_machine(machine), m_target(machine) {}

    // The device of the running driver service of that name; null (error set) when none runs.
    std::unique_ptr<platform::DeviceEndpoint> Open(const std::string& name, std::uint32_t* error);
    std::uint32_t Serve(const std::string& driver, bool wide, std::uint32_t code,
                        std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                        std::uint32_t* returned);

    void AddFault(const LowLevelFault& fault) { m_faults.push_back(fault); }
    // Memory at kernel virtual addresses, which only the kernel-address read reaches.
    void AddKernelMemory(std::uint64_t base, std::vector<std::uint8_t> bytes)
    {
        m_kernel[base] = std::move(bytes);
    }

private:
    struct Exchange;

    std::uint32_t Dispatch(Exchange& exchange);
    std::uint32_t PortRead(Exchange& exchange);
    std::uint32_t PortWrite(Exchange& exchange);
    std::uint32_t PhysicalRegisterRead(Exchange& exchange);
    std::uint32_t PhysicalRegisterWrite(Exchange& exchange);
    std::uint32_t ConfigRead(Exchange& exchange);
    std::uint32_t ConfigWrite(Exchange& exchange);
    std::uint32_t MemoryRead(Exchange& exchange, bool kernel);
    std::uint32_t MemoryWrite(Exchange& exchange);
    std::uint32_t MapMemory(Exchange& exchange);
    std::uint32_t MsrRead(Exchange& exchange);
    std::uint32_t MsrWrite(Exchange& exchange);
    bool ReadKernel(std::uint64_t address, std::span<std::uint8_t> out) const;
    LowLevelFault* DueFault(std::uint32_t function);

    Machine& m_machine;
    SimToolsTarget m_target;
    std::vector<LowLevelFault> m_faults;
    std::map<std::uint64_t, std::vector<std::uint8_t>> m_kernel;
};

}  // namespace pravik::sim

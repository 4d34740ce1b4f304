/*
 * Declares the adapter between the driver's decoded requests and the simulated machine. Each
 * override returns the error for the whole call and passes results through its out parameters; Map
 * and Unmap add a status for the outcome of the mapping itself.
 */
#pragma once

#include "pravik/platform/tools_driver_target.h"

namespace pravik::sim {

class Machine;

// The machine as the stand-in tools driver reaches it.
class SimToolsTarget : public platform::tools::DriverTarget {
public:
    explicit SimToolsTarget(Machine& machine) : m_machine(machine) {}

    std::uint32_t ReadMsr(std::uint32_t index, std::uint64_t* value) override;
    std::uint32_t WriteMsr(std::uint32_t index, std::uint64_t value) override;
    std::uint32_t ReadPort(std::uint16_t port, unsigned width, std::uint32_t* value) override;
    std::uint32_t WritePort(std::uint16_t port, unsigned width, std::uint32_t value) override;
    std::uint32_t ReadPhysical(std::uint64_t address, std::span<std::uint8_t> out) override;
    std::uint32_t WritePhysical(std::uint64_t address, std::span<const std::uint8_t> in) override;
    std::uint32_t ReadConfig(const platform::tools::ConfigAddress& where, unsigned width,
                             std::uint32_t* value) override;
    std::uint32_t WriteConfig(const platform::tools::ConfigAddress& where, unsigned width,
                              std::uint32_t value) override;
    // The implementation ignores flag. On failure mapping is left unwritten, so the status must be
    // checked before it is used.
    std::uint32_t Map(std::uint64_t physical, std::uint32_t length, std::uint8_t flag,
                      platform::tools::Mapping* mapping, std::uint16_t* status) override;
    std::uint32_t Unmap(std::uint64_t handle, std::uint16_t* status) override;

private:
    std::uint32_t RunningProcessor() const;

    // Held by reference, so the machine must outlive this target.
    Machine& m_machine;
};

}  // namespace pravik::sim

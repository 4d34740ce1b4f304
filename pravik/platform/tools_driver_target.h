#pragma once

#include <cstdint>
#include <span>

// What a stand-in tools driver needs of the machine it serves. Each operation returns 0, or the
// platform error that makes the I/O control fail.
namespace pravik::platform::tools {

struct ConfigAddress {
    std::uint8_t segment = 0;
    std::uint8_t bus = 0;
    std::uint8_t device = 0;
    std::uint8_t function = 0;
    std::uint16_t reg = 0;
};

struct Mapping {
    std::uint64_t handle = 0;
    std::uint64_t address = 0;
};

class DriverTarget {
public:
    virtual ~DriverTarget() = default;

    // On the processor the calling thread runs on.
    virtual std::uint32_t ReadMsr(std::uint32_t index, std::uint64_t* value) = 0;
    virtual std::uint32_t WriteMsr(std::uint32_t index, std::uint64_t value) = 0;
    // width is 1, 2 or 4.
    virtual std::uint32_t ReadPort(std::uint16_t port, unsigned width, std::uint32_t* value) = 0;
    virtual std::uint32_t WritePort(std::uint16_t port, unsigned width, std::uint32_t value) = 0;
    virtual std::uint32_t ReadPhysical(std::uint64_t address, std::span<std::uint8_t> out) = 0;
    virtual std::uint32_t WritePhysical(std::uint64_t address, std::span<const std::uint8_t> in) = 0;
    // The register range lies inside the 4 KB configuration space.
    virtual std::uint32_t ReadConfig(const ConfigAddress& where, unsigned width, std::uint32_t* value) = 0;
    virtual std::uint32_t WriteConfig(const ConfigAddress& where, unsigned width, std::uint32_t value) = 0;
    // *status receives the driver status (kStatusOk or a refusal) when the call goes through.
    virtual std::uint32_t Map(std::uint64_t physical, std::uint32_t length, std::uint8_t flag, Mapping* mapping,
                              std::uint16_t* status) = 0;
    virtual std::uint32_t Unmap(std::uint64_t handle, std::uint16_t* status) = 0;
};

}  // namespace pravik::platform::tools

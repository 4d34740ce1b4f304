#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pravik::sim {

class Machine;

// Serves one range of an address space (physical memory, a BAR, I/O ports). Offsets are from
// the start of the range; widths are 1, 2, 4 or 8 bytes and stay inside the range.
class Model {
public:
    virtual ~Model() = default;
    virtual std::uint64_t Read(std::uint64_t offset, unsigned width) = 0;
    virtual void Write(std::uint64_t offset, unsigned width, std::uint64_t value) = 0;
    // Bulk access; by default one byte access after the other.
    virtual void ReadBytes(std::uint64_t offset, std::span<std::uint8_t> out);
    virtual void WriteBytes(std::uint64_t offset, std::span<const std::uint8_t> in);
    // Once the machine has built the model, before anything reaches it: the last checks of its
    // setup, which throw MachineError.
    virtual void Start() {}
};

// What a model is built from: the machine it lives in, its parameters from the machine file and
// the size of its range. where names the range in errors.
struct ModelSetup {
    Machine& machine;
    const nlohmann::json& params;
    std::uint64_t size;
    std::string where;
};

}  // namespace pravik::sim

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/model.h"
#include "pravik/platform/sim/register_file_model.h"
#include "pravik/platform/sim/register_space.h"

namespace pravik::sim {

class Trace;

// A GPU's registers behind its register BAR ("gpu_registers"). The register space is 4 GB
// of byte offsets; the BAR shows its start directly, and the index/data pair at bytes 0
// (index) and 4 (data) of the BAR reaches all of it. The GPU's display I2C lines hang here.
// Every register access leaves a trace line that names its path: "direct" through the BAR,
// "mm_pair" through the BAR's pair, or the path of another pair ("io_pair").
//
// Parameters: "dwords" ({offset: value}, offsets anywhere in the register space),
// "memory_decode" (false: the BAR reads all ones and drops writes) and "i2c" (the lines,
// DisplayI2CLines).
class GpuRegisterModel : public Model, public RegisterSpace {
public:
    static constexpr std::uint32_t kIndexOffset = 0;
    static constexpr std::uint32_t kDataOffset = 4;

    explicit GpuRegisterModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

    std::uint32_t ReadRegister(std::uint32_t offset, const char* path) override;
    void WriteRegister(std::uint32_t offset, std::uint32_t value, const char* path) override;

    // Register contents without a trace line, for tests.
    std::uint32_t Peek(std::uint32_t offset);
    void Poke(std::uint32_t offset, std::uint32_t value);

    void SetMemoryDecode(bool on) { memoryDecode = on; }
    DisplayI2CLines& I2C() { return *lines; }

private:
    void Note(const char* access, const char* path, std::uint32_t offset, std::uint32_t value);

    std::string name;
    Trace& trace;
    std::unique_ptr<RegisterFileModel> registers;
    std::unique_ptr<DisplayI2CLines> lines;
    bool memoryDecode = true;
};

// The GPU register model of the BAR that holds the address, or null.
GpuRegisterModel* FindGpuRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim

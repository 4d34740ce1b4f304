#pragma once

#include <cstdint>
#include <string>

#include "pravik/platform/sim/model.h"

namespace pravik::sim {

class RegisterSpace;

// An index/data register pair ("index_data_pair"), in I/O or memory space, onto the register
// space of the model at a memory address: a write to the index register latches a byte
// offset, and data accesses reach the register at that offset. Reading the index register
// returns the latch; other offsets of the range read all ones.
//
// Parameters: "target" (a memory address inside the register space's range, e.g. the GPU's
// register BAR), "index" (offset of the index register, default 0), "data" (default 4),
// "path" (the name of the path in the trace, default "io_pair").
class IndexDataPairModel : public Model {
public:
    explicit IndexDataPairModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

private:
    // The register space behind the target address; looked up on first use, since the
    // target's range may be built after this one.
    RegisterSpace* Target();

    Machine& machine;
    std::uint64_t target;
    std::uint64_t indexOffset;
    std::uint64_t dataOffset;
    std::string path;
    RegisterSpace* space = nullptr;
    std::uint32_t index = 0;
};

}  // namespace pravik::sim

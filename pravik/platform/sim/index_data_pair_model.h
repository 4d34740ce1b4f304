#pragma once

#include <cstdint>
#include <string>

#include "pravik/platform/sim/blocks/index_data_pair.h"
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
// "path" (the name of the path in the trace, default "io_pair"), "mirror" (true: the range's
// other dwords reach the registers at the same byte offsets, as a GPU's I/O BAR shows its first
// registers; default false).
class IndexDataPairModel : public Model {
public:
    explicit IndexDataPairModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

private:
    struct Params {
        std::uint64_t target = 0;
        IndexDataPair::Layout layout{0, 4};
        std::string path;
        bool mirror = false;
    };

    static Params ParamsOf(const ModelSetup& setup);
    IndexDataPairModel(Machine& machine, const Params& params);

    // The target's register space as the pair reaches it, by the pair's path.
    class TargetSpace : public IndexedSpace {
    public:
        TargetSpace(Machine& machine, std::uint64_t address, std::string path);
        std::uint32_t Read(std::uint32_t offset) override;
        void Write(std::uint32_t offset, std::uint32_t value) override;

    private:
        // Looked up on first use, since the target's range may be built after the pair's.
        RegisterSpace* Target();

        Machine& machine;
        std::uint64_t address;
        std::string path;
        RegisterSpace* space = nullptr;
    };

    bool IsPairAccess(std::uint64_t offset, unsigned width) const;
    bool IsMirrorAccess(std::uint64_t offset, unsigned width) const;

    TargetSpace target;
    IndexDataPair pair;
    bool mirror;
};

}  // namespace pravik::sim

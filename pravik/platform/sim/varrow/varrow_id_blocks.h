#pragma once

#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/fuse_array.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The identification registers of a Varrow-family GPU: the inactive-CU masks 0x226F/0x2270 of
// each shader array (copy 2 x engine + array, by bits 16 and 8 of 0xC200), and the efuses, fuse
// word w at SMC register 0xC0100000 + 4 x w (FuseArray on the SMC space).
//
// Parameters: "inactive_cus" ({copy: mask of 0x2270}), "fuses" ({word: value}).
class VarrowIdBlocks : public VarrowBlockGroup {
public:
    static constexpr std::uint32_t kFuseWords = 64;
    static constexpr std::uint32_t kFirstFuseWord = 0xC0100000;
    static constexpr std::uint32_t kLastFuseWord = kFirstFuseWord + 4 * (kFuseWords - 1);

    VarrowIdBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    BankedRegisters& InactiveCUs() { return *m_inactiveCUs; }
    FuseArray& Fuses() { return m_fuses; }

private:
    BankedRegisters* m_inactiveCUs = nullptr;
    FuseArray m_fuses{0, kFuseWords};
    std::unique_ptr<IndexedSpace> m_fuseWords;
};

}  // namespace pravik::sim

#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/memory_window_space.h"
#include "pravik/platform/sim/generations/tamsel_generation_model.h"

namespace pravik::sim {

// The blocks of one Gorvale control area (gorvale_<area>_blocks.h), built as
// Group(GorvaleRegisterBlock&, Machine&).
using GorvaleBlockGroup = BlockGroup;

// The register BAR of a Gorvale-family GPU ("gorvale_registers"): the Tamsel generation's GPU
// (TamselGenerationModel) without the Sorlen SMC registers, whose memory controller selects its
// six MCDs by the MCD select 0x828 (a bit per MCD that writes reach in bits 5:0, the MCD reads
// see in bits 10:8) and banks the EDC, counter and injection registers 0x9F3, 0x9F7-0x9F9,
// 0xA27, 0xA78-0xA7C, 0xACB, 0xAD9-0xADC and 0xAFD and the IO-debug store behind 0xA91/0xA92
// (the model's training words) by MCD; the ROM_INDEX/ROM_DATA pair 0x2A/0x2B onto the
// expansion ROM (a byte address, moving on by a dword after every data read); then the block
// groups of the family's control areas (AddAreaGroups). The scratch register of the Ziben chips
// (0x150F) is a plain register.
//
// Parameters besides those of TamselGenerationModel: "rom_address" (the physical address of the
// expansion ROM the pair reads, 0xFE080000).
class GorvaleRegisterBlock : public TamselGenerationModel {
public:
    explicit GorvaleRegisterBlock(const ModelSetup& setup);

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        return m_groups.Find<Group>("Gorvale");
    }

private:
    void AddRomWindow(Machine& machine);
    // Every control area's group, one AddGroup line each.
    void AddAreaGroups(Machine& machine);
    template <class Group>
    void AddGroup(Machine& machine)
    {
        m_groups.Add<Group>(*this, machine);
    }

    std::unique_ptr<MemoryWindowSpace> m_romWindow;
    BlockGroups m_groups;
};

}  // namespace pravik::sim

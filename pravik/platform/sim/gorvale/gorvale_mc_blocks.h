#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;
class VirtualClock;

// Several register blocks as one, for a block that writes registers of each (a restart of
// counts that lie in two banked sets). Not a block of the model: it serves through the others.
class JoinedBlocks : public RegisterBlock {
public:
    explicit JoinedBlocks(std::vector<RegisterBlock*> blocks) : m_blocks(std::move(blocks)) {}

    bool Serves(std::uint32_t offset) const override;
    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterBlock* Owner(std::uint32_t offset) const;

    std::vector<RegisterBlock*> m_blocks;
};

// The free-running counter 0x30D5 while 0x30D4 selects counter 13: from the first such select
// it counts one every 8192 periods of the reference clock on the machine's virtual time, on
// from the value 0x30D5 held. Other selects leave it a plain register; a second select of 13
// does not restart it.
class SelectedTimeCounter : public RegisterBlock {
public:
    SelectedTimeCounter(RegisterStore& store, VirtualClock& clock, std::uint32_t referenceKhz);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    std::uint32_t Count() const;

    RegisterStore& m_store;
    VirtualClock& m_clock;
    std::uint32_t m_referenceKhz;
    bool m_running = false;
    std::uint64_t m_startTicks = 0;
};

// The memory controller of a Gorvale-family GPU beside the model's six MCDs (banked by 0x828):
// the four MCCs' crossbar registers 0xC8B/0xC8C banked by 0x800 (a bit per MCC that writes
// reach in bits 3:0, the MCC reads see in bits 5:4); a write of the SEQ counter control 0xA77
// restarts the selected tiles' SEQ counts (0xA79-0xA7C, 0xAD9-0xADC), as one of 0x9F6 does
// the ARB counts; and the counter 0x30D5 (SelectedTimeCounter). The board's tile count
// ("mc_tiles", 1 to 6, default 6) gives the channel code in bits 15:12 of MC_SHARED_CHMAP
// (0x801) for two channels a tile, and MC_SHARED_CHREMAP (0x802) places channel i at
// position i; "dwords" may give either instead. "reference_khz" is the reference clock the
// counter counts (27000).
class GorvaleMcBlocks : public GorvaleBlockGroup {
public:
    static constexpr std::uint32_t kMccCount = 4;

    GorvaleMcBlocks(GorvaleRegisterBlock& model, Machine& machine);

    BankedRegisters& Mccs() { return *m_mccs; }

private:
    void PresetChannels(GorvaleRegisterBlock& model);

    BankedRegisters* m_mccs = nullptr;
    std::unique_ptr<JoinedBlocks> m_seqCounts;
};

}  // namespace pravik::sim

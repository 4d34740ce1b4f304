#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/generations/tamsel_mc_banks.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;
class VirtualClock;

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
// the MCC crossbar, the SEQ counter restart and the channel map of up to six tiles
// (TamselMcBanks), and the counter 0x30D5 (SelectedTimeCounter). "reference_khz" is the
// reference clock the counter counts (27000).
class GorvaleMcBlocks : public GorvaleBlockGroup, public TamselMcBanks {
public:
    GorvaleMcBlocks(GorvaleRegisterBlock& model, Machine& machine);
};

}  // namespace pravik::sim

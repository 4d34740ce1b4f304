#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The SMU of a Calvik APU as its power-state back end reaches it: the message mailbox
// (Mailbox) with the message in 0x8B and the answer in 0x8C (cleared by the message write, 1 on
// success), and the SMU space of CalvikDeviceBlocks behind a second pair, 0x80 (address) and
// 0x81 (data). The SMU keeps the power status of the video decoder QVX in bits 15:8 of
// 0x1F150 and of the video encoder QVN in bits 15:8 of 0x1F14C: message 97 powers QVX up (and
// sets bits 19 and 20 of 0xE0300218), 96 powers it down, 271 and 270 power QVN up and down.
// The clock-gating locals sit behind the pair 0x23E (address) and 0x23F (data). The thermal
// registers (0x1CE, SMU 0x1F390, 0x1F10C, 0x1F108) and the PHY usage mask 0x1F614
// are plain words.
//
// Parameters: "qvx_powered" and "qvn_powered" (false), "power_status_sticks" (false; true: the
// power messages leave the status bytes as they are).
class CalvikPowerBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kQvnStatus = 0x1F14C;
    static constexpr std::uint32_t kQvxStatus = 0x1F150;
    static constexpr std::uint32_t kQvxReady = 0xE0300218;

    CalvikPowerBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    Mailbox& Smu() { return *m_smu; }
    IndexedStore& ClockGatingLocals() { return m_cgLocals; }

private:
    Mailbox* m_smu = nullptr;
    IndexedStore m_cgLocals;
};

}  // namespace pravik::sim

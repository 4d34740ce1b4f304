#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The power-management side of a Tezlin APU: the SMU's message mailbox (message bits 15:0 of
// 0x94, response bits 15:0 of 0x95, argument 0xA4; writing a message clears the response, the
// SMU answers 1, or what the "smu_answers" parameter gives the message, 0xFE for one it does not
// know). The engine-clock enable mask the driver sends (325) is latched into SMU register
// 0x80000068 by message 354, and a forced level (260) shows in bits 7:4 of SMU register
// 0xC0200014. The DiDt registers sit behind the pair 0x3280 (index) and 0x3281 (data). SMU RAM
// (0-0x3FFFF), the thermal control 0xC2100028 and the temperature 0x3F810 are plain words.
//
// Parameters: "smu_answers" ({message: response}).
class TezlinPowerBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kEnableMask = 0x80000068;
    static constexpr std::uint32_t kLevelStatus = 0xC0200014;

    TezlinPowerBlocks(TezlinRegisterBlock& gpu, Machine& machine);

    // The mailbox, whose log holds every message written with the argument it carried.
    const Mailbox& SmuMailbox() const { return m_mailbox; }
    Mailbox& SmuMailbox() { return m_mailbox; }
    IndexedStore& Didt() { return m_didt; }

private:
    Mailbox& m_mailbox;
    IndexedStore m_didt;
    std::uint32_t m_sentMask = 0;
};

}  // namespace pravik::sim

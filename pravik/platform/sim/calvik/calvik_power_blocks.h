#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The power-management side of a Calvik APU: the SMU's message mailbox (message 0x8B, response
// 0x8C; writing a message clears the response, the SMU answers 1, or what the "smu_answers"
// parameter gives the message), with the SMU argument word 0xE0003040 of each answered message
// that takes one (DPM on/off 258, force level 260, force state 274); and the DPM event register
// 0x19E with its running bit 21 set. The current level (0x1A1 bits 4-7) starts at
// "current_level" (the dwords' value without it) and moves to the level a force (260) names.
//
// The SMU keeps the power status of the video decoder QVX in bits 15:8 of SMU word 0x1F150 and
// of the video encoder QVN in bits 15:8 of 0x1F14C: message 97 powers QVX up (and sets bits 19
// and 20 of 0xE0300218), 96 powers it down while bit 18 of 0x398 announces the power-off (else
// QVX stays up), 271 and 270 power QVN up and down. The clock-gating locals sit behind the pair
// 0x23E (address) and 0x23F (data). The PHY usage mask 0x1F614 is plain.
//
// Parameters: "smu_answers" ({message: response}), "current_level", "qvx_powered" and "qvn_powered"
// (false), "power_status_sticks" (false; true: the power messages leave the status bytes as they
// are).
class CalvikPowerBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kArgument = 0xE0003040;
    static constexpr std::uint32_t kQvnStatus = 0x1F14C;
    static constexpr std::uint32_t kQvxStatus = 0x1F150;
    static constexpr std::uint32_t kQvxReady = 0xE0300218;

    CalvikPowerBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    // The mailbox, whose log holds every message written, in order.
    const Mailbox& SmuMailbox() const { return m_mailbox; }
    Mailbox& SmuMailbox() { return m_mailbox; }
    // The arguments the messages that take one were answered with, in order.
    const std::vector<std::uint32_t>& Arguments(std::uint32_t message)
    {
        return m_arguments[message];
    }
    IndexedStore& ClockGatingLocals() { return m_cgLocals; }

private:
    void AddPowerStatus(CalvikRegisterBlock& gpu, IndexedStore& smu);

    Mailbox& m_mailbox;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_arguments;
    IndexedStore m_cgLocals;
};

}  // namespace pravik::sim

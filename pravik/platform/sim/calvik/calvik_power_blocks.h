#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The power-management side of a Calvik APU: the SMU's message mailbox (message 0x8B, response
// 0x8C; writing a message clears the response, the SMU answers 1, or what the "smu_answers"
// parameter gives the message), with the SMU argument word 0xE0003040 of each answered message
// that takes one (DPM on/off 258, force level 260, force state 274); and the DPM event register
// 0x19E with its running bit 21 set. The current level (0x1A1 bits 4-7) reads 0, the level the
// SMU drops to when forced.
//
// Parameters: "smu_answers" ({message: response}).
class CalvikPowerBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kArgument = 0xE0003040;

    CalvikPowerBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    // The mailbox, whose log holds every message written, in order.
    const Mailbox& SmuMailbox() const { return m_mailbox; }
    // The arguments the messages that take one were answered with, in order.
    const std::vector<std::uint32_t>& Arguments(std::uint32_t message)
    {
        return m_arguments[message];
    }

private:
    Mailbox& m_mailbox;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_arguments;
};

}  // namespace pravik::sim

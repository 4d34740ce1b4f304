#include "pravik/platform/sim/blocks/smc_mailbox.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kRamAddressBits = 0xFFFC;
constexpr std::uint32_t kSingleAccess = 1u << 16;
constexpr std::uint32_t kMessageBits = 0xFF;
constexpr std::uint32_t kResponseBits = 0xFF00;

}  // namespace

Mailbox::Layout SmcMailboxLayout(const SmcRegisters& registers)
{
    Mailbox::Layout layout{registers.message, {}, registers.message};
    layout.memoryPair = IndexDataPair::Layout{
        registers.ramIndex, registers.ramData, kRamAddressBits, 0, 4, kSingleAccess};
    layout.messageBits = kMessageBits;
    layout.responseBits = kResponseBits;
    layout.running = Mailbox::RunBits{registers.control, registers.runBits};
    return layout;
}

}  // namespace pravik::sim

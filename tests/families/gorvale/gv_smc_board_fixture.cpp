/*
 * Reaches the current board's SMC control and simulated SMC for the tests, which seed memory
 * before a call and read the message log after it.
 */
#include "tests/families/gorvale/gv_smc_board.h"

namespace pravik::test {

CGVSMCControl& GorvaleSmc()
{
    return dynamic_cast<CGVSMCControl&>(*GorvaleBoard::Device().GetSMCControl());
}

sim::GorvaleSmcBlocks& GorvaleSmcSim()
{
    return GorvaleBoard::Registers().Blocks<sim::GorvaleSmcBlocks>();
}

std::vector<std::uint32_t> GorvaleSmcMessages()
{
    std::vector<std::uint32_t> messages;
    for (const auto& message : GorvaleSmcSim().Smc().Log()) {
        messages.push_back(message.message);
    }
    return messages;
}

void WriteSmcField(std::uint32_t address, std::uint32_t value, unsigned bytes)
{
    sim::IndexedStore& memory = GorvaleSmcSim().Memory();
    for (unsigned i = 0; i < bytes; ++i, ++address) {
        const std::uint32_t word = address & ~3u;
        // Byte 0 of a word sits in its top bits: 0xBEEF at offset 2 puts 0xBE at shift 8 and 0xEF
        // at shift 0.
        const unsigned shift = 24 - 8 * (address & 3u);
        const std::uint32_t byte = (value >> (8 * (bytes - 1 - i))) & 0xFF;
        memory.Write(word, (memory.Read(word) & ~(0xFFu << shift)) | (byte << shift));
    }
}

}  // namespace pravik::test

/*
 * Describes an SMC to the generic mailbox: a layout made from its register addresses, then
 * register changes and scripted answers set on the mailbox. Message and answer share one register
 * and are told apart by their bit masks. The RAM's index/data pair becomes the mailbox's memory,
 * from which the byte reader fetches.
 */
#include "pravik/platform/sim/blocks/smc_mailbox.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kRamAddressBits = 0xFFFC;
constexpr std::uint32_t kSingleAccess = 1u << 16;
constexpr std::uint32_t kMessageBits = 0xFF;
constexpr std::uint32_t kResponseBits = 0xFF00;
constexpr std::uint32_t kCarriedOut = 1;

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

void ScriptSmcHalting(Mailbox& smc, const SmcRegisters& registers, const SmcHalting& halting)
{
    // The two masks of a change are the bits to set and the bits to clear, so resume undoes halt.
    smc.SetChanges(halting.halt, {{registers.control, halting.stopBits, 0}});
    smc.SetChanges(halting.resume, {{registers.control, 0, halting.stopBits}});
}

void ScriptSmcAnswers(Mailbox& smc, ModelParams& params, std::uint64_t lastMessage)
{
    for (const auto& [message, response] : params.Numbers("smc_answers", lastMessage)) {
        // A response of 1 keeps the script's default answer; messages that are not listed get no
        // script here.
        Mailbox::Script script;
        if (response == 0) {
            script.answer = Mailbox::Answer::kNever;
        } else if (response != kCarriedOut) {
            script.answer = Mailbox::Answer::kNotOk;
        }
        script.response = response;
        smc.SetScript(message, script);
    }
}

std::vector<std::uint8_t> SmcRamBytes(Mailbox& smc, std::uint32_t address, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
    // The end must fit in 32 bits, since a wrapped sum would stop the loop before its first byte.
    for (std::uint32_t at = address; at < address + count; ++at) {
        const std::uint32_t dword = smc.Memory().Read(at & ~3u);
        // The byte at the lowest address is the top one: 0x102 reads the dword at 0x100 and shifts
        // it by 24 - 8 * 2 = 8, which gives bits 15:8.
        bytes.push_back(static_cast<std::uint8_t>(dword >> (24 - 8 * (at & 3u))));
    }
    return bytes;
}

}  // namespace pravik::sim

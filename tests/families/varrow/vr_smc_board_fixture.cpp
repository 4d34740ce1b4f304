/*
 * Starts a simulated Varrow board with its SMC firmware counted as running, and gives tests direct
 * access to the simulator's SMC words and mailbox log, past the driver. The accessors need a
 * started board.
 */
#include "tests/families/varrow/vr_smc_board.h"

#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kRunning = sim::VarrowPowerBlocks::kEntryPoint + 0x40;

}  // namespace

DeviceHandle StartRunningVarrow(const nlohmann::json& smc, const nlohmann::json& block)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["smc_registers"] = smc;
    // Merged last, so a key in block wins: an "smc_registers" entry there would replace the words
    // from smc as a whole.
    board.block.update(block);
    const DeviceHandle handle = board.Start();
    if (handle != 0) {
        SetSmcProgramCounter(kRunning);
    }
    return handle;
}

void SetSmcProgramCounter(std::uint32_t value)
{
    VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>().OwnWords().Write(
        sim::VarrowPowerBlocks::kProgramCounter, value);
}

std::uint32_t PeekSmcOwnWord(std::uint32_t address)
{
    return VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>().OwnWords().Read(address);
}

sim::Mailbox& VarrowMailbox()
{
    return VarrowBoard::Registers().Blocks<sim::VarrowSmcMailboxBlocks>().Smc();
}

SmcMessages MailboxMessages()
{
    SmcMessages sent;
    for (const sim::Mailbox::Message& message : VarrowMailbox().Log()) {
        // at(0) throws if a logged message carries no argument.
        sent.emplace_back(message.message, message.arguments.at(0));
    }
    return sent;
}

}  // namespace pravik::test

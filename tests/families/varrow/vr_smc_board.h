#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/varrow/varrow_board.h"

// A Varrow board whose SMC firmware runs, for the controls that speak to it through the
// mailbox 0x96/0x97/0xA5.
namespace pravik::test {

// The fan table's address in SMC space.
inline constexpr std::uint32_t kVrFanTable = 0x3FD04;

// (message, argument) of a message to the mailbox.
using SmcMessages = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// VarrowChipBoard started with these words of SMC space ("smc_registers") and further block
// parameters, the firmware running (its program counter past the entry point 0x20100).
DeviceHandle StartRunningVarrow(const nlohmann::json& smc = nlohmann::json::object(),
                                const nlohmann::json& block = nlohmann::json::object());
// The SMC's program counter, 0x80000370.
void SetSmcProgramCounter(std::uint32_t value);
std::uint32_t PeekSmcOwnWord(std::uint32_t address);
sim::Mailbox& VarrowMailbox();
SmcMessages MailboxMessages();

}  // namespace pravik::test

/*
 * Describes a Calvik APU board and reads its simulated blocks back. CalvikApuBoard and SetSmu only
 * fill in the board object, while the readers go through the static CalvikBoard::Registers() and
 * so take no board.
 */
#include "tests/families/calvik/calvik_board.h"

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/platform/sim/calvik/calvik_northbridge_blocks.h"
#include "pravik/platform/sim/calvik/calvik_smc_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "tests/support/hex_key.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

CalvikBoard CalvikApuBoard(std::uint16_t deviceId)
{
    CalvikBoard board(deviceId);
    board.imageBase = kShadowImageBase;
    board.machineSections["acpi"] = {
        {"mcfg", nlohmann::json::array({{{"base", "0xE0000000"}, {"end_bus", 1}}})}};
    board.hostBridge = {{"model", "glent_host_bridge"}, {"params", nlohmann::json::object()}};
    SetSmu(board, 0x1F428, 1u << 29);
    SetSmu(board, 0xFF000000, 0x21);
    SetSmu(board, 0xE0003020, 32);
    return board;
}

void SetSmu(CalvikBoard& board, std::uint32_t address, std::uint32_t value)
{
    // Assignment replaces an earlier word under the same key, so a test can override the defaults
    // of CalvikApuBoard: SetSmu(board, 0xE0003020, 64) turns its 32 into 64.
    board.block["smu"][HexKey(address)] = value;
}

std::uint32_t SmuWord(std::uint32_t address)
{
    return CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Read(address);
}

std::uint32_t NorthbridgeDword(unsigned function, std::uint32_t reg)
{
    auto& northbridge = CalvikBoard::Registers().Blocks<sim::CalvikNorthbridgeBlocks>();
    // Only 4 selects function 4; every other number reads function 5.
    return function == 4 ? northbridge.Function4().Dword(reg) : northbridge.Function5().Dword(reg);
}

sim::Mailbox& SmcMailbox()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikSmcBlocks>().Smc();
}

std::vector<std::uint32_t> SmcMessages()
{
    return MessageIds(SmcMailbox());
}

}  // namespace pravik::test

/*
 * Describes a board whose SMC RAM holds a firmware header, then gives tests the started board's
 * SMC control, RAM and message log. The accessors use static FarvaleBoard calls, so a test starts
 * the returned board first.
 */
#include "tests/families/farvale/fv_smc_board.h"

namespace pravik::test {

FarvaleBoard SmcBoard(std::uint16_t deviceId, std::uint32_t control)
{
    FarvaleBoard board = FarvaleChipBoard(deviceId);
    board.registers = {{"130", control}};
    board.block = {{"smc_ram",
                    {{"0x100", kSmcVersion},
                     {"0x108", kSoftRegisters},
                     {"0x10C", kStateTable},
                     {"0x110", kFanTable},
                     {"0x114", kCacTable},
                     {"0x124", kHistory},
                     {"0x128", kDpmCounters},
                     {"0x134", 0x13131313}}}};
    return board;
}

CFVSMCControl& FarvaleSmc()
{
    // The reference cast throws std::bad_cast for another kind of control, so a wrong family stops
    // the test here.
    return dynamic_cast<CFVSMCControl&>(*FarvaleBoard::Device().GetSMCControl());
}

sim::IndexedStore& SmcRam()
{
    return FarvaleBoard::Registers().Smc().Memory();
}

std::vector<std::uint32_t> SmcMessages()
{
    std::vector<std::uint32_t> messages;
    for (const auto& message : FarvaleBoard::Registers().Smc().Log()) {
        messages.push_back(message.message);
    }
    return messages;
}

}  // namespace pravik::test

#include "tests/families/varrow/varrow_board.h"

namespace pravik::test {

nlohmann::json VarrowImage(std::uint16_t deviceId, std::uint16_t referenceClock)
{
    nlohmann::json image = VarrowBoard::Image(deviceId, referenceClock);
    image["commandTables"] = {
        {"0", {"MOVE reg[0x82], 0xC0500140", "AND reg[0x83], 0xFFFFFFF7", "END"}}};
    image["clockTables"] = {{"engineRequest", kEngineClockRegister},
                            {"engineReached", kEngineClockRegister},
                            {"memoryRequest", kMemoryClockRegister},
                            {"memoryReached", kMemoryClockRegister}};
    return image;
}

VarrowBoard VarrowChipBoard(std::uint16_t deviceId)
{
    VarrowBoard board = DiscreteChipBoard<VarrowBoard>(deviceId);
    board.image = VarrowImage(deviceId);
    board.block = {{"observed_clocks", {{"1", 2700}}},
                   {"xclk_mhz", kVarrowLayout.referenceClock / 100}};
    return board;
}

VarrowBoard VarrowClockBoard(const nlohmann::json& smc)
{
    VarrowBoard board = VarrowChipBoard();
    board.image = VarrowImage(kVarrowId, 10000);
    board.image->update({{"firmwareInfo",
                          {{"referenceClock", 10000u},
                           {"formatRevision", 2u},
                           {"contentRevision", 2u},
                           {"gpuPllOutput", 60000u}}}});
    board.block["smc_registers"] = smc;
    board.block["xclk_mhz"] = 100;
    return board;
}

sim::VarrowSmcBlocks& VarrowSmc()
{
    return VarrowBoard::Registers().Blocks<sim::VarrowSmcBlocks>();
}

std::uint32_t PeekSmc(std::uint32_t address)
{
    return VarrowSmc().Space().Plain().Read(address);
}

}  // namespace pravik::test

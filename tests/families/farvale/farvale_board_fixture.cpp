#include "tests/families/farvale/farvale_board.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kLinkWord = 0x1234;

}  // namespace

FarvaleBoard FarvaleChipBoard(std::uint16_t deviceId)
{
    FarvaleBoard board(deviceId);
    board.ioBar = true;
    board.config = {{kFarvaleConfigLink, kLinkWord}};
    return board;
}

CFVWattmodeControl& FarvaleWattmodeControl()
{
    return dynamic_cast<CFVWattmodeControl&>(*FarvaleBoard::Device().GetWattmodeControl());
}

}  // namespace pravik::test

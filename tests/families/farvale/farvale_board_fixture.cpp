#include "tests/families/farvale/farvale_board.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kConfigLink = 0x68;
constexpr std::uint32_t kLinkWord = 0x1234;

}  // namespace

FarvaleBoard FarvaleChipBoard(std::uint16_t deviceId)
{
    FarvaleBoard board(deviceId);
    board.ioBar = true;
    board.config = {{kConfigLink, kLinkWord}};
    return board;
}

}  // namespace pravik::test

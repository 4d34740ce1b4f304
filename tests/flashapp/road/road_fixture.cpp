#include "tests/flashapp/road/road_fixture.h"

#include <stdexcept>

#include "pravik/platform/clock.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

nlohmann::json BoardOnLine8(const nlohmann::json& options)
{
    nlohmann::json chip = {{"chip", "sync_board"}, {"address", "0xE0"}};
    chip.update(options);
    return {{std::to_string(kBoardLineCode), {{"chips", {chip}}}}};
}

void FlashRoadTest::Install(bool traced, const nlohmann::json& boardOptions)
{
    TamselBoard board;
    board.i2c = BoardOnLine8(boardOptions);
    if (traced) {
        InstallTestMachine(board.Machine());
    } else if (!sim::InstallMachine(sim::Machine::FromJson(board.Machine()))) {
        throw std::logic_error("a platform back end was already chosen");
    }
}

std::uint64_t FlashRoadTest::SimMilliseconds()
{
    return platform::PerformanceCounter() * 1000 / platform::PerformanceFrequency();
}

sim::SyncBoard& FlashRoadTest::Board()
{
    auto* board = dynamic_cast<sim::SyncBoard*>(
        TamselBoard::Registers().I2C().ChipAt(kBoardLineCode, sim::FlashBridge::kAddress));
    if (board == nullptr) {
        throw std::logic_error("no synchronisation board on the board's line");
    }
    return *board;
}

}  // namespace pravik::test

#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/sync_board.h"

namespace pravik::test {

// The display I2C line code of the flash utility's line 8, where the board hangs.
inline constexpr std::uint32_t kBoardLineCode = 9;

// The display I2C lines of a GPU with the synchronisation board at 0xE0 on the board's line;
// the board's entry takes the options of a machine file (a state file, fault knobs).
nlohmann::json BoardOnLine8(const nlohmann::json& options = nlohmann::json::object());

// A Tamsel-family GPU with the synchronisation board on its display I2C line, installed as the
// process's simulated machine; nothing of the library has run yet. The engine polls its status
// thousands of times per page, so the machine keeps a trace and a register log only for tests
// that ask for them.
class FlashRoadTest : public testing::Test {
protected:
    void SetUp() override { Install(false); }
    void Install(bool traced, const nlohmann::json& boardOptions = nlohmann::json::object());

    // Milliseconds of the machine's virtual clock: the driver times its waits for the flash on
    // the same clock as the flash's busy time, so a loaded test host cannot make it give up.
    static std::uint64_t SimMilliseconds();

    // The board's chip on the installed machine.
    static sim::SyncBoard& Board();
};

}  // namespace pravik::test

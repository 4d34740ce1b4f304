#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "tests/support/power_state_board.h"

namespace pravik::test {

// The manager's table entries read into whole states with back-end parts of the size; gtest
// failures for an entry that does not answer 1.
using PowerStates = std::vector<std::vector<std::uint8_t>>;
void ReadBackEndStates(ZYM_HwMgr* hwMgr, std::uint32_t backEndSize, PowerStates& states);
ZYM_PowerState* StateIn(PowerStates& states, std::size_t index);

// A family back end on a board of the family: the board started, the manager through
// WM_Initialize, the table's states with back-end parts of the size.
template <class Board, std::uint32_t kBackEndSize>
class BoardBackEnd {
public:
    ~BoardBackEnd() { KIVO_SetHost(nullptr); }

protected:
    // Starts the board and the manager; gtest failures when either does not answer 1.
    void Start(const Board& board)
    {
        ASSERT_NE(board.Start(), 0u);
        ASSERT_EQ(Initialise(), 1u);
        ASSERT_NE(hwMgr, nullptr);
    }
    // WM_Initialize's answer on the started board, the keys written first.
    WM_Result Initialise(const std::vector<std::pair<const char*, std::uint32_t>>& keys = {})
    {
        return InitialiseOnDevice(Board::Device(), keys, instance, hwMgr);
    }
    // The table's entries read into states.
    void ReadStates() { ReadBackEndStates(hwMgr, kBackEndSize, states); }
    ZYM_PowerState* State(std::size_t index) { return StateIn(states, index); }
    static std::uint32_t Register(std::uint32_t index)
    {
        return Board::Registers().ReadRegister(index * 4, "direct");
    }
    static void SetRegister(std::uint32_t index, std::uint32_t value)
    {
        Board::Registers().WriteRegister(index * 4, value, "direct");
    }

    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
    PowerStates states;
};

}  // namespace pravik::test

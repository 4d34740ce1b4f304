/*
 * Reads the manager's table entries into byte buffers viewed as ZYM_PowerState, each with room for
 * the back-end part behind the struct.
 */
#include "tests/support/back_end_states.h"

#include <gtest/gtest.h>

#include "pravik/powerstate/common/zym_frontend.h"

namespace pravik::test {

void ReadBackEndStates(ZYM_HwMgr* hwMgr, std::uint32_t backEndSize, PowerStates& states)
{
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(hwMgr);
    states.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        states.emplace_back(sizeof(ZYM_PowerState) + backEndSize, 0);
        // A failed entry ends the loop, leaving its buffer last in states.
        ASSERT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, i, StateIn(states, i)), 1u) << i;
    }
}

ZYM_PowerState* StateIn(PowerStates& states, std::size_t index)
{
    return static_cast<ZYM_PowerState*>(static_cast<void*>(states[index].data()));
}

}  // namespace pravik::test

/*
 * Brings a simulated board up to a working hardware manager for the tests: start the machine,
 * initialise the manager, read every power state, then set up the ASIC. The remaining methods look
 * at the simulated blocks to see what the manager did.
 */
#include "tests/powerstate/hirvale_power_board.h"

#include <gtest/gtest.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "tests/support/power_state_board.h"

namespace pravik::test {

HirvaleBoardBackEnd::~HirvaleBoardBackEnd()
{
    // Runs before the fixture's members are destroyed, so the host pointer is cleared while they
    // still exist.
    KIVO_SetHost(nullptr);
}

void HirvaleBoardBackEnd::Start(const VarrowBoard& board)
{
    ASSERT_NE(board.Start(), 0u);
    StartOnDevice();
}

WM_Result HirvaleBoardBackEnd::Initialise(
    const std::vector<std::pair<const char*, std::uint32_t>>& keys)
{
    return InitialiseOnDevice(VarrowBoard::Device(), keys, instance, hwMgr, m_host);
}

void HirvaleBoardBackEnd::StartOnDevice()
{
    ASSERT_EQ(Initialise(), 1u);
    ASSERT_NE(hwMgr, nullptr);
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(hwMgr);
    for (std::uint32_t i = 0; i < count; ++i) {
        // One zeroed buffer holds the common state followed by the Hirvale part. It must be added
        // before State(i), which indexes the list without a range check.
        states.emplace_back(sizeof(ZYM_PowerState) + ZylHirvale_PowerStateSize, 0);
        ASSERT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, i, State(i)), 1u) << i;
    }
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
}

ZYM_PowerState* HirvaleBoardBackEnd::State(std::size_t index)
{
    return static_cast<ZYM_PowerState*>(static_cast<void*>(states[index].data()));
}

sim::VarrowPowerBlocks& HirvaleBoardBackEnd::Smc()
{
    return VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>();
}

std::uint32_t HirvaleBoardBackEnd::SmcWord(std::uint32_t address)
{
    return VarrowBoard::Registers().Blocks<sim::VarrowSmcBlocks>().Space().Read(address);
}

std::vector<std::uint32_t> HirvaleBoardBackEnd::Messages()
{
    return MessageIds(Smc().Smc());
}

}  // namespace pravik::test

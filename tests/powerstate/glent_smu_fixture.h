#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "pravik/platform/sim/glent/glent_device_blocks.h"
#include "pravik/platform/sim/glent/glent_smu_blocks.h"
#include "pravik/powerstate/common/host.h"
#include "tests/powerstate/glent_power_board.h"

// The Glent back end on the Glent board with its SMU at hand: the messages it took, its
// registers behind 0x40/0x41 and the writes to the command port the host refuses.
namespace pravik::test {

using Values = std::vector<std::uint32_t>;

// A hardware revision of the later Glent parts (33 to 64).
inline constexpr std::uint32_t kLateRevision = 40;

// Port writes of the host's kind 2 ({offset, value}), passed on to the host.
struct PortWrite {
    std::uint32_t offset;
    std::uint32_t value;
};
inline std::vector<PortWrite> g_portWrites;
inline const KIVO_HostFunctions* g_deviceHost = nullptr;

inline WM_Result RecordPortWrites(KIVO_Context* context, std::uint32_t kind, std::uint32_t offset,
                                  const std::uint32_t* data, std::uint32_t count)
{
    if (kind == 2) {
        for (std::uint32_t i = 0; i < count; ++i) {
            g_portWrites.push_back({offset + 4 * i, data[i]});
        }
    }
    return g_deviceHost->writePCIeConfigDwords(context, kind, offset, data, count);
}

class GlentSmuBoard : public GlentBoardBackEnd, public testing::Test {
protected:
    void SetUp() override { StartSmu(GlentPowerBoard()); }
    void TearDown() override
    {
        if (hwMgr != nullptr) {
            EXPECT_EQ(WM_UnInitialize(instance), 1u);
        }
    }
    // The board and the back end started; Messages counts from here.
    void StartSmu(const GlentBoard& board)
    {
        Start(board);
        m_sent = Smu().Log().size();
    }
    static sim::Mailbox& Smu()
    {
        return GlentBoard::Registers().Blocks<sim::GlentSmuBlocks>().Smu();
    }
    static sim::IndexedStore& SmuRegisters()
    {
        return GlentBoard::Registers().Blocks<sim::GlentDeviceBlocks>().Rcu();
    }
    // The messages the SMU took since start-up, in order.
    Values Messages() const
    {
        Values ids;
        for (std::size_t i = m_sent; i < Smu().Log().size(); ++i) {
            ids.push_back(Smu().Log()[i].message);
        }
        return ids;
    }
    // From here on the writes of kind 2 also go to g_portWrites.
    void RecordPort()
    {
        g_portWrites.clear();
        g_deviceHost = KIVO_GetHost();
        m_host = *g_deviceHost;
        m_host.writePCIeConfigDwords = RecordPortWrites;
        KIVO_SetHost(&m_host);
    }

private:
    std::size_t m_sent = 0;
    KIVO_HostFunctions m_host{};
};

}  // namespace pravik::test

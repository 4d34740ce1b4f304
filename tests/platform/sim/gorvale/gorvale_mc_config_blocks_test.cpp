// The Gorvale memory controller's status blocks: the busy bits of 0x394 by the board's number of
// reads, and each MCD's training-done bits of 0xA3A after a training start.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gorvale/gorvale_mc_config_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"
#include "tests/platform/sim/sim_model_bar.h"

namespace {

using pravik::sim::GorvaleMcConfigBlocks;
using pravik::sim::GorvaleRegisterBlock;

constexpr std::uint32_t kMcStatus = 0x394;
constexpr std::uint32_t kTrainingRequest = 0xA32;
constexpr std::uint32_t kTrainingStatus = 0xA3A;
constexpr std::uint32_t kGorvaleMcConfigBlocksMcdSelect = 0x828;

struct GorvaleMcConfigBar : pravik::test::SimModelBar<GorvaleRegisterBlock> {
    explicit GorvaleMcConfigBar(const nlohmann::json& params = nlohmann::json::object())
        : SimModelBar("gorvale_registers", params)
    {
    }
};

struct BusyCase {
    nlohmann::json params;
    std::uint32_t busyReads;
};

class GorvaleMcStatus : public testing::TestWithParam<BusyCase> {};

// Busy for the board's reads after every write of 0x394, idle from then on; its other bits keep.
TEST_P(GorvaleMcStatus, BusyBitsSettleAfterTheBoardsReads)
{
    GorvaleMcConfigBar bar(GetParam().params);
    bar.Write(kMcStatus, 0x5);
    for (std::uint32_t read = 0; read < GetParam().busyReads; ++read) {
        EXPECT_NE(bar.Read(kMcStatus) & 0x3F00, 0u) << "read " << read;
    }
    EXPECT_EQ(bar.Read(kMcStatus), 0x5u);
}

INSTANTIATE_TEST_SUITE_P(Boards, GorvaleMcStatus,
                         testing::Values(BusyCase{nlohmann::json::object(), 2},
                                         BusyCase{{{"mc_busy_reads", 5}}, 5}));

TEST(GorvaleMcConfigBlocks, TrainingDoneShowsPerMcd)
{
    GorvaleMcConfigBar bar;
    auto& blocks = bar.model.Blocks<GorvaleMcConfigBlocks>();
    blocks.TrainingDone().Copy(4).SetFault(pravik::sim::Handshake::Fault::kNever);
    bar.Write(kTrainingRequest, 1);
    for (std::uint32_t mcd = 0; mcd < bar.model.McdCount(); ++mcd) {
        bar.Write(kGorvaleMcConfigBlocksMcdSelect, (mcd << 8) | (1u << mcd));
        bar.Read(kTrainingStatus);
        EXPECT_EQ(bar.Read(kTrainingStatus) >> 30, mcd == 4 ? 0u : 3u) << "MCD " << mcd;
    }
}

}  // namespace

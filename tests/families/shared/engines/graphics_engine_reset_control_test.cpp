// The graphics engine's soft-reset control over a small layout on a simulated GPU: a mask
// spread onto the branches' bits, pulsed with a read-back between set and release; branch and
// status names with their ends; status items as fields of their registers, every register read
// on each call; other reset types and indices refused without a write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/families/shared/engines/graphics_engine_reset_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kEngine = CGraphicsEngineResetControl::kGraphicsEngine;
constexpr std::uint32_t kSoftReset = 8200;
constexpr std::uint32_t kStatusRegisters[] = {8196, 8197};
const std::string kSoftResetReads = " READ direct offset=0x8020 ";
const std::string kSecondStatusReads = " READ direct offset=0x8014 ";

constexpr GraphicsEngineResetLayout::Branch kBranches[] = {{"A", 0}, {"B", 3}, {"C", 7}};
constexpr GraphicsEngineResetLayout::Status kStatuses[] = {
    {"FIFO", 0, 0, 4}, {nullptr, 0, 0, 1}, {"TOP", 1, 31, 1}, {"MIDDLE_BYTE", 1, 8, 8}};
constexpr GraphicsEngineResetLayout kResetLayout = {kSoftReset, kBranches, kStatusRegisters,
                                                    kStatuses};

CGraphicsDevice& StartResetDevice()
{
    TamselBoard board;
    board.registers = {{"8196", "0x8000000A"}, {"8197", "0x80001200"}};
    EXPECT_NE(board.Start(), 0u);
    return TamselBoard::Device();
}

struct PulseCase {
    const char* name;
    std::uint32_t mask;
    std::uint32_t pulse;
};

void PrintTo(const PulseCase& test, std::ostream* out)
{
    *out << test.name;
}

class GraphicsEngineResetPulse : public testing::TestWithParam<PulseCase> {};

TEST_P(GraphicsEngineResetPulse, TheMaskPulsesItsBranchesBits)
{
    CGraphicsEngineResetControl reset(&StartResetDevice(), kResetLayout);
    const std::size_t reads = TraceLines(kSoftResetReads).size();
    EXPECT_TRUE(reset.ResetDevice(kEngine, GetParam().mask));
    EXPECT_EQ(RegisterWrites(kSoftReset), (std::vector<std::uint32_t>{GetParam().pulse, 0}));
    EXPECT_EQ(TraceLines(kSoftResetReads).size(), reads + 1) << "read back between the writes";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, GraphicsEngineResetPulse,
    testing::Values(PulseCase{"EveryBranch", 0x7, 0x89}, PulseCase{"AllOnes", 0xFFFFFFFF, 0x89},
                    PulseCase{"OneBranch", 0x2, 0x8}, PulseCase{"PastTheBranchesIgnored", 0x9, 0x1},
                    PulseCase{"NoBranch", 0x8, 0}),
    [](const testing::TestParamInfo<PulseCase>& param) { return std::string(param.param.name); });

TEST(GraphicsEngineReset, AnotherResetTypeIsRefusedWithoutAnAccess)
{
    CGraphicsEngineResetControl reset(&StartResetDevice(), kResetLayout);
    const std::size_t reads = TraceLines(kSecondStatusReads).size();
    EXPECT_FALSE(reset.IsResetTypeSupported(2));
    EXPECT_FALSE(reset.ResetDevice(2, 0x7));
    EXPECT_EQ(reset.GetControlBranchCount(2), 0u);
    EXPECT_EQ(reset.GetStatusCount(2), 0u);
    char name[16] = "unchanged";
    EXPECT_FALSE(reset.GetControlBranchName(2, 0, name));
    EXPECT_FALSE(reset.GetStatusName(2, 0, name));
    std::uint32_t value = 7;
    EXPECT_FALSE(reset.GetStatus(2, 0, &value));
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(RegisterWrites(kSoftReset).empty());
    EXPECT_EQ(TraceLines(kSecondStatusReads).size(), reads);
}

TEST(GraphicsEngineReset, BranchAndStatusNamesEndAtTheLayouts)
{
    CGraphicsEngineResetControl reset(&StartResetDevice(), kResetLayout);
    EXPECT_TRUE(reset.IsResetTypeSupported(kEngine));
    EXPECT_EQ(reset.GetControlBranchCount(kEngine), 3u);
    EXPECT_EQ(reset.GetStatusCount(kEngine), 4u);
    char name[16];
    EXPECT_TRUE(reset.GetControlBranchName(kEngine, 2, name));
    EXPECT_STREQ(name, "C");
    EXPECT_TRUE(reset.GetStatusName(kEngine, 3, name));
    EXPECT_STREQ(name, "MIDDLE_BYTE");
    std::memcpy(name, "unchanged", 10);
    EXPECT_FALSE(reset.GetControlBranchName(kEngine, 3, name));
    EXPECT_FALSE(reset.GetStatusName(kEngine, 1, name)) << "an index without a status";
    EXPECT_FALSE(reset.GetStatusName(kEngine, 4, name));
    EXPECT_STREQ(name, "unchanged");
}

TEST(GraphicsEngineReset, StatusItemsAreFieldsOfTheirRegistersReadOnEveryCall)
{
    CGraphicsEngineResetControl reset(&StartResetDevice(), kResetLayout);
    const std::size_t reads = TraceLines(kSecondStatusReads).size();
    struct Item {
        std::uint32_t index;
        std::uint32_t value;
    };
    for (const Item item : {Item{0, 0xA}, Item{2, 1}, Item{3, 0x12}}) {
        std::uint32_t value = 7;
        EXPECT_TRUE(reset.GetStatus(kEngine, item.index, &value)) << item.index;
        EXPECT_EQ(value, item.value) << item.index;
    }
    // An index without a status, or past the items, reads the registers but gives no value.
    for (const std::uint32_t index : {1u, 4u}) {
        std::uint32_t value = 7;
        EXPECT_FALSE(reset.GetStatus(kEngine, index, &value)) << index;
        EXPECT_EQ(value, 7u) << index;
    }
    EXPECT_EQ(TraceLines(kSecondStatusReads).size(), reads + 5);
}

}  // namespace
}  // namespace pravik::test

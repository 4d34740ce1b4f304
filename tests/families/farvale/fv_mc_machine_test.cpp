// The family's machine file on the memory-controller exports: a GDDR5 Quist board and a GDDR3
// Nambre board, each answering with its own register table and channel map.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_lifecycle.h"
#include "pravik/frame/pravik_mc.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

struct MachineBoard {
    std::uint32_t index;
    std::uint32_t typeCode;
    std::uint32_t tableRows;
};

class FvMcMachine : public testing::TestWithParam<MachineBoard> {};

TEST_P(FvMcMachine, EachBoardAnswersWithItsMemorysTable)
{
    std::ifstream file(SourceDir().string() + "/machines/farvale.json");
    ASSERT_TRUE(file.good());
    InstallTestMachine(nlohmann::json::parse(file));
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(GetParam().index, &handle), 0u);
    std::uint32_t type = 0;
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 21, &type), 0u);
    EXPECT_EQ(type, GetParam().typeCode);
    std::vector<std::uint32_t> offsets(256);
    std::vector<std::uint32_t> selects(256);
    std::uint32_t count = 256;
    EXPECT_EQ(PRAVIK_MC_GetRegList(handle, offsets.data(), selects.data(), 1, &count), 0u);
    EXPECT_EQ(count, GetParam().tableRows);
    char channels[PRAVIK_MC_TEXT_SIZE] = {};
    EXPECT_EQ(PRAVIK_MC_GetChannel(handle, channels), 0u);
    EXPECT_STREQ(channels, "A0A1B0B1");
    std::uint32_t size = 0;
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 2, &size), 0u);
    EXPECT_EQ(size, 16u) << "the geometry's claim (four channels), all answering";
}

INSTANTIATE_TEST_SUITE_P(Boards, FvMcMachine,
                         testing::Values(MachineBoard{0, 5, 183}, MachineBoard{1, 0x31, 128}));

}  // namespace
}  // namespace pravik::test

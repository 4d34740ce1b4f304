// The boards of the shipped Gorvale machine file as the EDC exports see them: each takes its
// memory type from MC_SEQ_MISC0 and builds an EDC control only for GDDR5.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "pravik/frame/pravik.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

// The Borrak, Ziben and Lumet boards are GDDR5, the Quarn board GDDR3 (no EDC control).
TEST(GVEDCMachine, TheBoardsOfTheMachineFile)
{
    const std::string file = (SourceDir() / "machines" / "gorvale.json").string();
    setenv("PRAVIK_MACHINE", file.c_str(), 1);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK) << errorText;
    std::map<std::uint16_t, DeviceHandle> devices;
    DeviceHandle handle = 0;
    for (std::uint32_t index = 0; PRAVIK_GetDevice(index, &handle) == PRAVIK_RESULT_OK; ++index) {
        std::uint16_t id = 0;
        ASSERT_EQ(PRAVIK_GetDeviceID(handle, &id), PRAVIK_RESULT_OK);
        devices[id] = handle;
    }
    const struct {
        std::uint16_t id;
        ExportResult result;
        std::uint32_t tiles;
    } boards[] = {{kBorrakId, PRAVIK_RESULT_OK, 6},
                  {kZibenId, PRAVIK_RESULT_OK, 6},
                  {kLumetId, PRAVIK_RESULT_OK, 4},
                  {kQuarnId, PRAVIK_RESULT_NOT_SUPPORTED, 0}};
    for (const auto& board : boards) {
        ASSERT_EQ(devices.count(board.id), 1u) << std::hex << board.id;
        std::uint32_t tiles = 0;
        EXPECT_EQ(PRAVIK_EDC_GetMCTiles(devices[board.id], &tiles), board.result)
            << std::hex << board.id;
        EXPECT_EQ(tiles, board.tiles) << std::hex << board.id;
    }
    PRAVIK_DeInitialize();
}

}  // namespace
}  // namespace pravik::test

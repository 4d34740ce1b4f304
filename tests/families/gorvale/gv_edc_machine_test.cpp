// The Lumet and Quarn boards of the shipped Gorvale machine file as the EDC exports see them.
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

// The Lumet board is GDDR5 with four tiles, the Quarn board GDDR3 (no EDC control).
TEST(GVEDCMachine, TheLumetAndQuarnBoardsOfTheMachineFile)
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
    ASSERT_EQ(devices.count(kLumetId), 1u);
    ASSERT_EQ(devices.count(kQuarnId), 1u);
    std::uint32_t tiles = 0;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(devices[kLumetId], &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, 4u);
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(devices[kQuarnId], &tiles), PRAVIK_RESULT_NOT_SUPPORTED);
    PRAVIK_DeInitialize();
}

}  // namespace
}  // namespace pravik::test

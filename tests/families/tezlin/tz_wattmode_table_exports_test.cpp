// The power-state table exports on a simulated Tezlin APU whose video BIOS image holds the table:
// the mode count, the VDDC list, the override file written, applied and refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pravik/frame/pravik_wattmode.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/families/tezlin/tezlin_table.h"

namespace pravik::test {
namespace {

std::string OverrideFile()
{
    std::ifstream in("wmtable.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream("wmtable.txt", std::ios::binary | std::ios::trunc) << text;
}

TEST(TZWattmodeTableExports, DumpOverrideAndRefusalOnTheBoard)
{
    TezlinBoard board = TezlinApuBoard();
    (*board.image)["dataTables"] = {{"15", TezlinTableBytes()}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t modes = 0;
    EXPECT_EQ(PRAVIK_WM_GetNumWMModes(handle, &modes), PRAVIK_RESULT_OK);
    EXPECT_EQ(modes, 4u);
    EXPECT_EQ(TezlinBoard::Device().GetVDDCList(), (std::vector<std::uint32_t>{36, 32, 28}));

    ASSERT_EQ(PRAVIK_WM_DumpWMTableForOverride(handle), PRAVIK_RESULT_OK);
    std::string text = OverrideFile();
    EXPECT_EQ(text.rfind("[mode 0]\nClock Info Index [0] = 0\n\n", 0), 0u);
    Replace(text, "Engine Clock = 50000", "Engine Clock = 55000");
    EXPECT_EQ(PRAVIK_WM_OverrideWMTable(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinBoard::Device().GetWattmodeTable()->GetEngineClock(1, 2), 55000u);

    Replace(text, "Clock Info Index [2] = 3", "Clock Info Index [2] = 9");
    EXPECT_NE(PRAVIK_WM_OverrideWMTable(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_DumpWMTableForOverride(handle), PRAVIK_RESULT_OK);
    EXPECT_NE(OverrideFile().find("[mode 1]\nClock Info Index [0] = 1\nClock Info Index [1] = 2\n"
                                  "Clock Info Index [2] = 3\n"),
              std::string::npos);
    EXPECT_NE(OverrideFile().find("Engine Clock = 55000"), std::string::npos);
}

}  // namespace
}  // namespace pravik::test

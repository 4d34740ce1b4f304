// The mode texts and the VDDC list of the Gorvale table through the WM exports, on a Borrak
// and a Ziben.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "tests/families/gorvale/gv_table_board.h"

namespace pravik::test {
namespace {

struct Chip {
    const char* name;
    GorvaleBoard (*board)();
};

class GVWattmodeExports : public testing::TestWithParam<Chip> {
protected:
    void SetUp() override
    {
        m_handle = BoardWithTable(sim::WattmodeTableBytes(GorvaleUlvTable()),
                                  nlohmann::json::object(), GetParam().board())
                       .Start();
        ASSERT_NE(m_handle, 0u);
        m_table = GorvaleBoard::Device().GetWattmodeTable();
        ASSERT_NE(m_table, nullptr);
    }

    DeviceHandle m_handle = 0;
    CWattmodeTable* m_table = nullptr;
};

// Each of the four forms is the table's text; a short buffer takes what fits and nothing past.
TEST_P(GVWattmodeExports, TheModeTextsOfTheTable)
{
    for (std::uint16_t kind = 0; kind < 4; ++kind) {
        std::string expected(4096, '\0');
        ASSERT_TRUE(m_table->QueryWMMode(expected.data(), 4096, 1, kind));
        expected.resize(expected.find('\0'));
        ASSERT_FALSE(expected.empty());
        std::string text(4096, '\0');
        ASSERT_EQ(PRAVIK_WM_QueryWattmodeMode(m_handle, text.data(), 4096, 1, kind),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(text.c_str(), expected) << kind;

        std::string shortText(12, '#');
        ASSERT_EQ(PRAVIK_WM_QueryWattmodeMode(m_handle, shortText.data(), 8, 1, kind),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(shortText.substr(0, 7), expected.substr(0, 7)) << kind;
        EXPECT_EQ(shortText[7], '\0');
        EXPECT_EQ(shortText.substr(8), "####");
    }
    char untouched = '#';
    EXPECT_NE(PRAVIK_WM_QueryWattmodeMode(m_handle, &untouched, 0, 1, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(untouched, '#');
    char text[64];
    EXPECT_NE(PRAVIK_WM_QueryWattmodeMode(m_handle, text, sizeof text, 1, 4), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_WM_QueryWattmodeMode(m_handle, text, sizeof text, 3, 0), PRAVIK_RESULT_OK);
}

// The non-boot VDDCs, each once; an index past the list fails and leaves the value.
TEST_P(GVWattmodeExports, TheVDDCListEntryByEntry)
{
    std::uint32_t size = 0;
    ASSERT_EQ(PRAVIK_WM_GetVDDCListSize(m_handle, &size), PRAVIK_RESULT_OK);
    ASSERT_EQ(size, 2u);
    std::vector<std::uint32_t> list;
    for (std::uint32_t index = 0; index < size; ++index) {
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_WM_GetVDDCListEntry(m_handle, index, &value), PRAVIK_RESULT_OK);
        list.push_back(value);
    }
    EXPECT_EQ(list, (std::vector<std::uint32_t>{1100, 1000}));
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_WM_GetVDDCListEntry(m_handle, size, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
}

INSTANTIATE_TEST_SUITE_P(Chips, GVWattmodeExports,
                         testing::Values(Chip{"Borrak", BorrakBoard}, Chip{"Ziben", ZibenBoard}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test

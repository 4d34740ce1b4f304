// The Tamsel hardware-id control on a simulated Tamsel GPU's shader engines: active quad pipes,
// SIMDs and stream processors from the disable masks of each engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/hwid_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kEngineSelect = 8203;
constexpr std::uint32_t kMaskA = 8788 * 4;
constexpr std::uint32_t kMaskB = 8789 * 4;

CHWIDControl& Hwid()
{
    return *TamselBoard::Device().GetHWIDControl();
}

// Disable masks of one shader engine: 8788 and 8789, OR-ed by the control.
struct EngineMasks {
    std::uint32_t a;
    std::uint32_t b;
};

struct ArrayCase {
    const char* name;
    std::uint16_t deviceId;
    std::vector<EngineMasks> engines;
    const char* shaderText;
    const char* simdText;
    std::uint32_t streamProcessors;
};

void PrintTo(const ArrayCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselHwidCounts : public testing::TestWithParam<ArrayCase> {};

TEST_P(TamselHwidCounts, EachEngineCountsItsClearBits)
{
    const ArrayCase& test = GetParam();
    ASSERT_NE(TamselBoard(test.deviceId).Start(), 0u);
    for (std::uint32_t engine = 0; engine < test.engines.size(); ++engine) {
        TamselBoard::Registers().ShaderEngines().Poke(engine, kMaskA, test.engines[engine].a);
        TamselBoard::Registers().ShaderEngines().Poke(engine, kMaskB, test.engines[engine].b);
    }
    char text[64] = {};
    EXPECT_TRUE(Hwid().GetShaderConfig(text, sizeof text));
    EXPECT_STREQ(text, test.shaderText);
    EXPECT_TRUE(Hwid().GetSIMDConfig(text, sizeof text));
    EXPECT_STREQ(text, test.simdText);
    std::uint32_t count = 0;
    EXPECT_TRUE(Hwid().GetStreamProcessorCount(&count));
    EXPECT_EQ(count, test.streamProcessors);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, TamselHwidCounts,
    testing::Values(ArrayCase{"OrlinTwoEngines",
                              kOrlinId,
                              {{0, 0}, {0, 0}},
                              "16 Active Shader Quad Pipes",
                              "32 Active SIMDs",
                              2560},
                    // Engine 1's masks count on Orlin; 8788 and 8789 disable together.
                    ArrayCase{"OrlinWithDisabledUnits",
                              kOrlinId,
                              {{0x00030100, 0x00040000}, {0x00008000, 0x80000000}},
                              "14 Active Shader Quad Pipes",
                              "28 Active SIMDs",
                              2240},
                    // Pashel has one engine: a second engine's masks do not count.
                    ArrayCase{"PashelOneEngine",
                              kPashelId,
                              {{0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}},
                              "8 Active Shader Quad Pipes",
                              "16 Active SIMDs",
                              1280},
                    ArrayCase{"PashelTenSimds",
                              kPashelId,
                              {{0x00070000, 0x00380000}},
                              "8 Active Shader Quad Pipes",
                              "10 Active SIMDs",
                              800}),
    [](const testing::TestParamInfo<ArrayCase>& param) { return std::string(param.param.name); });

TEST(TamselHwid, TheEngineSelectIsRestoredAfterEachCount)
{
    TamselBoard board;
    board.registers = {{"8203", "0xFFFFFFFF"}};
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t simds = 0;
    EXPECT_TRUE(Hwid().GetSIMDCount(&simds));
    // Engine index in bits 23:16, bit 30 set, bits 29:24 and 15:8 kept, the rest 0.
    EXPECT_EQ(RegisterWrites(kEngineSelect),
              (std::vector<std::uint32_t>{0x7F00FF00, 0x7F01FF00, 0xFFFFFFFF}));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kEngineSelect), 0xFFFFFFFFu);
}

// A text that does not fit with its terminator is not written, and the call says so.
TEST(TamselHwid, ATextThatDoesNotFitIsRefused)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    const std::string shader = "16 Active Shader Quad Pipes";
    const std::string simds = "32 Active SIMDs";
    char text[64];
    std::memset(text, 'x', sizeof text);
    EXPECT_FALSE(Hwid().GetShaderConfig(text, static_cast<std::uint32_t>(shader.size())));
    EXPECT_FALSE(Hwid().GetSIMDConfig(text, static_cast<std::uint32_t>(simds.size())));
    EXPECT_EQ(text[0], 'x');
    EXPECT_TRUE(Hwid().GetSIMDConfig(text, static_cast<std::uint32_t>(simds.size() + 1)));
    EXPECT_EQ(std::string(text), simds);
}

}  // namespace
}  // namespace pravik::test

// The Varrow memory-controller control's channel map, write delays, GECC switch and frame-buffer
// save through the PRAVIK_MC_ exports and the class on simulated boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/varrow/vr_mc_control_board.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kChmap = 0x801;
constexpr std::uint32_t kChremap = 0x802;
constexpr std::uint32_t kBankmap = 0x9D7;
constexpr std::uint32_t kFrameBufferLocation = 0x809;
constexpr std::uint32_t kGecc = 0x9C9;
// 8 channels of 256 MB: 2 GB.
constexpr std::uint32_t kRamcfg2Gb = 0x5A;
constexpr const char* kFormatLine = "Not compatible channel format";

class VrMcChannels : public VrMcTest {
protected:
    void StartBoard(const nlohmann::json& registers = nlohmann::json::object())
    {
        nlohmann::json all = {{"0x9D8", kRamcfg2Gb}, {"0x150A", 2048}};
        all.update(registers);
        Start(VrMcBoard(kVrGddr5Misc0, all));
    }
    static sim::FrameBufferWindow& Video() { return VarrowBoard::Registers().VideoMemory(); }
    static std::uint32_t Word(std::uint32_t index) { return VrMc().IoDebugRead(index); }
    // A pattern over the first 16 KB and the dword after it.
    static void FillStart()
    {
        for (std::uint32_t a = 0; a <= 0x4000; a += 4) {
            Video().Poke(a, a * 0x10001 + 0x80000000);
        }
    }
    static bool StartHoldsFill()
    {
        for (std::uint32_t a = 0; a < 0x4000; a += 4) {
            if (Video().Peek(a) != a * 0x10001 + 0x80000000) {
                return false;
            }
        }
        return true;
    }
};

struct MapCase {
    const char* text;
    std::uint32_t bankmap;
    std::uint32_t chmap;
    std::uint32_t chremap;
};

TEST_F(VrMcChannels, SetChannelWritesTheMapsOfTheOrderCompletedToEightEntries)
{
    const MapCase cases[] = {{"A0B0", 0x54321, 0x1FE0, 0xFAC650},
                             {"b1", 0x43210, 0x0FED, 0xFAC443},
                             {"D0C0B0A0", 0x65432, 0x2F10, 0xF590A6}};
    StartBoard();
    for (const MapCase& c : cases) {
        FillStart();
        std::string out =
            CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_SetChannel(handle, c.text), 0u); });
        EXPECT_TRUE(out.empty()) << c.text;
        EXPECT_EQ(Reg(kBankmap), c.bankmap) << c.text;
        EXPECT_EQ(Reg(kChmap), c.chmap) << c.text;
        EXPECT_EQ(Reg(kChremap), c.chremap) << c.text;
        EXPECT_TRUE(StartHoldsFill()) << c.text;
        // 32-bit channels and the size of the new geometry.
        EXPECT_EQ(Reg(kVrRamcfg) & 0x100, 0u) << c.text;
    }
    EXPECT_EQ(Reg(kVrMemorySize), 4u << 8);
}

TEST_F(VrMcChannels, SetChannelRefusesBadTextsAndNamesOnlyABadFormat)
{
    struct RefusedText {
        const char* text;
        bool message;
    };
    const RefusedText cases[] = {{"", false}, {"A0A0", false}, {"E0", false}, {"A0B", false},
                                 {"3", true}, {"A2", true},    {"AX", true}};
    StartBoard();
    const std::size_t mark = Mark();
    for (const RefusedText& c : cases) {
        const std::string out =
            CapturedStdout([&] { EXPECT_NE(PRAVIK_MC_SetChannel(handle, c.text), 0u); });
        EXPECT_EQ(out.find(kFormatLine) != std::string::npos, c.message) << c.text;
    }
    EXPECT_TRUE(RegisterWrites(kChremap, mark).empty());
    EXPECT_TRUE(RegisterWrites(kChmap, mark).empty());
}

TEST_F(VrMcChannels, ACountTextSetsTheChannelCodeKeepingTheFrameBufferStart)
{
    StartBoard();
    FillStart();
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "4"), 0u);
    EXPECT_EQ(Reg(kChmap) >> 12 & 0xF, 2u);
    EXPECT_TRUE(StartHoldsFill());
    EXPECT_EQ(Reg(kVrMcdSelect), 0x3Fu);
}

TEST_F(VrMcChannels, SetWdlyChecksFirstAndAlwaysRunsTheWholeSyncAndPulse)
{
    StartBoard({{"0xA95", 0xFFFFFFFF}, {"0x970", 0}, {"0xA9A", 0xABCDEFFF}});
    std::uint32_t bad = 16;
    std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SetWdly(handle, &bad, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0u);
    EXPECT_NE(
        PRAVIK_MC_SetWdly(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        0u);
    EXPECT_TRUE(RegisterWrites(0x970, mark).empty());

    std::uint32_t low = 7;
    mark = Mark();
    const std::string out = CapturedStdout([&] {
        EXPECT_EQ(
            PRAVIK_MC_SetWdly(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &low),
            0u);
    });
    EXPECT_NE(out.find("MCLK and YCLK Synchronized !"), std::string::npos);
    EXPECT_EQ(Reg(kVrSeqMisc5), 0xFFFF7FFFu);
    EXPECT_EQ(RegisterWrites(0x970, mark), (std::vector<std::uint32_t>{3, 0}));
    EXPECT_EQ(RegisterWrites(0xA9A, mark), (std::vector<std::uint32_t>{0xABCDEF04, 0xABCDEF0A}));
    for (const std::uint32_t reg : kVrDisplayPulse) {
        EXPECT_EQ(RegisterWrites(reg, mark), (std::vector<std::uint32_t>{1, 0})) << reg;
    }
    EXPECT_FALSE(RegisterWrites(0xA57, mark).empty());
}

TEST_F(VrMcChannels, SetWdlyWritesGrayCodesOnGrayCodedPadsAndHandsThemBack)
{
    StartBoard({{"0xA73", 0x10000}});
    std::uint32_t clock = 2;
    std::uint32_t address = 4;
    std::uint32_t command = 3;
    std::uint32_t data = 5;
    std::uint32_t dbi = 6;
    std::uint32_t high = 5;
    CapturedStdout([&] {
        EXPECT_EQ(
            PRAVIK_MC_SetWdly(handle, &clock, &address, &command, &data, &dbi, &high, nullptr), 0u);
    });
    EXPECT_EQ(data, 7u);
    EXPECT_EQ(clock, 3u);
    EXPECT_EQ(command, 2u);
    EXPECT_EQ(address, 6u);
    EXPECT_EQ(dbi, 5u);
    // The MISC5 fields are not coded.
    EXPECT_EQ(high, 5u);
    for (const std::uint32_t word : {0x120u, 0x137u, 0x12Au, 0x13Au}) {
        EXPECT_EQ(Word(word), 0x07070707u) << word;
    }
    EXPECT_EQ(Word(0x12B), 0x02020003u);
    EXPECT_EQ(Word(0x13F), 0x02020202u);
    EXPECT_EQ(Word(0x13D), 0x06060606u);
    EXPECT_EQ(Word(0x12E) & 0xFFFFFF, 0x060606u);
    EXPECT_EQ(Word(0x139), 0x05050505u);
    EXPECT_EQ(Reg(kVrSeqMisc5) >> 16 & 0xF, 5u);
}

TEST_F(VrMcChannels, GeccShrinksTheSizeAndOffTakesTheGeometrysSizeBack)
{
    StartBoard({{"0x809", 0}, {"0x9C9", 0}, {"0x9D5", 0x20000}});
    FillStart();
    ASSERT_EQ(PRAVIK_MC_SetGECC(handle, 1), 0u);
    EXPECT_EQ(Reg(kVrMemorySize), 1920u);
    EXPECT_EQ(Reg(kFrameBufferLocation), 0x00770000u);
    EXPECT_EQ(Reg(kGecc), 1u);
    EXPECT_EQ(Reg(kVrArbMisc2), 0x1C000u);
    EXPECT_TRUE(StartHoldsFill());
    std::uint32_t state = 0;
    ASSERT_EQ(PRAVIK_MC_GetGECC(handle, &state), 0u);
    EXPECT_EQ(state, 1u);

    const std::size_t mark = Mark();
    ASSERT_EQ(PRAVIK_MC_SetGECC(handle, 1), 0u);
    ASSERT_EQ(PRAVIK_MC_SetGECC(handle, 2), 0u);
    EXPECT_TRUE(RegisterWrites(kVrMemorySize, mark).empty());
    EXPECT_TRUE(RegisterWrites(kGecc, mark).empty());

    ASSERT_EQ(PRAVIK_MC_SetGECC(handle, 0), 0u);
    EXPECT_EQ(Reg(kVrMemorySize), 2048u);
    EXPECT_EQ(Reg(kFrameBufferLocation), 0x007F0000u);
    EXPECT_EQ(Reg(kGecc), 0u);
    EXPECT_EQ(Reg(kVrArbMisc2), 0x1C000u);
}

TEST_F(VrMcChannels, GeccOnRoundsTheSizeDownAndKeepsTheFrameBufferStart)
{
    StartBoard({{"0x150A", 1000}, {"0x809", 0x10}, {"0x9C9", 0}});
    ASSERT_EQ(PRAVIK_MC_SetGECC(handle, 1), 0u);
    EXPECT_EQ(Reg(kVrMemorySize), 937u);
    // ((16 * 16 + 937) MB - 1) >> 24 = 74.
    EXPECT_EQ(Reg(kFrameBufferLocation), 0x004A0010u);
}

TEST_F(VrMcChannels, TheChannelOfAnAddressFollowsTheChannelBits)
{
    // Channel bits 8, 9 and 10; the order 0, 2, 1, 3, 4, 5, 6, 7.
    StartBoard({{"0x801", 0x3210}, {"0x802", 0xFAC650}});
    std::uint32_t code = 99;
    const struct {
        std::uint32_t address;
        std::uint32_t code;
    } cases[] = {{0, 0}, {0x100, 2}, {0x200, 1}, {0x300, 3}, {0x4FF, 4}, {0x700, 7}};
    for (const auto& c : cases) {
        ASSERT_TRUE(VrMc().GetChannelOfAddress(c.address, &code));
        EXPECT_EQ(code, c.code) << c.address;
    }
}

class VrMcFrameBufferSave : public VrMcChannels {
protected:
    void SetUp() override { std::filesystem::current_path(MakeScratchDir()); }
};

TEST_F(VrMcFrameBufferSave, TheSaveAreaKeepsTheFirst16KbAcrossChanges)
{
    StartBoard();
    FillStart();
    ASSERT_TRUE(VrMc().SaveRestoreFramebuffer(0));
    for (std::uint32_t a = 0; a <= 0x4000; a += 4) {
        Video().Poke(a, 0);
    }
    ASSERT_TRUE(VrMc().SaveRestoreFramebuffer(1));
    EXPECT_TRUE(StartHoldsFill());
    EXPECT_EQ(Video().Peek(0x4000), 0u);
}

TEST_F(VrMcFrameBufferSave, TheFileRoundTripsEveryDwordInBareLowercaseHex)
{
    StartBoard();
    FillStart();
    Video().Poke(0, 0x0000ABCD);
    Video().Poke(4, 0);
    ASSERT_TRUE(VrMc().SaveRestoreFramebuffer(2));
    const std::string text = ReadFile("mcl0ad.txt");
    EXPECT_EQ(text.substr(0, 7), "abcd\n0\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4096);
    const std::uint32_t last = Video().Peek(0x3FFC);
    for (std::uint32_t a = 0; a < 0x4000; a += 4) {
        Video().Poke(a, 1);
    }
    ASSERT_TRUE(VrMc().SaveRestoreFramebuffer(3));
    EXPECT_EQ(Video().Peek(0), 0xABCDu);
    EXPECT_EQ(Video().Peek(4), 0u);
    EXPECT_EQ(Video().Peek(0x3FFC), last);
    EXPECT_GE(last, 0x80000000u);
}

TEST_F(VrMcFrameBufferSave, AShortOrMissingFileWritesNothing)
{
    StartBoard();
    FillStart();
    bool loaded = true;
    const std::string out = CapturedStdout([&] { loaded = VrMc().SaveRestoreFramebuffer(3); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(out.find("FB save/restore file could not be opened."), std::string::npos);
    WriteFile("mcl0ad.txt", "1\n2\n3\n");
    EXPECT_FALSE(VrMc().SaveRestoreFramebuffer(3));
    EXPECT_TRUE(StartHoldsFill());
}

TEST_F(VrMcFrameBufferSave, OtherModesPulseTheDisplayControllers)
{
    StartBoard();
    for (const std::int8_t mode : {std::int8_t{4}, std::int8_t{-1}}) {
        const std::size_t mark = Mark();
        EXPECT_TRUE(VrMc().SaveRestoreFramebuffer(mode));
        for (const std::uint32_t reg : kVrDisplayPulse) {
            EXPECT_EQ(RegisterWrites(reg, mark), (std::vector<std::uint32_t>{1, 0})) << reg;
        }
    }
}

}  // namespace
}  // namespace pravik::test

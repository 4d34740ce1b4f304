// Frame-buffer access of the Sorlen-family memory-controller controls on a simulated video
// memory: the memory-size probe against the installed size, the "mcl0ad.txt" save file and
// its checked restore, and the numbered functions built on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "tests/families/sorlen/sorlen_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr char kSaveFile[] = "mcl0ad.txt";

std::vector<std::string> FileLines(const char* path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// ASSERT_TRUE returns from this helper only; the calling test goes on after a failed write.
void Put(const std::string& text)
{
    std::string error;
    ASSERT_TRUE(platform::WriteWholeFile(kSaveFile, text, &error)) << error;
}

std::string SaveFileOf(std::uint32_t first, std::size_t lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        std::ostringstream line;
        line << std::hex << first + i << "\n";
        text += line.str();
    }
    return text;
}

sim::FrameBufferWindow& Memory()
{
    return SorlenBoard::Registers().VideoMemory();
}

// In these cases the probe reports the smallest of the installed size, the size the geometry codes
// give and 2048 MB. 0x59 gives 1 << (1 + 3 + 1 + 2) = 128 MB with one channel, so 256 MB installed
// are probed as 128.
struct ProbeCase {
    std::uint32_t ramConfig;  // the geometry
    std::uint32_t channelMap;
    std::uint32_t installedMb;
    std::uint32_t probedMb;
};

class SorlenMcProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(SorlenMcProbe, FindsTheInstalledSizeAndLeavesMemoryAsItWas)
{
    const ProbeCase& test = GetParam();
    {
        ASSERT_NE(StartSorlenMc({{std::to_string(kRamConfigIndex), test.ramConfig},
                                 {std::to_string(kChannelMapIndex), test.channelMap},
                                 {std::to_string(kMcConfigIndex), 0x3}},
                                kJostraId, {{"vram_mb", test.installedMb}}),
                  0u);
        // Values planted in the probe's test block and 256 bytes below the first megabyte have to
        // survive the probe.
        Memory().Poke(0x10000, 0xCAFE);
        Memory().Poke((1u << 20) - 256, 0xBEEF);
        EXPECT_EQ(SorlenMc().RunMcSequence(), test.probedMb) << test.installedMb;
        EXPECT_EQ(Memory().Peek(0x10000), 0xCAFEu);
        EXPECT_EQ(Memory().Peek((1u << 20) - 256), 0xBEEFu);
        // A 1 MB memory does not reach this address, so the look is skipped there.
        if (test.installedMb >= 2) {
            EXPECT_EQ(Memory().Peek((2u << 20) - 256), 0u);
        }
        EXPECT_EQ(McRegister(kMcConfigIndex), 0x3u) << "the channel selection given back";
    }
}

// Geometries of 256 MB (bank code 1, row 3, column 1, two 32-bit channels), of 128 MB (one
// channel) and of more than the window reaches (probed up to 2048 MB); memories at, below
// and far below them.
INSTANTIATE_TEST_SUITE_P(Sizes, SorlenMcProbe,
                         testing::Values(ProbeCase{0x59, 0x1000, 256, 256},
                                         ProbeCase{0x59, 0x1000, 64, 64},
                                         ProbeCase{0x59, 0x1000, 1, 1},
                                         ProbeCase{0x1DD, 0x3000, 512, 512},
                                         ProbeCase{0x59, 0x0000, 256, 128}));

TEST(SorlenMcFrameBuffer, AProbeWhoseTestBlockDoesNotHoldWritesNoMegabyteMarkers)
{
    ASSERT_NE(StartSorlenMc({{std::to_string(kRamConfigIndex), 0x59}}), 0u);
    // One stuck dword in the test block, which lies below 0x20000, makes the probe give up with
    // size 0 before it touches higher addresses.
    Memory().Stick(0x18000, 0xDEAD);
    EXPECT_EQ(SorlenMc().RunMcSequence(), 0u);
    // Register 0 takes the window address with bit 31 as the memory flag, so masking that bit off
    // leaves the address itself.
    for (const std::uint32_t index : RegisterWrites(0)) {
        ASSERT_LT(index & 0x7FFFFFFF, 0x20000u) << "an address beyond the test block";
    }
}

TEST(SorlenMcFrameBuffer, WindowAccessSetsTheMemoryBitOfTheIndex)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    SorlenMc().WriteIndirectReg(0x123450, 7, 0xABCD);
    EXPECT_EQ(Memory().Peek(0x123450), 0xABCDu) << "the high word is not used";
    EXPECT_EQ(SorlenMc().ReadIndirectReg(0x123450, 0), 0xABCDu);
    EXPECT_EQ(RegisterWrites(0).back(), 0x80123450u);
}

TEST(SorlenMcFrameBuffer, SaveAndRestoreTheFirst16KbThroughTheFile)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    // 16 KB are 4096 dwords: 0x3FFC is the last one saved and 0x4000 the first one outside.
    Memory().Poke(0, 0x0000ABCD);
    Memory().Poke(0x3FFC, 0xFFFFFFFF);
    Memory().Poke(0x4000, 0x77);
    ASSERT_TRUE(SorlenMc().MiscFunctions(1, nullptr, nullptr));
    const std::vector<std::string> lines = FileLines(kSaveFile);
    ASSERT_EQ(lines.size(), 4096u);
    // The file has one dword per line in lower-case hex without leading zeros.
    EXPECT_EQ(lines[0], "abcd");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[4095], "ffffffff");
    // Changed after the save, so the old values can only come back from the file.
    Memory().Poke(0, 1);
    Memory().Poke(0x3FFC, 2);
    ASSERT_TRUE(SorlenMc().MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(Memory().Peek(0), 0xABCDu);
    EXPECT_EQ(Memory().Peek(0x3FFC), 0xFFFFFFFFu);
    EXPECT_EQ(Memory().Peek(0x4000), 0x77u);
}

struct BadFileCase {
    std::string text;
    const char* logLine;
};

TEST(SorlenMcFrameBuffer, ARestoreRefusesAMalformedFileWithItsLineAndWritesNothing)
{
    const std::string good = SaveFileOf(0x100, 4096);
    std::string longLine = good;
    longLine.replace(longLine.find("\n105\n") + 1, 3, "123456789");
    const BadFileCase cases[] = {
        {SaveFileOf(0x100, 4095), "mcl0ad.txt line 4096 holds no dword, nothing restored"},
        {good + "1\n", "mcl0ad.txt line 4097 is one too many, nothing restored"},
        {"zz\n" + good.substr(good.find('\n') + 1), "mcl0ad.txt line 1 holds no dword"},
        {longLine, "mcl0ad.txt line 6 holds no dword"},
        {good + std::string(40960, '0'), "larger than 40960 bytes"},
    };
    ASSERT_NE(StartSorlenMc(), 0u);
    Memory().Poke(0, 0x5A5A);
    for (const BadFileCase& test : cases) {
        Put(test.text);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(SorlenMc().MiscFunctions(2, nullptr, nullptr)) << test.logLine;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Memory().Peek(0), 0x5A5Au) << test.logLine;
        EXPECT_EQ(LogLines(test.logLine).size(), 1u) << test.logLine;
    }
    Put(SaveFileOf(0x100, 4096));
    ASSERT_TRUE(SorlenMc().MiscFunctions(2, nullptr, nullptr));
    // 0x100 + 4095 = 0x10FF, the last line, lands in the last dword of the 16 KB.
    EXPECT_EQ(Memory().Peek(0x3FFC), 0x10FFu);
}

TEST(SorlenMcFrameBuffer, ARestoreNeitherFollowsALinkNorStartsWithoutAFile)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SorlenMc().MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FB save/restore file could not be opened.\n");
    std::string error;
    ASSERT_TRUE(platform::WriteWholeFile("elsewhere.txt", SaveFileOf(1, 4096), &error));
    // The link leads to a well-formed file, so the refusal is due to the link alone; a restore
    // through it would put 1 at address 0.
    std::filesystem::create_symlink("elsewhere.txt", kSaveFile);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SorlenMc().MiscFunctions(2, nullptr, nullptr));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Memory().Peek(0), 0u);
    EXPECT_EQ(LogLines("mcl0ad.txt: is a link").size(), 1u);
}

TEST(SorlenMcFrameBuffer, ArbiterDebugChangesBetweenASaveAndARestore)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    Memory().Poke(0x100, 0x77);
    // 9 is neither answer, so both checks below prove a store.
    std::uint32_t notAllOnes = 9;
    // Command 5 sets the arbiter debug register to all ones and command 6 reports 0 for that;
    // after command 3 it reports 1. Command 4 ends the sequence with the memory intact.
    ASSERT_TRUE(SorlenMc().MiscFunctions(5, nullptr, nullptr));
    EXPECT_EQ(McRegister(0x9D5), 0xFFFFFFFFu);
    ASSERT_TRUE(SorlenMc().MiscFunctions(6, &notAllOnes, nullptr));
    EXPECT_EQ(notAllOnes, 0u);
    ASSERT_TRUE(SorlenMc().MiscFunctions(3, nullptr, nullptr));
    ASSERT_TRUE(SorlenMc().MiscFunctions(6, &notAllOnes, nullptr));
    EXPECT_EQ(notAllOnes, 1u);
    ASSERT_TRUE(SorlenMc().MiscFunctions(4, nullptr, nullptr));
    EXPECT_EQ(Memory().Peek(0x100), 0x77u);
    // Commands run from 1 to 6, and 6 needs its first pointer.
    for (const std::uint32_t command : {0u, 7u}) {
        EXPECT_FALSE(SorlenMc().MiscFunctions(command, &notAllOnes, nullptr)) << command;
    }
    EXPECT_FALSE(SorlenMc().MiscFunctions(6, nullptr, nullptr));
}

TEST(SorlenMcFrameBuffer, ASaveThatCannotBeWrittenChangesNothing)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    // A directory under the save file's name makes the write fail. Command 5 saves first, so it
    // stops before changing 0x9D5, and commands 1 and 5 log one line each.
    ASSERT_TRUE(std::filesystem::create_directory(kSaveFile));
    EXPECT_FALSE(SorlenMc().MiscFunctions(1, nullptr, nullptr));
    EXPECT_FALSE(SorlenMc().MiscFunctions(5, nullptr, nullptr));
    EXPECT_EQ(RegisterWrites(0x9D5), std::vector<std::uint32_t>{});
    EXPECT_EQ(LogLines("CSorlenMcControl - cannot write mcl0ad.txt").size(), 2u);
}

// The Belgo control accepts command 1 without writing a file, unlike the Jostra control. Its item
// 2 runs the probe, which finds the 32 MB installed although 0x59 describes more.
TEST(BelgoMcFrameBuffer, NoSaveFileAndItem2ProbesTheMemory)
{
    ASSERT_NE(StartSorlenMc({{std::to_string(kRamConfigIndex), 0x59}}, kHemroId, {{"vram_mb", 32}}),
              0u);
    EXPECT_TRUE(SorlenMc().MiscFunctions(1, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(kSaveFile));
    std::uint32_t size = 0;
    ASSERT_TRUE(SorlenMc().GetConfig(2, &size));
    EXPECT_EQ(size, 32u);
}

}  // namespace
}  // namespace pravik::test

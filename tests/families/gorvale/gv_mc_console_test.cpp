// The Gorvale memory-controller console tools over a plain host: configuration keys, help, the
// GDDR5 dispatcher's register rules, the summary line and the readout decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include "tests/families/gorvale/gv_mc_console_host.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kHostChannelMap = 0x801;
constexpr std::uint32_t kRamConfig = 0x9D8;
constexpr std::uint32_t kHostSeqMisc0 = 0xA80;
constexpr std::uint32_t kTwoChannels = 0xC8C;
constexpr std::uint32_t kPerfControl = 0xA78;

class GvMcConsoleTest : public testing::Test {
protected:
    CGVMcConsole Console() { return CGVMcConsole(host); }
    GvConsoleHost host;
};

TEST_F(GvMcConsoleTest, HelpPrintsTheFirstListAndWithMoreTheSecond)
{
    EXPECT_EQ(LineCount(CapturedStdout([&] { Console().Help(false); })), 53u);
    const std::string all = CapturedStdout([&] { Console().Help(true); });
    EXPECT_EQ(LineCount(all), 70u);
    EXPECT_NE(all.find("  -mcvrefintdram=<val,off> Set GDDR5 dram VREF, val=50|70, off=-0x7-0x7\n"),
              std::string::npos);
    EXPECT_NE(all.find("  -mcgecc2=<val>    Set GECC2 state, val=on|off\n \nQor Internal Only:\n"),
              std::string::npos);
}

TEST_F(GvMcConsoleTest, ValuesOutsideAKeysRangeAndKeysWithoutASetterWriteNothing)
{
    struct Case {
        std::uint32_t key;
        std::uint32_t value;
    };
    for (const Case c :
         {Case{6, 11}, Case{7, 9}, Case{8, 5}, Case{8, 16}, Case{9, 5}, Case{10, 2}, Case{11, 48},
          Case{12, 12}, Case{19, 24}, Case{2, 512}, Case{21, 1}, Case{22, 0}}) {
        host.writes.clear();
        EXPECT_FALSE(Console().SetConfig(c.key, c.value)) << c.key << " " << c.value;
        EXPECT_TRUE(host.writes.empty()) << c.key << " " << c.value;
    }
    std::uint32_t value = 0;
    host.reads.clear();
    EXPECT_FALSE(Console().GetConfig(22, &value));
    EXPECT_TRUE(host.reads.empty());
}

TEST_F(GvMcConsoleTest, AChannelCountSetsItsCodeAndTheTwoChannelBitOfPairedCounts)
{
    struct Case {
        std::uint32_t channels;
        std::uint32_t code;
        std::uint32_t twoChannels;
    };
    host.facts.initMccSelect = 0x3F;
    for (const Case c : {Case{4, 2, 1}, Case{3, 4, 0}, Case{12, 7, 0}, Case{8, 3, 1}}) {
        host.registers[kTwoChannels] = 0xFFFFFFFE + (1 - c.twoChannels);
        host.registers[kHostChannelMap] = 0x00000321;
        ASSERT_TRUE(Console().SetConfig(8, c.channels));
        EXPECT_EQ(host.registers[kTwoChannels] & 1, c.twoChannels) << c.channels;
        EXPECT_EQ(host.registers[kHostChannelMap], 0x321u | (c.code << 12)) << c.channels;
        EXPECT_EQ(host.registers[0x800], 0x3Fu);
    }
}

TEST_F(GvMcConsoleTest, WiderGeometryKeepsTheMemorySizeInStep)
{
    host.facts.rowBits = 13;
    host.registers[kGvMemorySize] = 0x400;
    host.registers[kRamConfig] = 3u << 3;
    ASSERT_TRUE(Console().SetConfig(7, 14));
    EXPECT_EQ((host.registers[kRamConfig] >> 3) & 7, 4u);
    // 0x400 >> 7, shifted by 14 - 6.
    EXPECT_EQ(host.registers[kGvMemorySize], 8u << 8);
    ASSERT_TRUE(Console().SetConfig(11, 64));
    EXPECT_EQ(host.registers[kRamConfig] & 0x100, 0x100u);
}

TEST_F(GvMcConsoleTest, TheMemoryTypeCodeFollowsMisc0)
{
    struct Case {
        std::uint32_t field;
        std::uint32_t code;
    };
    for (const Case c : {Case{11, 0x30}, Case{3, 0x31}, Case{5, 5}, Case{7, 0}}) {
        host.registers[kHostSeqMisc0] = c.field << 28;
        std::uint32_t value = 0xFFFF;
        ASSERT_TRUE(Console().GetConfig(21, &value));
        EXPECT_EQ(value, c.code) << c.field;
    }
}

TEST_F(GvMcConsoleTest, MonitorIdsKeepTheOtherBytesAndPulseTheCounters)
{
    struct Case {
        std::uint32_t code;
        std::uint32_t before;
        std::uint32_t after;
    };
    for (const Case c : {Case{3, 0x12345678, 0xA234A278}, Case{4, 0xA291A291, 0xA291A291},
                         Case{4, 0x12345678, 0x12915691}, Case{15, 0, 0xA291A291}}) {
        host.registers[kPerfControl] = c.before;
        host.registers[0xA77] = 0x40000001;
        host.writes.clear();
        ASSERT_TRUE(Console().Gddr5Functions(c.code, nullptr, nullptr, 0));
        EXPECT_EQ(host.registers[kPerfControl], c.after) << c.code;
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> pulse = {{0xA77, 0x80000001},
                                                                            {0xA77, 0x00000001}};
        EXPECT_NE(std::search(host.writes.begin(), host.writes.end(), pulse.begin(), pulse.end()),
                  host.writes.end())
            << c.code;
    }
}

// A reference count of 0 has no rate, and no "testid.log" counts nothing.
TEST_F(GvMcConsoleTest, ThePpmSummaryShowsNoRateForAChannelWithoutReferences)
{
    host.registers[kPerfControl] = 0xA291A291;
    host.registers[0xA79] = 0;
    host.registers[0xA7A] = 1000000;
    host.registers[0xA7B] = 5;
    host.registers[0xA7C] = 2;
    std::uint32_t selector = 2;
    bool result = false;
    const std::string text =
        CapturedStdout([&] { result = Console().Gddr5Functions(16, &selector, nullptr, 0); });
    EXPECT_TRUE(result);
    EXPECT_NE(text.find("0m(0e),0,0,N/A,2.00000,N/A,2.00000,4\n"), std::string::npos) << text;
    EXPECT_EQ(host.registers[0x828], 0u);
}

TEST_F(GvMcConsoleTest, ASummaryWithOtherMonitorIdsFailsAndRestoresTheSelection)
{
    host.registers[kPerfControl] = 0xA2000000;
    host.registers[0x800] = 0x12;
    host.registers[0x828] = 0x104;
    std::uint32_t selector = 0;
    bool result = true;
    const std::string text =
        CapturedStdout([&] { result = Console().Gddr5Functions(5, &selector, nullptr, 0); });
    EXPECT_FALSE(result);
    EXPECT_NE(text.find("<edcerrcnt ch_b1>,<edcerrcnt total>\n"), std::string::npos);
    EXPECT_NE(text.find("Expected value of MC_SEQ_PERF_SEQ_CTL is 0xa291a291 but got 0xa2000000"),
              std::string::npos);
    EXPECT_EQ(host.registers[0x800], 0x12u);
    EXPECT_EQ(host.registers[0x828], 0x104u);
}

TEST_F(GvMcConsoleTest, OffsetsAreRefusedWhenCountOrMagnitudeDoesNotFit)
{
    struct Case {
        std::uint32_t code;
        std::vector<std::int32_t> params;
    };
    const Case cases[] = {{6, {3, 1, 1, 1}},
                          {6, {4, 1, 1, 1, 0x100}},
                          {7, {4, -0x100, 1, 1, 1}},
                          {8, {4, 1, 0x40, 1, 1}},
                          {9, {4, 1, 1, -0x40, 1}}};
    for (const Case& c : cases) {
        std::vector<std::int32_t> params = c.params;
        host.writes.clear();
        EXPECT_FALSE(Console().Gddr5Functions(c.code, nullptr, params.data(), 0)) << c.code;
        EXPECT_TRUE(host.writes.empty()) << c.code;
    }
}

TEST_F(GvMcConsoleTest, ANegativeTxDqOffsetOfAnEvenChannelMarksOwnOddOffsets)
{
    host.channels = {0, 1};
    std::vector<std::int32_t> params = {2, -5, -5};
    ASSERT_TRUE(Console().Gddr5Functions(6, nullptr, params.data(), 0));
    EXPECT_EQ(host.ioDebug[1], (5u << 24) | 1u);
    EXPECT_EQ(host.ioDebug[9], 5u << 24);
}

TEST_F(GvMcConsoleTest, TheMicrocodeTextFitsTheCallersBuffer)
{
    host.ucode = 52;
    std::uint32_t version = 0;
    std::int32_t buffer[2] = {-1, -1};
    ASSERT_TRUE(Console().Gddr5Functions(17, &version, buffer, 4));
    EXPECT_EQ(version, 52u);
    EXPECT_STREQ(static_cast<const char*>(static_cast<const void*>(buffer)), "0.5");
    EXPECT_TRUE(Console().Gddr5Functions(17, nullptr, nullptr, 0));
}

// The init list names registers the table holds with a suffix ("MC_SEQ_MISC1-MR1/MR0"): the
// exact rule stays, and each pair it cannot find says so.
TEST_F(GvMcConsoleTest, TheRegisterListNamesThePairsTheTableDoesNotHold)
{
    host.initList = {{"MC_SEQ_MISC1", "MCDW", 0, false},
                     {"MC_SEQ_RAS_TIMING", "MCD", 0x1234, true}};
    std::uint32_t value = 0;
    const std::string text =
        CapturedStdout([&] { EXPECT_TRUE(Console().Gddr5Functions(20, &value, nullptr, 0)); });
    EXPECT_EQ(text, " MC_SEQ_MISC1, MCDW, not found\n MC_SEQ_RAS_TIMING, MCD, 0x00001234\n");
    EXPECT_EQ(value, 0x1234u);
    host.facts.typeName = "DDR3";
    EXPECT_EQ(
        CapturedStdout([&] { EXPECT_FALSE(Console().Gddr5Functions(20, &value, nullptr, 0)); }),
        "MCGLIST is for GDDR5 only\n");
}

TEST_F(GvMcConsoleTest, TheDramVrefRoundTripsItsOffsetAndRefusesOtherLevels)
{
    std::int32_t params[3] = {0, 60, 0};
    EXPECT_FALSE(Console().Gddr5Functions(21, nullptr, params, 0));
    params[1] = 70;
    params[2] = 8;
    EXPECT_FALSE(Console().Gddr5Functions(21, nullptr, params, 0));
    EXPECT_EQ(host.registers[0xA8C], 0u);
    params[2] = -1;
    ASSERT_TRUE(Console().Gddr5Functions(21, nullptr, params, 0));
    EXPECT_EQ((host.registers[0xA8C] >> 4) & 0xFF, 0xFFu);
    std::int32_t query[3] = {0, 0, 0};
    ASSERT_TRUE(Console().Gddr5Functions(23, nullptr, query, 0));
    EXPECT_EQ(query[1], 70);
    EXPECT_EQ(query[2], -1);
    const std::string text =
        CapturedStdout([&] { EXPECT_TRUE(Console().Gddr5Functions(22, nullptr, nullptr, 0)); });
    EXPECT_EQ(text, "set as mcvrefintdram before\n");
    EXPECT_EQ(host.registers[0xA31], (host.registers[0xA8C] & 0xFFFF) | 0x10000);
}

TEST_F(GvMcConsoleTest, FaStatusListsTheChannelsOfAnMcdWhoseWriteTrainingFailed)
{
    host.perMcd[0xA2B] = {0x00050000, 0x001F0000};
    host.perMcd[0xA25] = {0x200, 0};
    host.registers[0xC8C] = 1;
    bool ok = true;
    const std::string text =
        CapturedStdout([&] { ok = Console().MiscFunctions(7, nullptr, nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, std::string(29, ' ') + "MCC0       MCC1       \n" + std::string(29, ' ') +
                        "A0/A1      B0/B1      \n" + std::string(29, '=') + std::string(22, '=') +
                        "\nWEDC Training (TWEDC):    0x00000005 0x0000001f \n"
                        "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x1    0x0/0x0    \n\n"
                        "FA Stat error detected in channels: B0 B1 A1 \n\n");
}

TEST_F(GvMcConsoleTest, TerminationAndDriveCellsFollowTheChipsTables)
{
    struct Case {
        bool borrak;
        std::uint32_t tx;
        const char* pTerm;
        const char* nTerm;
        const char* pDrive;
    };
    const Case cases[] = {
        {true, (2u << 8) | (4u << 16), "120(0x05) ", "OPEN      ", "OPEN      "},
        {true, (15u << 8) | (7u << 16), "060(0x05) ", "040(0x05) ", "060 Ohm   "},
        {false, (3u << 8) | (3u << 16), "080(0x02) ", "OPEN      ", "240 Ohm   "},
        {false, (13u << 8) | (5u << 16), "240(0x02) ", "080(0x02) ", "050 Ohm   "},
    };
    host.facts.typeName = "DDR3";
    host.registers[0xA97] = 5u << 12;
    for (const Case& c : cases) {
        host.facts.borrak = c.borrak;
        host.registers[0xA49] = c.tx;
        const std::string text = CapturedStdout([&] { Console().DisplaySettings(); });
        EXPECT_NE(text.find(std::string("P-TERM   :   ") + c.pTerm + c.pTerm), std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string("N-TERM   :   ") + c.nTerm + c.nTerm), std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string("P-DRIVE  :   ") + c.pDrive + c.pDrive), std::string::npos)
            << text;
    }
}

TEST_F(GvMcConsoleTest, TheConfigurationFieldComesFromTheRegisterOfTheDeviceId)
{
    struct Case {
        std::uint32_t deviceId;
        std::uint32_t field;
    };
    host.registers[0x5F5] = 5u << 19;
    host.registers[0x194B] = 0xFA;
    for (const Case c : {Case{0x6660, 5}, Case{0x6823, 5}, Case{0x6798, 0xA}, Case{0x6608, 0xA}}) {
        host.facts.deviceId = c.deviceId;
        std::uint32_t value = 0;
        ASSERT_TRUE(Console().MiscFunctions(20, &value, nullptr));
        EXPECT_EQ(value, c.field) << std::hex << c.deviceId;
    }
    EXPECT_FALSE(Console().MiscFunctions(19, nullptr, nullptr));
}

TEST_F(GvMcConsoleTest, RemapByteBitsMovesEachBitToItsPosition)
{
    EXPECT_EQ(CGVMcConsole::RemapByteBits(0x01, 5), 0x20u);
    EXPECT_EQ(CGVMcConsole::RemapByteBits(0x180, 0), 0x01u);
}

TEST_F(GvMcConsoleTest, TxDelayFieldsComeFromTheCoarseAndFineCodes)
{
    struct Case {
        std::uint32_t x;
        std::uint32_t packed;
    };
    for (const Case c :
         {Case{0x0000041C, (0xF << 5) | 16}, Case{0x00030000, 12}, Case{0x0000A000, 26}}) {
        EXPECT_EQ(CGVMcConsole::DecodeTxDelay(c.x), c.packed) << std::hex << c.x;
    }
}

}  // namespace
}  // namespace pravik::test

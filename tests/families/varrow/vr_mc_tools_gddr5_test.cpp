// The Varrow memory-controller control's GDDR5 offset setters, register dumps, EDC monitor and
// EDC error injection through PRAVIK_MC_Gddr5Functions on simulated GDDR5 boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/clock.h"
#include "pravik/platform/files.h"
#include "tests/families/varrow/vr_mc_control_board.h"
#include "tests/support/console_keys_fake.h"
#include "tests/support/edc_monitor_text.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

// MC_SHARED_CHREMAP (0x802) with channel i on remap field i: MCD i / 2, sub-channel i & 1.
constexpr std::uint32_t kIdentityRemap = 0xFAC688;
constexpr std::uint32_t kPadControlD0 = 0xA74;
constexpr std::uint32_t kPadControlD1 = 0xA75;

class VrMcGddr5 : public VrMcTest {
protected:
    // The dumps and the monitor open their logs under relative names, so a test moves into a
    // scratch directory before it starts a board; reading a log back by its bare name depends on
    // this.
    void SetUp() override { std::filesystem::current_path(MakeScratchDir()); }
    void StartBoard(std::uint32_t channelMap = kVrEightChannels,
                    const nlohmann::json& mc = nlohmann::json::object())
    {
        Start(VrMcBoard(kVrGddr5Misc0, {{"0x801", channelMap}, {"0x802", kIdentityRemap}},
                        nlohmann::json::object(), mc));
    }
    // The vector is taken by value and its storage handed over as the char* argument, so anything
    // the function writes into the parameters is lost with the copy. An empty vector becomes a
    // null pointer, which is how a call without parameters is made. A return of 0 from the export
    // counts as success.
    bool Run(std::uint32_t code, std::uint32_t* value, std::vector<std::int32_t> params = {}) const
    {
        char* const text =
            params.empty() ? nullptr : static_cast<char*>(static_cast<void*>(params.data()));
        return PRAVIK_MC_Gddr5Functions(handle, code, value, text) == 0;
    }
    bool Set(std::uint32_t code, std::uint32_t value) const { return Run(code, &value); }
    // Training words are held per MCD and addressed by byte, so IO-debug index 9 is read at offset
    // 36.
    static std::uint32_t Word(std::uint32_t mcd, std::uint32_t index)
    {
        return VarrowBoard::Registers().TrainingWords().Peek(mcd, index * 4);
    }
    // Functions that walk the MCDs narrow both selects on the way. These are the values they must
    // leave behind, so that the next register access is not stuck on the last MCD chosen.
    void ExpectSelectsGivenBack() const
    {
        EXPECT_EQ(Reg(kVrMcConfig), 0xFu);
        EXPECT_EQ(Reg(kVrMcdSelect), 0x3Fu);
    }
};

TEST_F(VrMcGddr5, DqOffsetsGoToEachChannelsMcdAndSubChannelWord)
{
    StartBoard();
    // The first parameter is the channel count, then comes one signed offset per channel. The
    // field holds the magnitude and the sign bit is set for a positive offset: +5 on channel 0
    // gives 5 << 24 with bits 10 and 0, 0x05000401, while -3 on channel 1 gives just 0x03000000.
    // In the RX case channel 2 is MCD 1, sub-channel 0, and +7 gives 7 << 16 with bits 2 and 0,
    // 0x00070005.
    struct DqOffsetCase {
        std::uint32_t code;
        std::vector<std::int32_t> params;
        std::uint32_t mcd;
        std::uint32_t word1;
        std::uint32_t word9;
    };
    // TX DQ in bits 31:24 (sign bit 10), RX DQ in bits 23:16 (sign bit 2); sub-channel 0 sets
    // bit 0 of word 1, which switches sub-channel 1's own offsets on.
    const DqOffsetCase cases[] = {
        {6, {8, 5, -3, 0, 0, 0, 0, 0, 0}, 0, 0x05000401, 0x03000000},
        {6, {8, 0, 0, 0, 0, 0, 0, -255, 255}, 3, 0xFF000001, 0xFF000400},
        {7, {8, 0, 0, 7, -1, 0, 0, 0, 0}, 1, 0x00070005, 0x00010000},
    };
    for (const DqOffsetCase& c : cases) {
        // Both words are cleared on all four MCDs, because the expected values hold the bits of
        // one case alone and a TX case would otherwise leave its fields for the RX case to find.
        for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
            for (const std::uint32_t word : {1u, 9u}) {
                VarrowBoard::Registers().TrainingWords().Poke(mcd, word * 4, 0);
            }
        }
        // The MC_CONFIG values checked below carry the MCD's bit in the low nibble and its number
        // in the next one: MCD 2 gives 1 << 2 | 2 << 4 = 0x24. Each value comes twice because the
        // two channels of an MCD select it separately.
        const std::size_t mark = Mark();
        EXPECT_TRUE(Run(c.code, nullptr, c.params)) << c.code;
        EXPECT_EQ(Word(c.mcd, 1), c.word1) << c.code << " MCD" << c.mcd;
        EXPECT_EQ(Word(c.mcd, 9), c.word9) << c.code << " MCD" << c.mcd;
        // Each pair on MC_CONFIG and the MCD select, then the selection given back.
        EXPECT_EQ(
            RegisterWrites(kVrMcConfig, mark),
            (std::vector<std::uint32_t>{0x01, 0x01, 0x12, 0x12, 0x24, 0x24, 0x38, 0x38, 0xF}));
        ExpectSelectsGivenBack();
    }
}

TEST_F(VrMcGddr5, DbiOffsetsFillThePadControlFieldsOfEachSubChannel)
{
    StartBoard(kVrFourChannels);
    // A DBI field is eight bits: bit 0 switches it on, bit 1 is set for an offset that is not
    // negative, and the magnitude sits in bits 7:2. So -2 becomes 2 << 2 | 1 = 0x09, 3 becomes
    // 0x0F, 0 becomes 0x03 and -63 becomes 0xFD. Code 8 uses bits 7:0 and 15:8 of 0xA75 for
    // sub-channels 0 and 1; code 9 uses bits 23:16, of 0xA75 for sub-channel 0 and of 0xA74 for
    // sub-channel 1.
    struct DbiCase {
        std::uint32_t code;
        std::uint32_t reg;
        std::vector<std::uint32_t> writes;
    };
    // Channels 0 and 1 (MCD 0) take -2 and 3, channels 2 and 3 (MCD 1) 0 and -63; the sim's pad
    // controls are one register for both MCDs.
    const DbiCase cases[] = {
        {8, kPadControlD1, {0x00000009, 0x00000F09, 0x00000F03, 0x0000FD03}},
        {9, kPadControlD1, {0x00090000, 0x00030000}},
        {9, kPadControlD0, {0x000F0000, 0x00FD0000}},
    };
    for (const DbiCase& c : cases) {
        // The setter changes its own field and keeps the rest, as the third write of code 8 shows:
        // 0x0F03 still has channel 1's 0x0F beside channel 2's new 0x03. Both registers therefore
        // start each case at 0.
        SetReg(kPadControlD0, 0);
        SetReg(kPadControlD1, 0);
        const std::size_t mark = Mark();
        EXPECT_TRUE(Run(c.code, nullptr, {4, -2, 3, 0, -63}));
        EXPECT_EQ(RegisterWrites(c.reg, mark), c.writes) << c.code << " " << c.reg;
        EXPECT_EQ(Word(0, 1) & 1, 1u) << "sub-channel 1's offsets switched on";
    }
}

TEST_F(VrMcGddr5, OffsetsOfAnotherChannelCountOrWiderThanTheFieldWriteNothing)
{
    StartBoard(kVrFourChannels);
    struct RefusedCase {
        std::uint32_t code;
        std::vector<std::int32_t> params;
    };
    // The count must equal the board's four channels, so 3, 8 and -4 are refused. DQ magnitudes
    // end at 255 and DBI magnitudes at 63. The bad offset stands behind valid ones in two cases,
    // which shows that the whole list is checked before the first channel is written.
    const RefusedCase cases[] = {
        {6, {3, 1, 1, 1}},     {6, {8, 1, 1, 1, 1, 1, 1, 1, 1}},
        {6, {-4, 1, 1, 1, 1}}, {7, {4, 0, 256, 0, 0}},
        {8, {4, 0, 0, 64, 0}}, {9, {4, -64, 0, 0, 0}},
    };
    for (const RefusedCase& c : cases) {
        const std::size_t mark = Mark();
        EXPECT_FALSE(Run(c.code, nullptr, c.params)) << c.code << " " << c.params[0];
        for (const std::uint32_t reg :
             {kVrIoDebugData, kPadControlD0, kPadControlD1, kVrMcConfig, kVrMcdSelect}) {
            EXPECT_TRUE(RegisterWrites(reg, mark).empty()) << c.code << " " << reg;
        }
    }
    EXPECT_FALSE(Run(6, nullptr)) << "no parameters";
}

TEST_F(VrMcGddr5, TheDumpsHaveARowPerRegisterAndAColumnPerMcd)
{
    // Training words are given per MCD and so differ between the columns, while the registers set
    // below read the same on both MCDs. Six values are supplied for each word, but four channels
    // make only two columns.
    StartBoard(kVrFourChannels, {{"training_words",
                                  {{"0x9F", {0x00123456, 0, 0, 0, 0, 0}},
                                   {"0x100", {0x11, 0x22, 0, 0, 0, 0}},
                                   {"0x13A", {0xA, 0xB, 0, 0, 0, 0}}}}});
    SetReg(0xA80, 0x50AB0300);
    SetReg(0xA67, 0x1234);
    SetReg(0xA32, 0xC0DE);
    ASSERT_TRUE(Run(11, nullptr));
    ASSERT_TRUE(Run(12, nullptr));
    ASSERT_TRUE(Run(13, nullptr));
    ExpectSelectsGivenBack();

    // Names are padded to 25 characters here and to 28 in mcphase.log, the length of the longest
    // name checked in each, and one space precedes the values. Blank lines separate the groups, so
    // a register added to a group moves the indexes after it.
    const std::vector<std::string> frame = ReadLines("mcframe.log");
    ASSERT_EQ(frame.size(), 37u);
    EXPECT_EQ(frame[0], std::string(25, ' ') + "    MCD0       MCD1   ");
    EXPECT_EQ(frame[1], "MC_SEQ_RXFRAMING_BYTE0_D0 0x00001234 0x00001234");
    EXPECT_EQ(frame[15].substr(0, 25), "MC_SEQ_MISC_TIMING2      ");
    EXPECT_EQ(frame[16], "");
    EXPECT_EQ(frame[23].substr(0, 25), "MC_SEQ_TXFRAMING_FCK_D0  ");
    EXPECT_EQ(frame[32].substr(0, 25), "MC_SEQ_WR_CTL_D1         ");
    EXPECT_EQ(frame[33], "");
    // The flag is bits 23:16 of 0xA80: 0x50AB0300 gives 0xAB.
    EXPECT_EQ(frame[34], "TRAINING FLAG             0x000000AB 0x000000AB");
    EXPECT_EQ(frame[36], "WCK_D1 training           0x0000000A 0x0000000B");

    const std::vector<std::string> phase = ReadLines("mcphase.log");
    ASSERT_EQ(phase.size(), 67u);
    EXPECT_EQ(phase[0], std::string(28, ' ') + "    MCD0       MCD1   ");
    EXPECT_EQ(phase[1], "MC_IO_DEBUG_DQB0L_RXPHASE_D0 0x00000011 0x00000022");
    EXPECT_EQ(phase[32].substr(0, 28), "MC_IO_DEBUG_CMD_RXPHASE_D1  ");
    EXPECT_EQ(phase[33], "");
    EXPECT_EQ(phase[44].substr(0, 28), "MC_IO_DEBUG_WCK_TXPHASE_D0  ");
    // IO-debug word 0x13A appears in two dumps, here and as the last row of mcframe.log, so both
    // must show 0xA and 0xB.
    EXPECT_EQ(phase[60], "MC_IO_DEBUG_WCK_TXPHASE_D1   0x0000000A 0x0000000B");
    EXPECT_EQ(phase[66], "");

    const std::vector<std::string> training = ReadLines("mctrainf.log");
    ASSERT_EQ(training.size(), 42u);
    EXPECT_EQ(training[22], "MC_IO_DEBUG_UP_159        0x00123456 0x00000000");
    EXPECT_EQ(training[23], "");
    EXPECT_EQ(training[35], "MC_SEQ_SUP_CNTL           0x0000C0DE 0x0000C0DE");
    EXPECT_EQ(training[36], "");
    // The identification block is decoded from MCD 0's word 0x9F, the same word as row 22. Of
    // 0x00123456, the 0x12 is shown as family 0x120, 0x34 is 52 in decimal and gives 0.52, and the
    // digits 5 and 6 are the minor revision and the configuration.
    const std::vector<std::string> ucode(training.begin() + 37, training.end());
    EXPECT_EQ(ucode, (std::vector<std::string>{
                         "================ Ucode ID =========", "Family ID        =        0x120",
                         "Major revision ID=         0.52", "Minor revision ID=            5",
                         "Configuration ID =          0x6"}));
}

TEST_F(VrMcGddr5, ADumpWhoseFileCannotBeWrittenReadsNoRegister)
{
    StartBoard(kVrFourChannels);
    for (const auto& [code, name] : {std::pair{11u, "mcframe.log"}, std::pair{12u, "mcphase.log"},
                                     std::pair{13u, "mctrainf.log"}}) {
        // A directory under the log's name makes opening the file fail. The dump has to find that
        // out first, before it moves the MCD select or the IO-debug index.
        std::filesystem::create_directory(name);
        const std::size_t mark = Mark();
        EXPECT_FALSE(Run(code, nullptr)) << name;
        EXPECT_TRUE(RegisterWrites(kVrMcdSelect, mark).empty()) << name;
        EXPECT_TRUE(RegisterWrites(kVrIoDebugIndex, mark).empty()) << name;
    }
}

TEST_F(VrMcGddr5, ErrorInjectionReachesOneMcdOrEvery)
{
    StartBoard();
    constexpr std::uint32_t kInjection = 0xACB;
    // The parameters are the interval, the half and the MCD, where -1 stands for all of them. The
    // write call gives 32 / 16 | 1 = 3 on each MCD. The read call gives 0x7FE0 | 1 << 4 = 0x7FF0,
    // moved up by 12 bits to 0x07FF0000. It touches MCD 2 alone and must keep the 3 already in the
    // low half, so the order of the two calls matters.
    constexpr std::int32_t kEvery = -1;
    // Writes: interval / 16 without bit 0 and the half in bits 15:0; reads: the interval's
    // bits 14:5 and the half at bit 4, shifted into bits 31:16.
    EXPECT_TRUE(Run(30, nullptr, {32, 1, kEvery}));
    EXPECT_TRUE(Run(29, nullptr, {0x7FE0, 1, 2}));
    const std::uint32_t expected[] = {0x00000003, 0x00000003, 0x07FF0003, 0x00000003};
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        EXPECT_EQ(VarrowBoard::Registers().PeekMcdRegister(mcd, kInjection), expected[mcd]) << mcd;
    }
    ExpectSelectsGivenBack();
    // MCD 4 is one past the last, and a half can be only 0 or 1, whether one MCD or all are
    // addressed.
    const std::vector<std::int32_t> refused[] = {{32, 1, 4}, {32, 2, kEvery}, {32, 2, 0}};
    for (const std::vector<std::int32_t>& params : refused) {
        const std::size_t mark = Mark();
        EXPECT_EQ(CapturedStdout([&] { EXPECT_FALSE(Run(30, nullptr, params)); }),
                  "Invalid parameter\n");
        EXPECT_TRUE(RegisterWrites(kInjection, mark).empty());
    }
}

class VrMcEdcMonitor : public VrMcGddr5 {
protected:
    // What the monitor printed, its result in *failed.
    std::string Monitor(std::uint32_t* failed) const
    {
        // The export succeeds even when the monitor reports a failure; the verdict is in *failed,
        // 1 for a failure and 0 otherwise.
        return CapturedStdout([&] { EXPECT_TRUE(Run(28, failed)); });
    }
};

TEST_F(VrMcEdcMonitor, ADurationRunsItsCyclesAndTheLogHoldsWhatTheConsoleShows)
{
    StartBoard(kVrFourChannels);
    const QueuedConsoleKeys keys({true});
    ASSERT_TRUE(Set(27, 1));
    EXPECT_FALSE(Set(26, 0)) << "an interval of 0 would never end";
    const std::uint32_t start = platform::TickCount();
    // Starting from 2, a value the monitor does not report, shows that the verdict was really
    // written.
    std::uint32_t failed = 2;
    const std::string text = Monitor(&failed);
    EXPECT_EQ(failed, 0u);
    ExpectOneSecondRun(text, start, keys.Polls());
    const std::vector<std::string> lines = ReadLines("edctool.log");
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Counter                   MCD0        MCD1");
    EXPECT_EQ(lines[1], "SEQ_CH0_READ                 0           0");
    EXPECT_EQ(lines[8].substr(0, 18), "SEQ_CH1_WRITE_EDC ");
    EXPECT_EQ(lines[12], "SEQ_CH1_W_EDC_PPM            0           0");
    EXPECT_EQ(lines[13], "==================");

    ASSERT_TRUE(Set(26, 400));
    ASSERT_TRUE(Set(27, 2));
    // The duration is in seconds and the interval in milliseconds: 2000 / 400 is 5 intervals, and
    // the sample at the start makes 6.
    EXPECT_EQ(MonitorSamples(Monitor(&failed)), 6u) << "ceil(2000 / 400) + 1";
}

TEST_F(VrMcEdcMonitor, WithoutADurationItRunsUntilEscIsReleased)
{
    StartBoard(kVrFourChannels);
    const QueuedConsoleKeys keys({false, false, true, false});
    const std::uint32_t start = platform::TickCount();
    std::uint32_t failed = 2;
    EXPECT_EQ(MonitorSamples(Monitor(&failed)), 3u);
    EXPECT_EQ(keys.Polls(), 3u);
    const std::uint32_t elapsed = platform::TickCount() - start;
    // Three samples have two waits between them. The bounds fit waits of 50 ms, and a further wait
    // after the last sample would reach 150.
    EXPECT_GE(elapsed, 100u);
    EXPECT_LT(elapsed, 150u);
    EXPECT_EQ(failed, 0u);
}

TEST_F(VrMcEdcMonitor, EachCycleShowsTheLatchedCountsAndRatesInErrorsPerMillion)
{
    StartBoard(kVrFourChannels);
    // Between the cycles MCD 1's half 0 counts a million reads, 60 of them with an EDC error.
    const auto count = [] {
        VarrowBoard::Registers().PokeMcdRegister(1, 0xA79, 1000000);
        VarrowBoard::Registers().PokeMcdRegister(1, 0xA7B, 60);
    };
    const QueuedConsoleKeys keys({false, true}, count);
    std::uint32_t failed = 0;
    const std::string text = Monitor(&failed);
    EXPECT_EQ(failed, 1u) << "60 ppm reached the threshold of 50";
    const std::vector<std::string> lines = ReadLines("edctool.log");
    // The header is printed once, then each cycle adds eight counts, four rates and a separator: 1
    // + 2 * 13 = 27. A row of the second cycle is thus 13 below its twin in the first.
    ASSERT_EQ(lines.size(), 27u) << text;
    EXPECT_EQ(lines[1], "SEQ_CH0_READ                 0           0");
    // A rate without any reads behind it is shown as 0.
    EXPECT_EQ(lines[9], "SEQ_CH0_R_EDC_PPM            0           0");
    EXPECT_EQ(lines[14], "SEQ_CH0_READ                 0     1000000");
    EXPECT_EQ(lines[15], "SEQ_CH0_READ_EDC             0          60");
    EXPECT_EQ(lines[22], "SEQ_CH0_R_EDC_PPM            0          60");
    EXPECT_EQ(lines[23], "SEQ_CH0_W_EDC_PPM            0           0");

    ASSERT_TRUE(Set(25, 61));
    const QueuedConsoleKeys again({false, true}, count);
    Monitor(&failed);
    EXPECT_EQ(failed, 0u) << "below a threshold of 61";
}

TEST_F(VrMcEdcMonitor, AThresholdOfZeroOrALogThatCannotBeWrittenFails)
{
    StartBoard(kVrFourChannels);
    const QueuedConsoleKeys keys({true, true});
    // Reaching the threshold is enough to fail, so with a threshold of 0 even a rate of 0 does.
    ASSERT_TRUE(Set(25, 0));
    std::uint32_t failed = 0;
    Monitor(&failed);
    EXPECT_EQ(failed, 1u);
    ASSERT_TRUE(Set(25, 50));
    // The first run left a regular file of this name, which has to go before a directory can take
    // its place.
    std::filesystem::remove("edctool.log");
    std::filesystem::create_directory("edctool.log");
    EXPECT_EQ(Monitor(&failed), "Fail to create log file, program aborted.\n");
    EXPECT_EQ(failed, 1u);
    // The one poll belongs to the first run; the second gave up before it looked at the keys.
    EXPECT_EQ(keys.Polls(), 1u);
}

}  // namespace
}  // namespace pravik::test

// The Yarrel memory-controller control's training dumps, FA status and sequencer dump on simulated
// Yarrel DDR3 and GDDR5 boards whose DCT banks hold bank-coded patterns: the four files against
// their golden copies, the columns each from its own DCT, the microcode version, the FA checks and
// their heading, a file that cannot be written, a link at a file's name, the shipped machine file
// and the selection given back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

// MC_SHARED_CHMAP, whose bits 15:12 give the channel count that the FA status heading depends on.
constexpr std::uint32_t kChannelMap = 0x801;
// An indexed word and not a register: it holds the microcode's family, major, minor and
// configuration fields.
constexpr std::uint32_t kMicrocodeWord = 0x9F;
constexpr std::uint32_t kFirstBanked = sim::DramControllerBanks::kFirstBanked;
constexpr std::uint32_t kIoDebugIndex = sim::DramControllerBanks::kIndex;
constexpr std::uint32_t kIoDebugData = sim::DramControllerBanks::kData;
// An odd selection for the operations to give back: DCT bank 2, MCC 1, MCD 2.
constexpr std::uint32_t kOddDctSelect = 0x284;
constexpr std::uint32_t kOddMcConfig = 0x21;
constexpr std::uint32_t kOddTileSelect = 0x204;

// The bank goes in the top four bits above the offset, so bank 2 at 0xC80 reads 0x20000C80. A
// dumped word thus names the bank and the register it came from.
std::uint32_t Pattern(std::uint32_t bank, std::uint32_t offset)
{
    return bank << 28 | offset;
}

// Indexed words: bank, 0xA in bits 23:20, the index.
std::uint32_t IndexedPattern(std::uint32_t bank, std::uint32_t index)
{
    // Bank 1 at index 0x12A gives 0x10A0012A. The 0xA tells an indexed word from a register whose
    // offset has the same number.
    return bank << 28 | 0xA00000 | index;
}

// Fixture that starts a board in a directory of its own, codes the DCT banks with patterns and
// runs the control's dumps. Tests compare the files by line or as a whole and check that the DCT,
// MCC and MCD selections are as they were before.
class YRMcDumps : public YarrelBoards {
protected:
    void SetUp() override
    {
        // The dumps write fixed names into the current directory, so each test moves to a fresh
        // one before the board starts. Otherwise it would find the files, directories or links of
        // another test.
        std::filesystem::current_path(MakeScratchDir());
        handle = Board().Start();
        ASSERT_NE(handle, 0u);
        // Control() hands out a reference, so a missing control has to end the test here.
        ASSERT_NE(YarrelBoard::Device().GetMCControl(), nullptr) << "no MC control";
    }
    static sim::YarrelDramControllerBlocks& Dram() { return YarrelDram(); }
    static CYarrelMcControl& Control() { return YarrelMc(); }
    // Every bank's registers from 0x600 and its indexed words coded by bank; the IO-debug index
    // and data registers left to the model.
    static void FillPatterns()
    {
        // The banks are named explicitly, so filling them leaves the DCT selection alone.
        // Registers run in steps of 4 up to but not including 0x1000.
        for (std::uint32_t bank = 0; bank < sim::DramControllerBanks::kBanks; ++bank) {
            for (std::uint32_t reg = kFirstBanked; reg < 0x1000; reg += 4) {
                if (reg != kIoDebugIndex && reg != kIoDebugData) {
                    Dram().Function2().Poke(bank, reg, Pattern(bank, reg));
                }
            }
            for (std::uint32_t index = 0; index < sim::DramControllerBanks::kIndexedWords;
                 ++index) {
                Dram().Function2().PokeIndexed(bank, index, IndexedPattern(bank, index));
            }
        }
    }
    void SetReg(std::uint32_t index, std::uint32_t value) const
    {
        EXPECT_EQ(PRAVIK_MMRegWrite32(handle, index, value), 0u);
    }
    std::uint32_t Reg(std::uint32_t index) const
    {
        std::uint32_t value = 0;
        EXPECT_EQ(PRAVIK_MMRegRead32(handle, index, &value), 0u);
        return value;
    }
    // An odd DCT, MCC and MCD selection, as read back.
    std::vector<std::uint32_t> SetOddSelection() const
    {
        Dram().Function1().SetDword(kYrDctSelect, kOddDctSelect);
        SetReg(kYrMcConfig, kOddMcConfig);
        SetReg(kYrTileSelect, kOddTileSelect);
        // Gives back what the registers hold rather than the constants written, so a comparison
        // stays right where a register does not keep every bit.
        return Selection();
    }
    std::vector<std::uint32_t> Selection() const
    {
        return {Dram().Function1().Dword(kYrDctSelect), Reg(kYrMcConfig), Reg(kYrTileSelect)};
    }
    // A channel count (1 to 8) in MC_SHARED_CHMAP bits 15:12 of every MC copy.
    static void SetChannels(std::uint32_t code)
    {
        for (std::uint32_t copy = 0; copy < sim::YarrelDramControllerBlocks::kMcCopies; ++copy) {
            // The code is the base-2 logarithm of the count: 1 for two channels, 2 for four and 3
            // for eight. All copies get it, so the answer does not depend on the MCC selected.
            Dram().PokeMc(copy, kChannelMap, code << 12);
        }
    }

    DeviceHandle handle = 0;
};

// The golden name carries no memory type, so both boards must produce the same bytes. A change of
// format has to be made in these files as well.
std::string Golden(const std::string& name)
{
    return ReadFile(SourceDir() / "tests/families/yarrel/golden" / name);
}

TEST_P(YRMcDumps, TheFourFilesMatchTheirGoldenCopiesAndGiveTheSelectionBack)
{
    FillPatterns();
    const std::vector<std::uint32_t> selection = SetOddSelection();
    // The sequencer dump first: the frame and phase dumps write the IO-debug index it reads.
    ASSERT_TRUE(Control().DumpSeqRegisters());
    ASSERT_TRUE(Control().DumpFrameRegisters());
    ASSERT_TRUE(Control().DumpPhaseRegisters());
    ASSERT_TRUE(Control().DumpTrainingRegisters());
    // Each dump walks through the DCTs, so the selection is compared only after all four have run.
    EXPECT_EQ(Selection(), selection);
    for (const char* file : {"mcregseq.log", "mcframe.log", "mcphase.log", "mctrainf.log"}) {
        EXPECT_EQ(ReadFile(file), Golden(std::string("yr_") + file)) << file;
    }
}

TEST_P(YRMcDumps, EachColumnComesFromItsOwnDctInTableOrder)
{
    FillPatterns();
    ASSERT_TRUE(Control().DumpSeqRegisters());
    ASSERT_TRUE(Control().DumpFrameRegisters());
    ASSERT_TRUE(Control().DumpPhaseRegisters());
    // Builds the expected line: the name, then one word for each MCD, taken from the bank that
    // kYrBankOfMcd gives. A column read from another DCT would differ in its top digit.
    const auto row = [](const std::string& name, int width, std::uint32_t offset, bool indexed) {
        char text[64];
        std::string line = name;
        // The name is padded to the column width and never cut, because the size is the larger of
        // the two.
        line.resize(std::max<std::size_t>(name.size(), static_cast<std::size_t>(width)), ' ');
        for (const std::uint32_t bank : kYrBankOfMcd) {
            std::snprintf(text, sizeof text, " 0x%08X",
                          indexed ? IndexedPattern(bank, offset) : Pattern(bank, offset));
            line += text;
        }
        return line;
    };
    const std::string heading = "    MCD0       MCD1       MCD2       MCD3   ";
    const std::vector<std::string> seq = ReadLines("mcregseq.log");
    ASSERT_EQ(seq.size(), 314u);
    EXPECT_EQ(seq[0], std::string(25, ' ') + heading);
    EXPECT_EQ(seq[1], row("MC_SEQ_CNTL_3", 25, 0x600, false));
    EXPECT_EQ(seq[1 + 93], row("MC_SEQ_TRAIN_EDC_THRESHOLD2", 25, 0xFF8, false));
    EXPECT_EQ(seq[1 + 135], row("MC_SEQ_TXFRAMING_BYTE0_D0", 25, 0xD60, false));
    EXPECT_EQ(seq[1 + 204], row("MC_SEQ_STATUS_M", 25, 0xDF4, false));
    // The order is that of the table and not of the addresses: the row for 0xDF4 comes right
    // before the one for 0xC80.
    EXPECT_EQ(seq[1 + 205], row("MC_SEQ_STATUS_S", 25, 0xC80, false));
    EXPECT_EQ(seq[1 + 281], row("MC_SEQ_DRAM_ERROR_INSERTION", 25, 0xF2C, false));
    EXPECT_EQ(seq[1 + 304], row("MPLL_DQ_1_1_STATUS", 25, 0xFE8, false));
    EXPECT_EQ(seq[313], "");

    const std::vector<std::string> frame = ReadLines("mcframe.log");
    ASSERT_EQ(frame.size(), 37u);
    EXPECT_EQ(frame[0], std::string(25, ' ') + heading);
    EXPECT_EQ(frame[1], row("MC_SEQ_RXFRAMING_BYTE0_D0", 25, 0xD9C, false));
    EXPECT_EQ(frame[15], row("MC_SEQ_MISC_TIMING2", 25, 0xCAC, false));
    // Empty lines at 16 and 33 split the file into fifteen rows, sixteen rows and the three
    // training lines at the end.
    EXPECT_EQ(frame[16], "");
    EXPECT_EQ(frame[22], row("MC_SEQ_TXFRAMING_EDC_D0", 25, 0xD74, false));
    EXPECT_EQ(frame[23], row("MC_SEQ_TXFRAMING_FCK_D0", 25, 0xD78, false));
    EXPECT_EQ(frame[32], row("MC_SEQ_WR_CTL_D1", 25, 0xCC0, false));
    EXPECT_EQ(frame[33], "");
    // Bits 23:16 of MC_SEQ_MISC0 (bank << 28 | 0xE00) are 0.
    EXPECT_EQ(frame[34], "TRAINING FLAG             0x00000000 0x00000000 0x00000000 0x00000000");
    // These two rows come from indexed words, so the expected values carry the 0xA mark.
    EXPECT_EQ(frame[35], row("WCK_D0 training", 25, 0x12A, true));
    EXPECT_EQ(frame[36], row("WCK_D1 training", 25, 0x13A, true));

    const std::vector<std::string> phase = ReadLines("mcphase.log");
    ASSERT_EQ(phase.size(), 67u);
    EXPECT_EQ(phase[0], std::string(28, ' ') + heading);
    // This name is exactly 28 characters long, so it fills the wider column without padding. The
    // file has two blocks of 32 rows, each closed by an empty line.
    EXPECT_EQ(phase[1], row("MC_IO_DEBUG_DQB0L_RXPHASE_D0", 28, 0x100, true));
    EXPECT_EQ(phase[33], "");
    EXPECT_EQ(phase[65], row("MC_IO_DEBUG_CMD_TXPHASE_D1", 28, 0x13F, true));
    EXPECT_EQ(phase[66], "");
}

TEST_P(YRMcDumps, TheMicrocodeVersionAndIdentityComeFromTheSelectedDct)
{
    // Bits 23:16 0x12, major 177, minor 2, configuration 3 in the DCT selected now.
    constexpr std::uint32_t kWord = 0x12B123;
    // The word goes only into the bank selected now, so reading the identity from a fixed DCT
    // would fail the test.
    const std::uint32_t bank = Dram().SelectedBank();
    Dram().Function2().PokeIndexed(bank, kMicrocodeWord, kWord);
    std::uint32_t code = 0;
    char text[16] = {};
    EXPECT_TRUE(Control().GetMcUcodeVersion(&code, text, sizeof text));
    // 17700 + 20 + 3 = 17723. The text gives the major in hundredths, 177 as 1.77, followed by the
    // minor, and leaves the configuration out.
    EXPECT_EQ(code, 100u * 177 + 10 * 2 + 3);
    EXPECT_STREQ(text, "1.77, 2");
    // Four bytes hold three characters and the terminator, so the text is cut to "1.7". The code
    // pointer is optional, and so is the text buffer in the call after it.
    char shortText[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(Control().GetMcUcodeVersion(nullptr, shortText, sizeof shortText));
    EXPECT_STREQ(shortText, "1.7");
    EXPECT_TRUE(Control().GetMcUcodeVersion(nullptr, nullptr, 0));

    ASSERT_TRUE(Control().DumpTrainingRegisters());
    const std::vector<std::string> training = ReadLines("mctrainf.log");
    ASSERT_EQ(training.size(), 42u);
    EXPECT_EQ(training[22].substr(0, 25), "MC_IO_DEBUG_UP_159       ");
    EXPECT_EQ(training[23], "");
    EXPECT_EQ(training[35].substr(0, 25), "MC_SEQ_SUP_CNTL          ");
    EXPECT_EQ(training[36], "");
    // The last five of the 42 lines are the identity block. Its family is the 0x12 of bits 23:16
    // followed by a zero digit, shown as 0x120.
    const std::vector<std::string> identity(training.begin() + 37, training.end());
    EXPECT_EQ(identity, (std::vector<std::string>{
                            "================ Ucode ID =========",
                            "Family ID        =        0x120", "Major revision ID=         1.77",
                            "Minor revision ID=            2", "Configuration ID =          0x3"}));
}

TEST_P(YRMcDumps, ADumpWhoseFileCannotBeWrittenReadsNothing)
{
    using Dump = bool (CYarrelMcControl::*)();
    const std::pair<Dump, const char*> dumps[] = {
        {&CYarrelMcControl::DumpFrameRegisters, "mcframe.log"},
        {&CYarrelMcControl::DumpPhaseRegisters, "mcphase.log"},
        {&CYarrelMcControl::DumpTrainingRegisters, "mctrainf.log"},
        {&CYarrelMcControl::DumpSeqRegisters, "mcregseq.log"}};
    for (const auto& [dump, name] : dumps) {
        // A directory at the file's name makes opening it fail, so each dump runs into its error
        // path.
        std::filesystem::create_directory(name);
        const std::size_t mark = TraceLines().size();
        bool written = true;
        // C++17 does not let a lambda capture a structured binding, so the member pointer is
        // copied to a plain variable first.
        const Dump call = dump;
        const std::string out = CapturedStdout([&] { written = (Control().*call)(); });
        EXPECT_FALSE(written) << name;
        EXPECT_EQ(out, "");
        const std::vector<std::string> trace = TraceLines();
        // An unchanged trace length means that the file is opened before the first register
        // access. A failed dump therefore never moves the selection and leaves nothing to restore.
        EXPECT_EQ(trace.size(), mark) << name << ": " << trace.back();
        EXPECT_FALSE(LogLines(std::string("cannot write ") + name).empty()) << name;
    }
    // The trace shows the accesses of a dump that can write its file.
    std::filesystem::remove("mcframe.log");
    const std::size_t mark = TraceLines().size();
    EXPECT_TRUE(Control().DumpFrameRegisters());
    EXPECT_GT(TraceLines().size(), mark);
}

// A link planted at a dump's name is replaced by the dump, its target left as it was.
TEST_P(YRMcDumps, ADumpReplacesALinkAtItsNameAndLeavesTheTarget)
{
    WriteFile("target", "kept\n");
    std::filesystem::create_symlink("target", "mcregseq.log");
    ASSERT_TRUE(Control().DumpSeqRegisters());
    EXPECT_EQ(ReadFile("target"), "kept\n");
    // The name must now be a regular file. Writing through the link would have left it in place
    // and overwritten the target.
    EXPECT_FALSE(std::filesystem::is_symlink("mcregseq.log"));
    EXPECT_EQ(ReadLines("mcregseq.log").size(), 314u);
}

// TWEDC in MC_SEQ_MISC_TIMING2 bits 20:16, CHANNEL_DIS in MC_SEQ_CNTL bits 8 and 9, per MCD.
struct FaCase {
    // One board state and the text it must give. The arrays are indexed by MCD and not by bank,
    // and the channel code goes to SetChannels. The heading has no final newline, which the
    // comparison adds, while the checks contain their own.
    const char* what;
    std::uint32_t channelCode;
    std::uint32_t twedc[4];
    std::uint32_t control[4];
    bool ok;
    std::string heading;
    std::string checks;
};

const std::string kSpaces(29, ' ');
const std::string kRule(29, '=');
const std::string kMccs = "MCC0       MCC1       MCC2       MCC3       ";

// A suite of its own over the same fixture, so it needs its own instantiation at the end.
class YRMcFaStatus : public YRMcDumps {};

TEST_P(YRMcFaStatus, ChecksEveryMcdAndListsTheFailingChannels)
{
    // The rule is 29 characters plus 11 for every two channels: 11, 22 and 44. A channel fails
    // when TWEDC is 0x1F, which takes both channels of the MCD, or when its own disable bit is
    // set. So 0x1E still passes, and 0x200 on D names only D1.
    const FaCase cases[] = {
        {"clean, 4 channels",
         2,
         {0x1E, 0, 0x10, 1},
         {0, 0, 0x400, 0},
         true,
         kSpaces + kMccs + "\n" + kSpaces + "A0/A1/A2     \n" + kRule + std::string(22, '='),
         "WEDC Training (TWEDC):    0x0000001e 0x00000000 0x00000010 0x00000001 \n"
         "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x0    0x0/0x0    0x0/0x0    0x0/0x0    \n\n"},
        {"2 channels: no group, one rule",
         1,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         true,
         kSpaces + kMccs + "\n" + kSpaces + "\n" + kRule + std::string(11, '='),
         "WEDC Training (TWEDC):    0x00000000 0x00000000 0x00000000 0x00000000 \n"
         "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x0    0x0/0x0    0x0/0x0    0x0/0x0    \n\n"},
        {"8 channels: TWEDC all ones on B, both disabled on C, D1 on D",
         3,
         {0, 0x1F, 0, 0},
         {0, 0, 0x300, 0x200},
         false,
         kSpaces + kMccs + "\n" + kSpaces + "A0/A1/A2     B0/B1/B2     \n" + kRule +
             std::string(44, '='),
         "WEDC Training (TWEDC):    0x00000000 0x0000001f 0x00000000 0x00000000 \n"
         "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x0    0x0/0x0    0x1/0x1    0x0/0x1    \n\n"
         "FA Stat error detected in channels: B0 B1 C0 C1 D1 \n\n"},
    };
    for (const FaCase& c : cases) {
        SetChannels(c.channelCode);
        for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
            const std::uint32_t bank = kYrBankOfMcd[mcd];
            // The bits outside 23:16 are all ones, and so are those of MC_SEQ_CNTL outside bits
            // 9:8. A field cut too wide or shifted wrongly would print a wrong number.
            Dram().Function2().Poke(bank, 0xCAC, c.twedc[mcd] << 16 | 0xFF00FFFF);
            Dram().Function2().Poke(bank, 0xC94, c.control[mcd] | 0xFFFFFCFF);
        }
        const std::vector<std::uint32_t> selection = SetOddSelection();
        // Starts as the opposite of the expected answer, so it can match only if the call ran and
        // returned.
        bool ok = !c.ok;
        const std::string out = CapturedStdout([&] { ok = Control().CheckFAStatus(); });
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(out, c.heading + "\n" + c.checks) << c.what;
        EXPECT_EQ(Selection(), selection) << c.what;
    }
}

// The shipped GDDR5 board's DCTs hold trained WEDC values and a microcode identity.
TEST(YRMcShipped, TheMachineFileShowsItsTrainingValues)
{
    std::filesystem::current_path(MakeScratchDir());
    // The current directory has already changed, so the path has to come from SourceDir() and must
    // not depend on where the test was started.
    std::ifstream in(SourceDir() / "machines" / "yarrel_gddr5.json");
    ASSERT_NE(StartMachine(nlohmann::json::parse(in)), 0u);
    CYarrelMcControl& control = YarrelMc();
    std::uint32_t code = 0;
    EXPECT_TRUE(control.GetMcUcodeVersion(&code, nullptr, 0));
    // The shipped word holds major 177, minor 2 and configuration 3, which gives 17723.
    EXPECT_EQ(code, 17723u);
    bool ok = false;
    const std::string out = CapturedStdout([&] { ok = control.CheckFAStatus(); });
    EXPECT_TRUE(ok);
    // All four values are below 0x1F, which is why the check passes.
    EXPECT_NE(
        out.find("\nWEDC Training (TWEDC):    0x0000000b 0x0000000a 0x0000000d 0x0000000c \n"),
        std::string::npos)
        << out;
    ASSERT_TRUE(control.DumpFrameRegisters());
    // Each MCD's trained code is repeated in all four bytes of its word, and the codes differ, so
    // swapped columns would be noticed.
    EXPECT_EQ(ReadLines("mcframe.log")[35],
              "WCK_D0 training           0x06060606 0x05050505 0x08080808 0x07070707");
}

// Each suite runs once for every entry of kYrarrelBoards, with YarrelBoardName naming the runs.
// TheMachineFileShowsItsTrainingValues is a plain test and takes its board from the file instead.
INSTANTIATE_TEST_SUITE_P(Boards, YRMcDumps, kYarrelBoards, YarrelBoardName);
INSTANTIATE_TEST_SUITE_P(Boards, YRMcFaStatus, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test

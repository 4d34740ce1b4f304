// The Yarrel memory-controller control's VREF, numbered GDDR5 and miscellaneous functions, the
// frame buffer's save file, the DMA copy and the tuning operations, through the PRAVIK_MC_
// exports (and the control where no export reaches) on simulated Yarrel DDR3 and GDDR5 boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/frame/pravik_edc.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/yarrel/yarrel_dma_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The name is relative, so the file is looked for in the current directory. Tests block it by
// putting a directory at this name, which no stream can open for writing.
constexpr char kSaveFile[] = "mcl0ad.txt";
// 4096 dwords of 4 bytes are the 16 KB the tests fill, save and compare. The saved file has one
// line for each of them.
constexpr std::uint32_t kSaveDwords = 4096;
// Text counted in the simulator's trace to tell how many dwords a command wrote through the memory
// window.
constexpr char kVramWrite[] = "WRITE mm_pair offset=0x8";
// The commands that pulse the displays write 1 and then 0 to these registers. Tests that look at a
// single controller pick it by index, so the order of the list matters to them.
constexpr std::uint32_t kDisplayControllers[] = {0x1ACC, 0x1DCC, 0x40CC, 0x43CC, 0x46CC, 0x49CC};

// Fixture for both Yarrel memory types. A test sets registers through the helpers, calls an export
// or the control, and then looks at the simulated blocks, the write trace, stdout or the log. The
// static helpers reach the board through YarrelBoard, so they work only once SetUp has started it.
class YRMcDispatch : public McBoardTest<YarrelBoard, YarrelBoards> {
protected:
    void SetUp() override
    {
        YarrelBoard board = Board();
        // Four channels hashed by address bits 9 and 10, remapped to 3, 2, 1, 0.
        board.block["mc_registers"] = {{"0x801", 0x2321}, {"0x802", 0x0053}};
        Start(board);
        // Writes of the memory controller's banked registers reach every MCD.
        SetReg(0x828, 0x3F);
    }
    static sim::YarrelDramControllerBlocks& Dram()
    {
        return YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>();
    }
    static sim::YarrelDmaBlocks& Dma()
    {
        return YarrelBoard::Registers().Blocks<sim::YarrelDmaBlocks>();
    }
    static sim::FrameBufferWindow& Vram()
    {
        return YarrelBoard::Registers().Blocks<sim::ApuVideoMemory>().VideoMemory();
    }
    static CYarrelMcControl& Control()
    {
        // The cast is unchecked: it holds because the boards of this suite are Yarrel boards. The
        // pointer is dereferenced at once, so a device must have started with its control.
        return static_cast<CYarrelMcControl&>(*YarrelBoard::Device().GetMCControl());
    }
    // Reads a DCT bank's register straight from the model with the bank named by the caller, so a
    // check neither depends on the DCT selected at the time nor changes it.
    static std::uint32_t F2(std::uint32_t reg, std::uint32_t bank = kYrStartBank)
    {
        return Dram().Function2().Peek(bank, reg);
    }
    // Stores straight into the model, bypassing the control, to prepare a starting value or to
    // plant bits that a later operation must keep or clear.
    static void SetF2(std::uint32_t reg, std::uint32_t value, std::uint32_t bank = kYrStartBank)
    {
        Dram().Function2().Poke(bank, reg, value);
    }
    bool IsGddr5() const { return GetParam() == YarrelMemory::kGddr5; }
    // The export takes its arguments as a char buffer, here three dwords seen as bytes. Commands 6
    // to 9 take five values and command 17 fills a text, so those tests call the export directly.
    ExportResult Gddr5(std::uint32_t command, std::uint32_t* inout, std::uint32_t (&args)[3]) const
    {
        return PRAVIK_MC_Gddr5Functions(handle, command, inout, reinterpret_cast<char*>(args));
    }
    ExportResult Misc(std::uint32_t command, std::uint32_t* out = nullptr) const
    {
        return PRAVIK_MC_MiscFunctions(handle, command, out, nullptr);
    }
    // A distinct dword at each address of the frame buffer's first 16 KB.
    static void FillVram(std::uint32_t seed)
    {
        for (std::uint32_t i = 0; i < kSaveDwords; ++i) {
            // The multiplier is odd, so its product with i modulo 2^32 differs for every i, and
            // the XOR with the seed keeps the values distinct. A dword restored to the wrong
            // address therefore shows up.
            Vram().Poke(4 * i, seed ^ (i * 0x9E3779B1u));
        }
    }
    // True only when the whole 16 KB equals what FillVram wrote with the same seed. It stops at
    // the first dword that differs.
    static bool VramHolds(std::uint32_t seed)
    {
        for (std::uint32_t i = 0; i < kSaveDwords; ++i) {
            if (Vram().Peek(4 * i) != (seed ^ (i * 0x9E3779B1u))) {
                return false;
            }
        }
        return true;
    }
};

// Sets both VREF pairs, checks that the copies equal their first register, and reads the values
// back through the other export. The copies are compared with 0xF7C and 0xD30 rather than with
// constants, so this test fixes their agreement and not their encoding.
TEST_P(YRMcDispatch, InternalVrefRoundTripsThroughEveryMirror)
{
    std::uint32_t dqPercent = 60;
    std::int32_t dqOffset = -3;
    std::uint32_t qsPercent = 70;
    std::int32_t qsOffset = 5;
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 0, &dqPercent, &dqOffset, &qsPercent, &qsOffset), 0u);
    for (const std::uint32_t copy : {0xF80u, 0xF84u, 0xF88u}) {
        EXPECT_EQ(F2(copy), F2(0xF7C)) << std::hex << copy;
    }
    for (const std::uint32_t copy : {0xD34u, 0xD48u, 0xD4Cu}) {
        EXPECT_EQ(F2(copy), F2(0xD30)) << std::hex << copy;
    }
    std::uint32_t got[4] = {};
    ASSERT_EQ(PRAVIK_MC_GetVrefInt(handle, &got[0], &got[1], &got[2], &got[3]), 0u);
    EXPECT_EQ(got[0], 60u);
    // The export returns offsets through unsigned outputs, so -3 arrives as 0xFFFFFFFD and has to
    // be cast back before it is compared.
    EXPECT_EQ(static_cast<std::int32_t>(got[1]), -3);
    EXPECT_EQ(got[2], 70u);
    EXPECT_EQ(static_cast<std::int32_t>(got[3]), 5);

    // Mode 1 switches both to the external VREF and ignores the values.
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 1, nullptr, nullptr, nullptr, nullptr), 0u);
    // Bit 16 of 0xD30 and bits 17:16 of 0xF7C are clear while the external VREF is in use, and
    // reading the internal values then fails.
    EXPECT_EQ(F2(0xD30) & 0x10000, 0u);
    EXPECT_EQ(F2(0xF7C) & 0x30000, 0u);
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &got[0], &got[1], &got[2], &got[3]), 0u);
}

TEST_P(YRMcDispatch, VrefValuesOutOfRangeAndUnknownCodesAreRefused)
{
    struct Case {
        std::uint32_t percent;
        std::int32_t offset;
    };
    // Each row breaks one limit and leaves the other value acceptable, so a refusal can be put
    // down to that value. Offsets 16 and -17 lie one step outside the range -16 to 15.
    for (const Case c : {Case{65, 0}, Case{90, 0}, Case{60, 16}, Case{60, -17}}) {
        std::uint32_t percent = c.percent;
        std::int32_t offset = c.offset;
        EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, &percent, &offset, nullptr, nullptr), 0u)
            << c.percent << " " << c.offset;
        // The same pair is tried again as the strobe arguments under mode 2, so both halves of the
        // range check are exercised.
        EXPECT_NE(PRAVIK_MC_SetVref(handle, 2, nullptr, nullptr, &percent, &offset), 0u);
    }
    // Both registers still hold 0 after eight refused calls, so the values are checked before
    // anything is written.
    EXPECT_EQ(F2(0xF7C), 0u);
    EXPECT_EQ(F2(0xD30), 0u);
    // Mode 0 with nothing given but the strobe offset answers true, with nothing false.
    std::int32_t offset = 0;
    EXPECT_EQ(PRAVIK_MC_SetVref(handle, 0, nullptr, nullptr, nullptr, &offset), 0u);
    // With no pointer at all there is nothing to apply, and mode 0 answers failure. The strobe
    // offset alone was enough in the call before.
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, nullptr, nullptr, nullptr, nullptr), 0u);

    SetF2(0xD30, 0x10000);
    SetF2(0xF7C, 0x2006);
    std::uint32_t got[4] = {};
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &got[0], &got[1], &got[2], &got[3]), 0u);
    // The refused read leaves the first output at the 0 it started with.
    EXPECT_EQ(got[0], 0u);
}

// Command 21 sets the internal DRAM VREF from a percent in args[1] and an offset in args[2], 23
// reads it back and 22 switches to the external one. The calls form a chain: each message reports
// the state left by the call before, so they cannot be reordered.
TEST_P(YRMcDispatch, DramVrefSetReadAndSwitchedToExternal)
{
    std::uint32_t args[3] = {0, 60, 0};
    EXPECT_EQ(CapturedStdout([&] { EXPECT_NE(Gddr5(21, nullptr, args), 0u); }),
              "DRAM Vref parameter is out of range\n");
    // 50 percent is accepted further down with another offset, so it is the 8 that is refused
    // here.
    args[1] = 50;
    args[2] = 8;
    EXPECT_EQ(CapturedStdout([&] { EXPECT_NE(Gddr5(21, nullptr, args), 0u); }),
              "DRAM Vref parameter is out of range\n");
    EXPECT_EQ(F2(0xE30), 0u);

    // The argument array is unsigned, so -7 travels as 0xFFFFFFF9 and the control has to take it
    // as signed.
    args[2] = static_cast<std::uint32_t>(-7);
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(Gddr5(21, nullptr, args), 0u); }),
              "set as mcvrefextdram before\n");
    // 0x800998 has bit 3 set, the bit that the switch to the external VREF clears below.
    EXPECT_EQ(F2(0xE30), 0x800998u);
    EXPECT_EQ(F2(0xCC4), 0x10080u);

    args[1] = 70;
    args[2] = 3;
    // The message gives the setting being replaced, 50 and -7, and not the new 70 and 3.
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(Gddr5(21, nullptr, args), 0u); }),
              "mcvrefintdram setting before:50,-7\n");
    std::uint32_t read[3] = {};
    ASSERT_EQ(Gddr5(23, nullptr, read), 0u);
    EXPECT_EQ(read[1], 70u);
    EXPECT_EQ(read[2], 3u);

    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(Gddr5(22, nullptr, args), 0u); }),
              "set as mcvrefintdram before\n");
    EXPECT_EQ(F2(0xE30) & 8, 0u);
    // 0xCC4 receives the low 16 bits of the new 0xE30 with bit 16 set above them, so the two
    // registers must agree after the switch.
    EXPECT_EQ(F2(0xCC4), (F2(0xE30) & 0xFFFF) | 0x10000);
    EXPECT_EQ(CapturedStdout([&] { EXPECT_NE(Gddr5(23, nullptr, read), 0u); }),
              "DRAM Vref is set to external\n");
}

// Command 31 takes a mode in args[0], a 20-bit pattern in args[1] and a DCT in args[2]. It has to
// move the DCT selection to reach the banks, so the test plants a selection first and expects it
// back.
TEST_P(YRMcDispatch, DctEdcErrorsInjectIntoTheDctsNamed)
{
    Dram().Function1().SetDword(kYrDctSelect, 0x284);
    // All ones in the target bank show which bits the command replaces. Bits 25:24 take the mode
    // and bits 19:0 the pattern, while the others stay set, which gives 0xFEF12345.
    SetF2(0xB40, 0xFFFFFFFF, 2);
    std::uint32_t args[3] = {2, 0x12345, 2};
    ASSERT_EQ(Gddr5(31, nullptr, args), 0u);
    // The DCT's code d << 1 selects bank d.
    EXPECT_EQ(F2(0xB40, 2), 0xFCF00000u | 0x2012345u);
    EXPECT_EQ(Dram().Function1().Dword(kYrDctSelect), 0x284u);

    args[0] = 1;
    // 0xFFFFFFFF stands for every DCT, so all four banks must now hold mode 1 in bits 25:24 and
    // the same pattern.
    args[2] = 0xFFFFFFFF;
    ASSERT_EQ(Gddr5(31, nullptr, args), 0u);
    for (std::uint32_t bank = 0; bank < 4; ++bank) {
        EXPECT_EQ(F2(0xB40, bank) & 0x30FFFFF, 0x1012345u) << bank;
    }
    args[0] = 3;
    args[2] = 4;
    ASSERT_EQ(Gddr5(31, nullptr, args), 0u);
    // The call with mode 3 and DCT 4 answers success, yet bits 25:24 of bank 0 still read 1.
    EXPECT_EQ(F2(0xB40, 0) & 0x3000000, 0x1000000u);
}

// The three counter commands work on one register in turn, each starting from the word left by the
// one before. The expected values therefore depend on the order 3, 4, 15.
TEST_P(YRMcDispatch, CounterSelectsReplayAndIndexedAccess)
{
    std::uint32_t args[3] = {0, 0x123, 0xCAFE};
    SetF2(0xDE0, 0x12345678);
    SetF2(0xDDC, 0xC0000007);
    ASSERT_EQ(Gddr5(3, nullptr, args), 0u);
    // Bytes 1 and 3 become 0xA2 and bytes 0 and 2 are kept, so 0x12345678 turns into 0xA234A278.
    // In 0xDDC the top two bits are dropped and the 7 stays.
    EXPECT_EQ(F2(0xDE0), (0x12345678u & 0xFF00FF) | 0xA200A200);
    EXPECT_EQ(F2(0xDDC), 7u);
    ASSERT_EQ(Gddr5(4, nullptr, args), 0u);
    // Only bytes 0 and 2 change now: 0x34 and 0x78 both reduce to 0x10 under the mask, and 0x91 is
    // put in, giving 0xA291A291. Command 15 then leaves that same word.
    EXPECT_EQ(F2(0xDE0), (0xA234A278u & ~0x6E006Eu) | 0x910091);
    ASSERT_EQ(Gddr5(15, nullptr, args), 0u);
    EXPECT_EQ(F2(0xDE0), 0xA291A291u);

    ASSERT_EQ(Gddr5(1, nullptr, args), 0u);
    EXPECT_EQ(F2(0xE64), 0x4000000u);
    // Command 1 left bit 26 of 0xE64 set. SetReplay(1) clears it and leaves bits 1:0 of 0x9F3 set
    // with bit 5 clear.
    ASSERT_TRUE(Control().SetReplay(1));
    EXPECT_EQ(F2(0xE64), 0u);
    EXPECT_EQ(Reg(0x9F3) & 0x23, 3u);

    // Command 19 writes args[2] to the indexed word args[1], and 18 reads the word back through
    // the in/out dword. The model is checked in between, so a write and a read that are wrong in
    // the same way cannot hide each other.
    ASSERT_EQ(Gddr5(19, nullptr, args), 0u);
    EXPECT_EQ(Dram().Function2().PeekIndexed(kYrStartBank, 0x123), 0xCAFEu);
    std::uint32_t value = 0;
    ASSERT_EQ(Gddr5(18, &value, args), 0u);
    EXPECT_EQ(value, 0xCAFEu);
    // Commands no part of the control answers.
    for (const std::uint32_t command : {5u, 14u, 16u, 24u}) {
        EXPECT_NE(Gddr5(command, &value, args), 0u) << command;
    }
}

// The numbered commands that reach the offsets, the dumps and the EDC tools.
TEST_P(YRMcDispatch, CommandsReachTheOffsetsTheDumpsAndTheEdcTools)
{
    // 6-9 are the offset modes 0, 2, 1, 3: the same words as the control's own call.
    const auto offsetWords = [] {
        // Gathers sixteen words, four from each bank: the indexed words 1 and 9 and the registers
        // 0xDD0 and 0xDD4.
        std::vector<std::uint32_t> words;
        for (std::uint32_t bank = 0; bank < 4; ++bank) {
            for (const std::uint32_t index : {1u, 9u}) {
                words.push_back(Dram().Function2().PeekIndexed(bank, index));
            }
            words.push_back(F2(0xDD0, bank));
            words.push_back(F2(0xDD4, bank));
        }
        return words;
    };
    std::uint32_t values[5] = {4, 3, static_cast<std::uint32_t>(-5), 0, 7};
    // Indexed by command - 6, so command 7 is mode 2 and command 8 is mode 1.
    constexpr std::uint32_t kModes[] = {0, 2, 1, 3};
    for (std::uint32_t command = 6; command <= 9; ++command) {
        const std::vector<std::uint32_t> before = offsetWords();
        ASSERT_EQ(
            PRAVIK_MC_Gddr5Functions(handle, command, nullptr, reinterpret_cast<char*>(values)), 0u)
            << command;
        const std::vector<std::uint32_t> dispatched = offsetWords();
        // The command must change something first, or the comparison after the direct call would
        // pass with neither doing any work. The direct call repeats the same values, so the words
        // must also stay as they are on a second setting.
        EXPECT_NE(dispatched, before) << command;
        ASSERT_TRUE(Control().SetChannelOffsets(kModes[command - 6],
                                                reinterpret_cast<const std::int32_t*>(values)));
        EXPECT_EQ(offsetWords(), dispatched) << command;
    }
    // Command 6 accepted this array with 4 in its first place and refuses it with 1.
    values[0] = 1;
    EXPECT_NE(PRAVIK_MC_Gddr5Functions(handle, 6, nullptr, reinterpret_cast<char*>(values)), 0u);
    // The control's own table is captured first and serves as the expected text for command 10, so
    // the test does not spell out the format.
    const std::string table = CapturedStdout([] { EXPECT_TRUE(Control().ShowTrainingOffsets()); });
    std::uint32_t args[3] = {};
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(Gddr5(10, nullptr, args), 0u); }), table);

    for (const auto& [command, file] :
         {std::pair{11u, "mcframe.log"}, std::pair{12u, "mcphase.log"},
          std::pair{13u, "mctrainf.log"}}) {
        // A file left from before would satisfy the existence check, so it is removed before each
        // command.
        std::filesystem::remove(file);
        ASSERT_EQ(Gddr5(command, nullptr, args), 0u) << command;
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    std::filesystem::remove("mcregseq.log");
    ASSERT_EQ(Misc(19), 0u);
    EXPECT_TRUE(std::filesystem::exists("mcregseq.log"));
    bool clean = false;
    // The direct call supplies both the verdict and the text. Command 7 must answer success
    // exactly when the check passes, whatever the board's state is.
    const std::string status = CapturedStdout([&] { clean = Control().CheckFAStatus(); });
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(Misc(7) == 0u, clean); }), status);

    // The word is split as 0x12, 0xB and 1, that is major 18, minor 11 and configuration 1. The
    // code is 100 * 18 + 10 * 11 + 1 = 1911, and the text shows the major in hundredths.
    Dram().Function2().PokeIndexed(kYrStartBank, 0x9F, 0x12B1);
    std::uint32_t code = 0;
    char text[32] = {};
    ASSERT_EQ(PRAVIK_MC_Gddr5Functions(handle, 17, &code, text), 0u);
    EXPECT_EQ(code, 1911u);
    EXPECT_STREQ(text, "0.18, 11");

    // The monitor's settings, a refused run, then a run whose threshold no rate reaches.
    std::uint32_t setting = 0;
    ASSERT_EQ(Gddr5(26, &setting, args), 0u);
    EXPECT_EQ(Control().EdcMonitorSettings().intervalMs, 0u);
    // Command 28 itself answers success even when the run is refused; the verdict comes back in
    // this dword. Starting from 7 shows that the 1 was really written.
    std::uint32_t failed = 7;
    ASSERT_EQ(Gddr5(28, &failed, args), 0u);
    EXPECT_EQ(failed, 1u) << "an interval of 0 is refused";
    // Command 25 sets the threshold, 26 the interval and 27 the duration. They are kept between
    // calls, so all three have to be set before command 28 runs again.
    setting = 0xFFFFFFFF;
    ASSERT_EQ(Gddr5(25, &setting, args), 0u);
    setting = 100;
    ASSERT_EQ(Gddr5(26, &setting, args), 0u);
    setting = 1;
    ASSERT_EQ(Gddr5(27, &setting, args), 0u);
    EXPECT_EQ(Control().EdcMonitorSettings().durationS, 1u);
    EXPECT_NE(Gddr5(27, nullptr, args), 0u);
    CapturedStdout([&] { ASSERT_EQ(Gddr5(28, &failed, args), 0u); });
    EXPECT_EQ(failed, 0u);

    // Error injection: a channel above 1 is refused, MCD 4 reaches the tile check.
    std::uint32_t inject[3] = {0x1234, 2, 0};
    EXPECT_EQ(CapturedStdout([&] { EXPECT_NE(Gddr5(29, nullptr, inject), 0u); }),
              "Invalid parameter\n");
    inject[1] = 1;
    inject[2] = 4;
    EXPECT_NE(Gddr5(30, nullptr, inject), 0u);
    inject[2] = 0xFFFFFFFF;
    ASSERT_EQ(Gddr5(30, nullptr, inject), 0u);
    std::uint32_t enable = 0;
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    // Bits 4 and 2 of 0x1234 do not come back, which leaves 0x1220.
    EXPECT_EQ(setting, 0x1220u);
    EXPECT_EQ(enable, 1u);
}

// Saves the 16 KB, overwrites them with another pattern and loads the file, so the old contents
// can only come from the file.
TEST_P(YRMcDispatch, FrameBufferFileSavedAndLoaded)
{
    FillVram(0x1234);
    Vram().Poke(0, 0);
    Vram().Poke(4, 0xAB);
    ASSERT_EQ(Misc(1), 0u);
    const std::vector<std::string> lines = LinesOf(kSaveFile);
    ASSERT_EQ(lines.size(), kSaveDwords);
    // Values are written in lower-case hexadecimal with no prefix and no leading zeros, so 0 is
    // one digit and 0xAB is two.
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "ab");
    FillVram(0x5555);
    ASSERT_EQ(Misc(2), 0u);
    EXPECT_EQ(Vram().Peek(4), 0xABu);
    // Dword 2 of the first pattern is 0x3C6EF362 XOR 0x1234 = 0x3C6EE156. The product is cut to 32
    // bits just as in FillVram.
    EXPECT_EQ(Vram().Peek(8), 0x1234u ^ (2 * 0x9E3779B1u));
    // The display pulse: each controller set, then cleared.
    for (const std::uint32_t reg : kDisplayControllers) {
        // The writes are counted from the start of the trace, so the save and the load together
        // make only one pulse.
        EXPECT_EQ(RegisterWrites(reg), (std::vector<std::uint32_t>{1, 0})) << std::hex << reg;
    }
}

TEST_P(YRMcDispatch, AMissingOrBadSaveFileWritesNothing)
{
    FillVram(0x77);
    std::string out = CapturedStdout([&] { EXPECT_NE(Misc(2), 0u); });
    EXPECT_EQ(out, "FB save/restore file could not be opened.\n");
    // The display is set and released even though the file could not be opened, so a failed load
    // does not leave it held.
    EXPECT_EQ(RegisterWrites(kDisplayControllers[0]).size(), 2u);

    {
        std::ofstream file(kSaveFile);
        // The first line is a valid dword and the second is not. Dword 0 must still keep its
        // pattern, so the whole file is checked before the first write, and the log counts lines
        // from 1.
        file << "1\nzz\n";
    }
    EXPECT_NE(Misc(2), 0u);
    EXPECT_TRUE(VramHolds(0x77));
    EXPECT_EQ(LogLines("mcl0ad.txt line 2 holds no dword, nothing restored").size(), 1u);

    // A save that cannot be written fails.
    std::filesystem::remove(kSaveFile);
    // A directory at the file's name makes opening it for writing fail, whatever the permissions
    // of the user running the test.
    std::filesystem::create_directory(kSaveFile);
    EXPECT_EQ(Misc(1), 1u);
    EXPECT_EQ(LogLines("CYarrelMcControl - cannot write mcl0ad.txt").size(), 1u);
}

TEST_P(YRMcDispatch, ScramblingKeepsTheFrameBufferWithoutItsFile)
{
    // The file cannot be written: the control's own save keeps video memory.
    std::filesystem::create_directory(kSaveFile);
    struct Case {
        std::uint32_t command;
        std::uint32_t before;
        std::uint32_t after;
        std::uint32_t state;
    };
    // Command 3 sets bits 0 and 2 of 0x9D5, command 4 sets bit 0 and clears bit 2, and command 5
    // clears bit 0. Bit 4 is kept in each case, and the state that command 6 reports equals bit 0.
    for (const Case c : {Case{3, 0x10, 0x15, 1}, Case{4, 0x14, 0x11, 1}, Case{5, 0x15, 0x14, 0}}) {
        FillVram(c.command);
        SetReg(0x9D5, c.before);
        // The count starts after the fill, so it covers only what the command itself writes.
        const std::size_t before = c.command == 3 ? TraceLines(kVramWrite).size() : 0;
        ASSERT_EQ(Misc(c.command), 0u) << c.command;
        if (c.command == 3) {
            // Every dword written back through the memory window.
            EXPECT_EQ(TraceLines(kVramWrite).size() - before, kSaveDwords);
        }
        EXPECT_EQ(Reg(0x9D5), c.after) << c.command;
        // The seed is the command number, so contents left from an earlier round would not pass.
        EXPECT_TRUE(VramHolds(c.command)) << c.command;
        std::uint32_t state = 7;
        ASSERT_EQ(Misc(6, &state), 0u);
        EXPECT_EQ(state, c.state);
    }
}

TEST_P(YRMcDispatch, StatusFields)
{
    SetReg(0x325, 0x19);
    SetReg(0xA36, 0x10000);
    SetReg(0x9EB, 1);
    SetReg(0x16D0, 0x80000000);
    // Bit 5 is added to what the board already holds in 0xE00, so its other fields stay as they
    // were.
    SetF2(0xE00, F2(0xE00) | 0x20);
    SetF2(0xF38, 0xA000);
    const std::pair<std::uint32_t, std::uint32_t> fields[] = {{11, 3},   {12, 1}, {13, 1}, {15, 1},
                                                              {16, 0xA}, {17, 1}, {18, 1}};
    for (const auto& [command, expected] : fields) {
        // No expected field equals 0xDEAD, so a command that answers success without writing its
        // output is caught.
        std::uint32_t value = 0xDEAD;
        ASSERT_EQ(Misc(command, &value), 0u) << command;
        EXPECT_EQ(value, expected) << command;
    }
    for (const std::uint32_t command : {0u, 8u, 9u, 10u, 20u}) {
        std::uint32_t value = 0;
        EXPECT_NE(Misc(command, &value), 0u) << command;
    }
}

TEST_P(YRMcDispatch, DmaCopiesInChunksAndFailsOnAStuckEngine)
{
    Vram().Poke(0x2FFC, 0x1357);
    // The arguments after the handle are source 0, chunk 0x1000, destination 0x10000 and size
    // 0x3000. That makes three engine copies, and the last source dword, 0x2FFC, lands at 0x12FFC.
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x1000, 0x10000, 0x3000), 0u);
    EXPECT_EQ(Dma().Dma().Copies(), 3u);
    EXPECT_EQ(Vram().Peek(0x12FFC), 0x1357u);
    // A chunk of 0 and one of 0x200001 are both refused before the engine is started, so the copy
    // count stays at 3.
    EXPECT_NE(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0, 0x1000, 0x1000), 0u);
    EXPECT_NE(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x200001, 0x1000, 0x1000), 0u);
    EXPECT_EQ(Dma().Dma().Copies(), 3u);
    Dma().DmaBusy().SetNever(true);
    EXPECT_NE(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x1000, 0x1000, 0x3000), 0u);
    // The first chunk is started, its wait fails, and the remaining two are never started, so the
    // count rises by one instead of three.
    EXPECT_EQ(Dma().Dma().Copies(), 4u);
}

TEST_P(YRMcDispatch, TuningOperations)
{
    // Address bits 9 and 10 choose among the remapped channels 3, 2, 1, 0.
    const std::pair<std::uint32_t, std::uint32_t> addresses[] = {
        {0, 3}, {0x200, 2}, {0x400, 1}, {0x600, 0}};
    for (const auto& [address, expected] : addresses) {
        std::uint32_t channel = 99;
        ASSERT_TRUE(Control().AddressToChannel(address, &channel));
        EXPECT_EQ(channel, expected) << std::hex << address;
    }
    std::uint32_t code = 0;
    ASSERT_TRUE(Control().GetMemoryModuleCode(&code));
    EXPECT_EQ(code, 127u);

    struct Offset {
        std::int32_t value;
        std::uint8_t kind;
        bool f2;
        std::uint32_t reg;
        std::uint32_t expected;
    };
    // The kind picks the register and the fields. The magnitude goes into one field, and a
    // separate bit is set for a positive value: 5 of kind 1 is 5 << 24 with bit 10, and -5 has the
    // same magnitude without it. For kind 3 the magnitude sits in bits 3:2 and the sign in bit 1,
    // so 3 gives 0x0F and -3 gives 0x0D.
    const Offset offsets[] = {{5, 1, false, 1, 0x05000400},  {-5, 1, false, 1, 0x05000000},
                              {3, 3, true, 0xDD4, 0x0F},     {-3, 3, true, 0xDD4, 0x0D},
                              {7, 4, false, 1, 0x00070004},  {-7, 4, false, 1, 0x00070000},
                              {2, 6, true, 0xDD0, 0x0B0000}, {-2, 6, true, 0xDD0, 0x090000}};
    for (const Offset& o : offsets) {
        if (o.f2) {
            // Each row starts from a zeroed word, because the expected value is the entire word
            // and the rows share registers.
            SetF2(o.reg, 0);
        } else {
            Dram().Function2().PokeIndexed(kYrStartBank, o.reg, 0);
        }
        ASSERT_TRUE(Control().SetOffset(o.value, o.kind));
        const std::uint32_t got =
            o.f2 ? F2(o.reg) : Dram().Function2().PeekIndexed(kYrStartBank, o.reg);
        EXPECT_EQ(got, o.expected) << o.value << " kind " << int{o.kind};
    }

    Control().SetDisplayHold(1);
    EXPECT_EQ(Reg(0xCC) & 1, 1u);
    // Holding sets bit 0 with bit 24 clear, and releasing gives the reverse. The two calls are
    // checked on different registers, 0x1B9C and 0x4A9C.
    EXPECT_EQ(Reg(0x1B9C) & 0x1000001, 1u);
    Control().SetDisplayHold(0);
    EXPECT_EQ(Reg(0xCC) & 1, 0u);
    EXPECT_EQ(Reg(0x4A9C) & 0x1000001, 0x1000000u);
}

TEST_P(YRMcDispatch, GroupListOfGddr5Memory)
{
    SetReg(0x9D8, 0x1234ABCD);
    std::uint32_t args[3] = {};
    std::uint32_t value = 0;
    // The return value is compared with the board's memory type, so the same line expects success
    // on GDDR5 and a refusal on DDR3.
    const std::string out =
        CapturedStdout([&] { EXPECT_EQ(Gddr5(20, &value, args) == 0u, IsGddr5()); });
    if (IsGddr5()) {
        EXPECT_EQ(out, " MC_ARB_RAMCFG, INIT, 0x1234ABCD\n");
        EXPECT_EQ(value, 0x1234ABCDu);
    } else {
        EXPECT_EQ(out, "MCGLIST is for GDDR5 only\n");
        EXPECT_EQ(value, 0u);
    }
}

TEST_P(YRMcDispatch, DelayCodesKeptAtOneHundredTwentySevenOnlyToggleTheEnables)
{
    // 127 means that a code is left alone, so with five of them only the enable bits may move.
    // Starting at 0xFF shows which are cleared: 0x0A keeps bits 1 and 3.
    SetF2(0xE68, 0xFF);
    const std::size_t before = Mark();
    ASSERT_TRUE(Control().SetDelayCodes(127, 127, 127, 127, 127, 'W'));
    EXPECT_EQ(Dram().Function2().PeekIndexed(kYrStartBank, 0x12B), 0u);
    EXPECT_EQ(F2(0xE68), 0xAu);
    EXPECT_EQ(F2(0xCE8), 0u);
    // Only the writes after the mark count, and they must be one pulse, 1 and then 0.
    EXPECT_EQ(RegisterWrites(0x82B, before), (std::vector<std::uint32_t>{1, 0}));
    // The offset sync at the end: F2 0x69C bit 0 raised and dropped.
    EXPECT_EQ(F2(0x69C) & 1, 0u);
    EXPECT_FALSE(Control().SetDelayCodes(-1, 127, 127, 127, 127, 'W'));
}

TEST_P(YRMcDispatch, WriteAndReadDelayCodesReachEveryMirror)
{
    ASSERT_TRUE(Control().SetDelayCodes(3, 4, 5, 6, 7, 'W'));
    const auto indexed = [](std::uint32_t index) {
        return Dram().Function2().PeekIndexed(kYrStartBank, index);
    };
    // Five different codes make a swapped argument visible. Each code is repeated in every byte of
    // its registers; the first fills only the low half of 0x12B, so the rest is masked off.
    EXPECT_EQ(indexed(0x12B) & 0xFFFF, 0x0303u);
    for (const std::uint32_t index : {0x12Cu, 0x12Du, 0x13Cu, 0x13Du, 0x12Eu, 0x13Eu}) {
        EXPECT_EQ(indexed(index), 0x04040404u) << std::hex << index;
    }
    EXPECT_EQ(indexed(0x13F), 0x05050505u);
    // The third code fills the whole of 0x13F but only the upper half of 0x13B.
    EXPECT_EQ(indexed(0x13B) >> 16, 0x0505u);
    for (const std::uint32_t index : {0x120u, 0x127u, 0x130u, 0x137u, 0x12Au, 0x13Au}) {
        EXPECT_EQ(indexed(index), 0x06060606u) << std::hex << index;
    }
    for (const std::uint32_t index : {0x128u, 0x138u, 0x129u, 0x139u}) {
        EXPECT_EQ(indexed(index), 0x07070707u) << std::hex << index;
    }

    // Read delays: d3 3 gives the DLL code 4 in bits 24-26 and 20-22 with bit 28.
    ASSERT_TRUE(Control().SetDelayCodes(2, 127, 3, 127, 127, 'R'));
    EXPECT_EQ(indexed(0x118), 0x02020202u);
    EXPECT_EQ(F2(0xD30), 0x14400000u);
    EXPECT_EQ(F2(0xD4C), F2(0xD30));
    EXPECT_EQ(F2(0xFA0) & 0x300, 0x300u);
    // With both DLL fields at 4 the result is (25 - 4 - 4) * 5 = 85. Further down, with the DLL
    // off, the same call gives 0.
    EXPECT_EQ(Control().GetReadDelayCode(), (25 - 4 - 4) * 5);
    Control().RestartReadDll();
    // The restart leaves bit 24 set and keeps bits 9:8, which the read delays had set.
    EXPECT_EQ(F2(0xFA0), 0x1000300u);
    // 63 switches the read DLL off.
    ASSERT_TRUE(Control().SetDelayCodes(127, 127, 63, 127, 127, 'R'));
    EXPECT_EQ(indexed(0xE9), 0x10101010u);
    EXPECT_EQ(F2(0xFA4), 0x3000000u);
    EXPECT_EQ(Control().GetReadDelayCode(), 0);
}

TEST_P(YRMcDispatch, PerfCountersOfEachDct)
{
    ASSERT_TRUE(Control().SelectPerfCounterEvent(4));
    EXPECT_EQ(Reg(0x9F7), 0x1A540FC0u);
    EXPECT_EQ(Reg(0x9C6) & 0xFFFF, 0x1813u);
    EXPECT_EQ(Reg(0x9F6), 0x1FFF000u);
    // Clearing 0x9F6 makes the second enable visible, while 0x9F7 must keep the event chosen by
    // the first call.
    SetReg(0x9F6, 0);
    EXPECT_TRUE(Control().SelectPerfCounterEvent(6)) << "a mode without an event enables";
    EXPECT_EQ(Reg(0x9F7), 0x1A540FC0u);
    EXPECT_EQ(Reg(0x9F6), 0x1FFF000u);
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        // Each copy gets its own pair of counts, 10 and 20 in copy 0 and 11 and 21 in copy 1, so a
        // record read from the wrong copy would not match.
        Dram().PokeMc(copy, 0x9F8, 10 + copy);
        Dram().PokeMc(copy, 0x9F9, 20 + copy);
    }
    std::uint32_t record[26] = {};
    record[12] = 1000;
    ASSERT_TRUE(Control().ReadPerfCounters(1, record));
    EXPECT_EQ(record[0], 10u);
    EXPECT_EQ(record[1], 20u);
    EXPECT_EQ(record[2], 11u);
    EXPECT_EQ(record[3], 21u);
    // Dword 12 is a running total: the 1000 already there grows by 10 + 20 and 11 + 21 to 1062. A
    // caller has to clear the record to start from zero.
    EXPECT_EQ(record[12], 1000u + 30 + 32);

    // DCT 1 is bank 0, DCT 0 bank 1.
    SetF2(0xDEC, 5, 1);
    SetF2(0xDF0, 6, 0);
    std::uint32_t sums[26] = {};
    ASSERT_TRUE(Control().ReadPerfCounters(0, sums));
    EXPECT_EQ(sums[13], 5u);
    // The per-DCT counts form pairs from dword 13 on, so the second counter of DCT 1 is 13 + 2 * 1
    // + 1 = 16. Dword 25 is their total, 5 + 6.
    EXPECT_EQ(sums[16], 6u);
    EXPECT_EQ(sums[25], 11u);

    // One channel: only the first dword is written.
    for (std::uint32_t copy = 0; copy < sim::YarrelDramControllerBlocks::kMcCopies; ++copy) {
        // Bits 15:12 at 0 are the code for one channel, and every MC copy must agree, whichever
        // one is read.
        Dram().PokeMc(copy, 0x801, 0);
    }
    std::uint32_t untouched[26];
    // The filler marks dwords that were not written. One of the 26 becomes 0 and the other 25 must
    // keep it.
    std::fill(std::begin(untouched), std::end(untouched), 0xAAAAAAAAu);
    ASSERT_TRUE(Control().ReadPerfCounters(1, untouched));
    EXPECT_EQ(untouched[0], 0u);
    EXPECT_EQ(std::count(std::begin(untouched), std::end(untouched), 0xAAAAAAAAu), 25);
}

TEST_P(YRMcDispatch, ClockSyncStepsEveryDctOfNonGddr5MemoryAndGivesTheSelectionBack)
{
    for (std::uint32_t bank = 0; bank < 4; ++bank) {
        SetF2(0xD5C, 0xFF, bank);
    }
    Dram().Function1().SetDword(kYrDctSelect, 0x284);
    ASSERT_EQ(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    for (std::uint32_t bank = 0; bank < 4; ++bank) {
        // On DDR3 the sync clears bits 7:6 and 3:2, turning 0xFF into 0x33. GDDR5 banks are left
        // alone.
        EXPECT_EQ(F2(0xD5C, bank), IsGddr5() ? 0xFFu : 0x33u) << bank;
    }
    EXPECT_EQ(Dram().Function1().Dword(kYrDctSelect), 0x284u);

    // The write delays reset the DLLs of every DCT and pulse the displays.
    std::uint32_t clk = 1;
    const std::size_t before = Mark();
    ASSERT_EQ(PRAVIK_MC_SetWdly(handle, &clk, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0u);
    for (std::uint32_t bank = 0; bank < 4; ++bank) {
        // The banks carry on from the state above: GDDR5 loses bits 7:6 and goes from 0xFF to
        // 0x3F, while DDR3 already reads 0x33 and stays there.
        EXPECT_EQ(F2(0xD5C, bank), IsGddr5() ? 0x3Fu : 0x33u) << bank;
    }
    EXPECT_EQ(RegisterWrites(kDisplayControllers[5], before), (std::vector<std::uint32_t>{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Boards, YRMcDispatch, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test

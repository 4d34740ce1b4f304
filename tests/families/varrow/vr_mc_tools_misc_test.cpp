// The Varrow memory-controller control's miscellaneous functions through PRAVIK_MC_MiscFunctions
// on simulated boards: status fields, the frame-buffer file, scrambling, the display pulse and
// the tuning menu behind its recording seams.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/varrow/vr_mc_control_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tuning_menu_fakes.h"

namespace pravik::test {
namespace {

class VrMcMisc : public VrMcTest {
protected:
    // The frame-buffer file, the scrambling file and the menu's record are opened by relative
    // names, so the tests work in a scratch directory where no earlier file can be loaded by
    // mistake.
    void SetUp() override { std::filesystem::current_path(MakeScratchDir()); }
    void StartBoard(const nlohmann::json& registers = nlohmann::json::object(),
                    const nlohmann::json& smc = nlohmann::json::object())
    {
        Start(VrMcBoard(kVrGddr5Misc0, registers, smc));
    }
    // The export takes its last argument as a std::uint32_t pointer even where a function expects
    // text, hence the cast through void*. A return of 0 counts as success.
    bool Misc(std::uint32_t code, std::uint32_t* value = nullptr, char* text = nullptr) const
    {
        return PRAVIK_MC_MiscFunctions(handle, code, value,
                                       static_cast<std::uint32_t*>(static_cast<void*>(text))) == 0;
    }
    static sim::FrameBufferWindow& Video() { return VarrowBoard::Registers().VideoMemory(); }
};

TEST_F(VrMcMisc, StatusFunctionsReadTheirFieldsAndUnknownCodesTouchNothing)
{
    StartBoard({{"0x325", 0x1F},
                {"0xD43", 0x10000},
                {"0xACE", 0xA000},
                {"0x9EB", 1},
                {"0x16D0", 0x80000000},
                {"0x9D5", 1}},
               {{"0xC06001C8", "0x00280000"}});
    struct StatusCodeCase {
        std::uint32_t code;
        std::uint32_t value;
    };
    const StatusCodeCase cases[] = {{6, 1},    {11, 3}, {12, 1}, {13, 1},
                                    {16, 0xA}, {17, 1}, {18, 1}, {20, 5}};
    for (const StatusCodeCase& c : cases) {
        // The starting value matches no expected result, so a function that succeeds without
        // storing anything is caught.
        std::uint32_t value = 0xDEAD;
        EXPECT_TRUE(Misc(c.code, &value)) << c.code;
        EXPECT_EQ(value, c.value) << c.code;
    }
    // These codes go to the class directly, because the export maps its function numbers to
    // others.
    for (const std::uint32_t code : {0u, 19u, 21u}) {
        std::uint32_t value = 0;
        EXPECT_FALSE(VrMc().MiscFunctions(code, &value, nullptr)) << code;
    }
}

// Eight channels: four MCD columns, two groups of three halves; MC_SEQ_MISC_TIMING2 (TWEDC in
// bits 20:16) and MC_SEQ_CNTL (channel disables in bits 9:8) of each MCD.
TEST_F(VrMcMisc, TheFaStatusChecksEachMcdAndListsTheFailingHalves)
{
    // The rule of '=' is as long as the header: 29 characters for the row name and 11 for each
    // MCD.
    const std::string head = std::string(29, ' ') +
                             "MCC0       MCC1       MCC2       MCC3       \n" +
                             std::string(29, ' ') + "A0/A1/A2     B0/B1/B2     \n" +
                             std::string(29 + 4 * 11, '=') + "\n";
    struct FaCase {
        std::uint32_t twedc[4];
        std::uint32_t channelDisables[4];
        bool ok;
        const char* checks;
    };
    // A half fails when its channel-disable bit is set, bit 8 for half 0 and bit 9 for half 1:
    // 0x200 on MCD 1 lists B1, and 0x100 on MCD 2 lists C0. A TWEDC of 0x1F, all five bits set,
    // fails both halves of its MCD, while 0x1E passes. One failing half is enough for the function
    // to return failure.
    const FaCase cases[] = {
        {{0x1E, 0, 3, 0},
         {0, 0, 0, 0},
         true,
         "WEDC Training (TWEDC):    0x0000001e 0x00000000 0x00000003 0x00000000 \n"
         "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x0    0x0/0x0    0x0/0x0    0x0/0x0    \n\n"},
        {{0, 0, 0, 0},
         {0, 0x200, 0x100, 0},
         false,
         "WEDC Training (TWEDC):    0x00000000 0x00000000 0x00000000 0x00000000 \n"
         "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x0    0x0/0x1    0x1/0x0    0x0/0x0    \n\n"
         "FA Stat error detected in channels: B1 C0 \n\n"},
        {{0, 0, 0x1F, 0},
         {0, 0, 0, 0x300},
         false,
         "WEDC Training (TWEDC):    0x00000000 0x00000000 0x0000001f 0x00000000 \n"
         "MC_SEQ_CNTL.CHANNEL_DIS:   0x0/0x0    0x0/0x0    0x0/0x0    0x1/0x1    \n\n"
         "FA Stat error detected in channels: C0 C1 D0 D1 \n\n"},
    };
    StartBoard();
    for (const FaCase& c : cases) {
        for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
            // The low 16 bits are filled with ones so that a check which forgets to isolate the
            // TWEDC field prints a wrong value.
            VarrowBoard::Registers().PokeMcdRegister(mcd, 0xA2B, c.twedc[mcd] << 16 | 0xFFFF);
            VarrowBoard::Registers().PokeMcdRegister(mcd, 0xA25, c.channelDisables[mcd]);
        }
        // An unusual selection is used so that the function must restore what it found and cannot
        // pass by writing a fixed default.
        SetReg(kVrMcdSelect, 0x23);
        bool ok = !c.ok;
        EXPECT_EQ(CapturedStdout([&] { ok = Misc(7); }), head + c.checks);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(Reg(kVrMcdSelect), 0x23u) << "the selection given back";
    }
}

TEST_F(VrMcMisc, TheFileKeepsTheFrameBufferStartAndALoadWithoutItStillPulses)
{
    StartBoard();
    std::size_t mark = Mark();
    bool loaded = true;
    const std::string out = CapturedStdout([&] { loaded = Misc(2); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(out.find("FB save/restore file could not be opened."), std::string::npos);
    // The display pulse, 1 and then 0 on each of its registers, is given even though there was
    // nothing to load.
    for (const std::uint32_t reg : kVrDisplayPulse) {
        EXPECT_EQ(RegisterWrites(reg, mark), (std::vector<std::uint32_t>{1, 0})) << reg;
    }
    // The word at 0x3FFC, the last one of the first 16 KB, is overwritten between save and load,
    // so its return can only come from the file.
    Video().Poke(0x3FFC, 0x87654321);
    ASSERT_TRUE(Misc(1));
    Video().Poke(0x3FFC, 0);
    ASSERT_TRUE(Misc(2));
    EXPECT_EQ(Video().Peek(0x3FFC), 0x87654321u);
}

TEST_F(VrMcMisc, ScramblingChangesBetweenASaveAndALoad)
{
    // The upper bits 0xF0 must survive each change; only bits 0 and 2 move. Code 3 sets both
    // (0xF5), code 4 leaves bit 0 alone set (0xF1) and code 5 clears them (0xF0).
    StartBoard({{"0x9D5", 0xF0}});
    Video().Poke(0x100, 0x1234);
    ASSERT_TRUE(Misc(3));
    EXPECT_EQ(Reg(kVrArbMisc2), 0xF5u);
    // The content is saved before the switch and loaded after it, so the word reads the same under
    // the new setting.
    EXPECT_EQ(Video().Peek(0x100), 0x1234u);
    ASSERT_TRUE(Misc(4));
    EXPECT_EQ(Reg(kVrArbMisc2), 0xF1u);
    ASSERT_TRUE(Misc(5));
    EXPECT_EQ(Reg(kVrArbMisc2), 0xF0u);
    EXPECT_NE(ReadFile("mcl0ad.txt").find("1234\n"), std::string::npos);
}

TEST_F(VrMcMisc, TheTuningMenuRecordsItsCommandLinesWithoutRunningAProgram)
{
    StartBoard();
    // The first answer picks the menu item and the next ones are its values. The seams feed these
    // answers in and record the command line in menu.runs.
    RecordedTuningMenu menu{{1, 5}, {}};
    VrMc().SetTuningMenuSeams(menu.Seams());
    char program[] = "/bin/true";
    // The export maps its function numbers; the menu is reached through the class.
    CapturedStdout([&] {
        EXPECT_TRUE(VrMc().MiscFunctions(8, nullptr,
                                         static_cast<std::uint32_t*>(static_cast<void*>(program))));
    });
    // The single answer 5 is repeated for each channel, so the expected list follows the board's
    // channel count.
    std::string list;
    for (std::uint32_t k = 0; k < VrMc().GetChannelCount(); ++k) {
        list += (k == 0 ? "" : ",") + std::string("0x5");
    }
    // This has to stop the test on failure, since the next line indexes the first run.
    ASSERT_EQ(menu.runs.size(), 1u);
    EXPECT_EQ(menu.runs[0], (std::vector<std::string>{"/bin/true", "-mcdqtxoffset=" + list}));
    EXPECT_EQ(ReadFile("tunemenu.txt"), "/bin/true -mcdqtxoffset=" + list + "\n");
}

// The values each menu line shows are the bounds: the offset setters would carry a larger
// magnitude into the neighbouring fields.
TEST_F(VrMcMisc, TheTuningMenuRefusesValuesOutsideTheRangesItShows)
{
    StartBoard();
    struct MenuCase {
        std::vector<std::int32_t> answers;
        bool accepted;
    };
    // The cases sit on the edges of the ranges. Items 1 and 3 end at a magnitude of 0xFF, and
    // items 2 and 8 at 0x3F. Item 4 takes two values, the first from 8 to 0xF and the second up to
    // a magnitude of 0xF, and a single bad value refuses the item: {7, 0} fails on the first,
    // {0xF, 0x10} on the second.
    const MenuCase cases[] = {
        {{1, -0xFF}, true},        {{1, 0x100}, false},     {{3, -0x100}, false},
        {{2, 0x3F}, true},         {{8, -0x40}, false},     {{4, 8, -0xF}, true},
        {{4, 7, 0}, false},        {{4, 0xF, 0x10}, false}, {{5, 0, 0x10}, false},
        {{5, -1, 0}, false},       {{6, 0x10}, false},      {{7, 0xF}, true},
        {{10, 0x1F, 0x20}, false}, {{11, 0, -1}, false},    {{12, 0x1F, 0}, true},
    };
    char program[] = "/bin/true";
    for (const MenuCase& c : cases) {
        // An accepted case leaves this file behind, which would make a refused case after it look
        // as if it had been recorded.
        std::filesystem::remove("tunemenu.txt");
        RecordedTuningMenu menu{c.answers, {}};
        VrMc().SetTuningMenuSeams(menu.Seams());
        // Starting from the opposite of the expected answer makes the check fail if the call never
        // assigns it.
        bool done = !c.accepted;
        const std::string out = CapturedStdout([&] {
            done = VrMc().MiscFunctions(8, nullptr,
                                        static_cast<std::uint32_t*>(static_cast<void*>(program)));
        });
        EXPECT_EQ(done, c.accepted) << c.answers[0] << " " << c.answers[1];
        EXPECT_EQ(menu.runs.empty(), !c.accepted) << c.answers[0] << " " << c.answers[1];
        EXPECT_EQ(std::filesystem::exists("tunemenu.txt"), c.accepted) << c.answers[0];
        EXPECT_EQ(out.find("\nValue out of the item's range\n") != std::string::npos, !c.accepted)
            << out;
    }
}

// A save that cannot be written (a directory in the file's place) stops the change before
// MC_ARB_MISC2 and before anything is loaded into video memory.
TEST_F(VrMcMisc, ScramblingWithoutASaveChangesNothing)
{
    StartBoard({{"0x9D5", 0xF0}});
    std::filesystem::create_directory("mcl0ad.txt");
    Video().Poke(0x100, 0x1234);
    const std::size_t mark = Mark();
    // The three codes cover each scrambling change, and all of them depend on the same save.
    for (const std::uint32_t code : {3u, 4u, 5u}) {
        EXPECT_FALSE(Misc(code)) << code;
    }
    EXPECT_TRUE(RegisterWrites(kVrArbMisc2, mark).empty());
    // A load pulses the display even when its file is missing, so the absence of a pulse proves
    // that no load was tried.
    EXPECT_TRUE(RegisterWrites(kVrDisplayPulse[0], mark).empty()) << "no load, no pulse";
    EXPECT_EQ(Video().Peek(0x100), 0x1234u);
}

class VrMcGddr5Functions : public VrMcMisc {
protected:
    // The parameters are passed by reference because some functions answer in them: code 23 stores
    // the Vref settings there and code 17 a text.
    bool Gddr5(std::uint32_t code, std::vector<std::int32_t>& params, std::uint32_t* value)
    {
        return PRAVIK_MC_Gddr5Functions(handle, code, value,
                                        static_cast<char*>(static_cast<void*>(params.data()))) == 0;
    }
};

TEST_F(VrMcGddr5Functions, TheDramVrefIsSetReadAndSwitchedToExternal)
{
    StartBoard({{"0xA8C", 0x12340000}});
    std::uint32_t value = 0;
    // The value 60 is refused before anything is written, so the register keeps its start value.
    std::vector<std::int32_t> params = {0, 60, 0};
    std::string out = CapturedStdout([&] { EXPECT_FALSE(Gddr5(21, params, &value)); });
    EXPECT_NE(out.find("DRAM Vref parameter is out of range\n"), std::string::npos);
    EXPECT_EQ(Reg(0xA8C), 0x12340000u);

    params = {0, 50, -3};
    const std::size_t mark = Mark();
    CapturedStdout([&] { EXPECT_TRUE(Gddr5(21, params, &value)); });
    // The offset -3 is 0xD in four bits and is stored twice, as 0xDD in bits 11:4. The upper
    // half's 0x1234 is kept, with bit 23 added.
    EXPECT_EQ(Reg(0xA8C), 0x12340000u | 1u << 23 | 0xDDu << 4 | 1u << 3);
    // MR6 and MR7 issued through the mode-register command.
    EXPECT_EQ(RegisterWrites(0xA31, mark).size(), 2u);
    // Zeroing the parameters makes sure that the 50 and -3 below were read back from the board and
    // are not left over from the call that set them.
    params = {0, 0, 0};
    ASSERT_TRUE(Gddr5(23, params, &value));
    EXPECT_EQ(params[1], 50);
    EXPECT_EQ(params[2], -3);

    CapturedStdout([&] { EXPECT_TRUE(Gddr5(22, params, &value)); });
    // With the external reference selected there is no setting to report, so the read fails with a
    // message.
    out = CapturedStdout([&] { EXPECT_FALSE(Gddr5(23, params, &value)); });
    EXPECT_NE(out.find("DRAM Vref is set to external\n"), std::string::npos);
}

TEST_F(VrMcGddr5Functions, IoDebugWordsMonitorIdsAndUnknownCodes)
{
    StartBoard();
    SetReg(0xA78, 0x12345678);
    std::uint32_t value = 0;
    // Code 19 stores the third parameter at the IO-debug index given in the second, and code 18
    // reads that index back into value.
    std::vector<std::int32_t> params = {0, 0x1C5, 0x2468};
    ASSERT_TRUE(Gddr5(19, params, &value));
    ASSERT_TRUE(Gddr5(18, params, &value));
    EXPECT_EQ(value, 0x2468u);
    ASSERT_TRUE(Gddr5(3, params, &value));
    // The upper byte of each 16-bit half becomes 0xA2 and the lower one is kept: 0x1234 turns into
    // 0xA234 and 0x5678 into 0xA278.
    EXPECT_EQ(Reg(0xA78), 0xA234A278u);
    for (const std::uint32_t code : {0u, 31u}) {
        EXPECT_FALSE(Gddr5(code, params, &value)) << code;
    }
}

TEST_F(VrMcGddr5Functions, TheMicrocodeVersionAsNumberAndText)
{
    StartBoard();
    // In 0x3452 the byte 0x34 is 52 in decimal, followed by the digits 5 and 2. The number joins
    // all three as 5252, while the text has only the first two, "0.52, 5".
    VrMc().IoDebugWrite(0x9F, 0x3452);
    std::uint32_t value = 0;
    // Eight words give the text 32 bytes, and it needs 8 with its terminator.
    std::vector<std::int32_t> buffer(8, 0);
    ASSERT_TRUE(Gddr5(17, buffer, &value));
    EXPECT_EQ(value, 5252u);
    EXPECT_STREQ(static_cast<const char*>(static_cast<const void*>(buffer.data())), "0.52, 5");
}

}  // namespace
}  // namespace pravik::test

// The Glent Wattmode control on both APU boards of the shipped Glent machine, through the
// exports: the mode texts, mode changes through the power-state manager recorded in 0x184B,
// the restart of the library on the same machine, the DPM queries and report, the RLC load
// and the engine clock lowered around it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/apu_wattmode_exports.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Runs the exports against a simulated board and judges them by result codes, register contents,
// recorded register writes and log lines. A test calls Start() first, which builds the image with
// three power states and sets the handle that later calls pass; Restart() replaces that handle
// while the registers keep their values. The log and the register trace grow throughout a test, so
// a test that cares about later entries notes the current length first and looks from there.
// Mode() doubles as an action, because asking for the mode also records it in the scratch
// register.
constexpr std::uint32_t kModeScratch = 0x184B;
constexpr std::uint32_t kModeValid = 1u << 31;
constexpr std::uint32_t kDPMControl = 0x1B8;
constexpr std::uint32_t kDPMEnable = 1u << 18;
constexpr std::uint32_t kActiveLow = 0x1A1;
constexpr std::uint32_t kActiveHigh = 0x1A2;
constexpr std::uint32_t kStates = 0x19B;
constexpr std::uint32_t kRLCControl = 0xFC0;
constexpr std::uint32_t kRLCClocks = 0x3049;
constexpr std::uint32_t kRLCData = 0xFCC;
constexpr std::uint32_t kSCLKControl = 0x180;
constexpr std::uint32_t kEngineComponent = 0x80;

// Mode 0 boot (20000), mode 1 performance (20000, 40000), mode 2 video (40000, QVX clocks
// 54000 and 40000).
nlohmann::json ImageWithPowerStates(std::uint16_t deviceId)
{
    sim::WattmodeTable table;
    table.clockInfoSize = kApuClockInfoSize;
    // The clocks here have to agree with the other two tables below: 20000 is also the firmware
    // default and the boot engine clock of the system info, and 20000 and 40000 are its two engine
    // clocks.
    table.clockInfos = {ApuClockInfo(20000, 0), ApuClockInfo(40000, 1)};
    table.nonClockInfos = {{.classification = 0x0009},
                           {.classification = 0x0005},
                           {.classification = 0x0200, .extraClock1 = 54000, .extraClock2 = 40000}};
    // Both indices count from 0 into the arrays above. State 1 pairs non-clock record 1 with clock
    // records 0 and 1, giving levels of 20000 and 40000; state 2 has the single level of clock
    // record 1, 40000.
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1}},
                    {.nonClockIndex = 2, .clockIndices = {1}}};
    sim::GlentSystemInfo info;
    info.size = sim::kGlentSystemInfoSize;
    info.memoryClock = 53300;
    info.bootEngineClock = 20000;
    info.dentistVcoFrequency = 360000;
    info.engineClocks = {{{20000, 0, 64}, {40000, 1, 48}}};
    nlohmann::json image = GlentBoard::Image(deviceId);
    nlohmann::json& tables = image["dataTables"];
    tables[std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable)] = sim::FirmwareInfoTable(
        {.defaultEngineClock = 20000, .defaultMemoryClock = 53300, .referenceClock = 10000},
        {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200});
    tables["15"] = sim::WattmodeTableBytes(table);
    tables["30"] = sim::IntegratedSystemInfoTable(info);
    return image;
}

class GlWattmodeControl : public testing::TestWithParam<std::uint16_t>,
                          protected ApuWattmodeExports {
protected:
    // The block carries extra settings for the simulated hardware, such as a misreading RAM word,
    // and has to be in the board before board.Start(). The return type stays void because
    // ASSERT_NE leaves the function with a plain return.
    void Start(const nlohmann::json& block = nlohmann::json::object())
    {
        GlentBoard board = GlentApuBoard(GetParam());
        board.image = ImageWithPowerStates(GetParam());
        board.block = block;
        handle = board.Start();
        ASSERT_NE(handle, 0u);
    }
    // The library taken down with its devices and started again on the same machine.
    void Restart()
    {
        PRAVIK_Configure(0x20);
        ASSERT_EQ(PRAVIK_DeInitialize(), 0u);
        // The handle is taken anew because the tests go on using this member after the library has
        // come back.
        handle = InitializeToFirstDevice();
        ASSERT_NE(handle, 0u);
    }
    // A mode of the table other than the boot mode.
    std::uint32_t OtherMode() { return Mode() == 0 ? 1 : 0; }
    // The pool's save file of the board's APU at 1:0.0.
    static std::filesystem::path SaveFile()
    {
        return CStaticMemoryPoolManager::Instance(1, 0)->FileName();
    }
};

// Each test of the fixture runs once per device id. The board name becomes part of the test name,
// so it has to be unique and made of characters googletest accepts.
INSTANTIATE_TEST_SUITE_P(Boards, GlWattmodeControl, testing::Values(kGlentId, kHobrinId),
                         [](const auto& board) { return BoardName(board.param); });

TEST_P(GlWattmodeControl, ModeTextsOfTheTableForKindsZeroToTwo)
{
    Start();
    std::vector<std::string> texts;
    for (std::uint16_t kind = 0; kind < 3; ++kind) {
        char text[512] = {};
        ASSERT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, Mode(), kind), 0u) << kind;
        EXPECT_STRNE(text, "") << kind;
        texts.emplace_back(text);
    }
    EXPECT_NE(texts[0], texts[2]);
    char text[16] = {};
    // Kind 4 is refused even though the mode is valid, so the failure comes from the kind alone.
    EXPECT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, Mode(), 4), 1u);
}

TEST_P(GlWattmodeControl, AtTheBootModeNoActionIsTaken)
{
    Start();
    // The valid bit is clear, so the register names no mode yet. The middle bits are a marker that
    // recording a mode must carry over: with boot mode 0 the register becomes 0x80ABCD00.
    Write(kModeScratch, 0x00ABCD00);
    // This call has to precede the register read, since it is what writes the mode and the valid
    // bit.
    const std::uint32_t boot = Mode();
    EXPECT_EQ(Read(kModeScratch), kModeValid | 0x00ABCD00 | boot) << "the boot mode is recorded";
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
    EXPECT_THAT(LogLines("No action taken."), SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState"), IsEmpty());
}

TEST_P(GlWattmodeControl, AModeChangeIsRecordedWithTheValidBit)
{
    Start();
    Write(kModeScratch, 0x00ABCD00);
    const std::uint32_t boot = Mode();
    const std::uint32_t other = OtherMode();
    // With the other mode 1 the argument is 0x10001, which is cut to 1; the register then holds
    // 0x80ABCD01.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10000 | other), 0u) << "the low 16 bits count";
    EXPECT_EQ(Read(kModeScratch), kModeValid | 0x00ABCD00 | other);
    EXPECT_EQ(Mode(), other);
    EXPECT_THAT(LogLines("ZYM_EnableDynamicStateManagement : result = 1"), SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_DisableDynamicStateManagement : "), IsEmpty())
        << "the manager started at the boot mode knows where the hardware is";
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
    EXPECT_EQ(Mode(), boot);

    // The table has three modes, so 255 is refused and the mode set before stays in force.
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0xFF), 1u) << "beyond the table";
    EXPECT_EQ(Mode(), boot);
}

TEST_P(GlWattmodeControl, AScratchModeBeyondTheTableIsUnknownAndFails)
{
    Start();
    // The valid bit makes the low byte count as the current mode, here 127. The requested mode 0
    // does exist, so the failure comes from the recorded mode, and the register is left as it was.
    Write(kModeScratch, kModeValid | 0x7F);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), 1u);
    EXPECT_EQ(Read(kModeScratch), kModeValid | 0x7F);
    EXPECT_THAT(LogLines("current mode 127 names none of the"), SizeIs(1));
}

// The scratch register outlives the library; the pool's save file, written by this process,
// gives the manager back.
TEST_P(GlWattmodeControl, ARestartFindsTheModeAndTakesTheManagerBack)
{
    Start();
    const std::uint32_t boot = Mode();
    const std::uint32_t other = OtherMode();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
    Restart();
    // The mask 0x800000FF keeps the valid bit and the mode byte; the bits between are not seeded
    // here and are not compared.
    EXPECT_EQ(Read(kModeScratch) & (kModeValid | 0xFF), kModeValid | other);
    EXPECT_EQ(Mode(), other);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
    // A check for absence passes on any text that is never logged, so the spelling must stay that
    // of the real log line, which the test without a save file expects to find.
    EXPECT_THAT(LogLines("presistent storage restore failed"), IsEmpty());
    // The restored manager already knows the hardware is in the other mode, so no resynchronising
    // step is logged before the change.
    EXPECT_THAT(LogLines("ZYM_DisableDynamicStateManagement : "), IsEmpty());
    EXPECT_EQ(Mode(), boot);
}

TEST_P(GlWattmodeControl, TheSaveFileGoesAtTheBootModeAndAfterAModeBeyondTheTable)
{
    Start();
    const std::uint32_t boot = Mode();
    const std::uint32_t other = OtherMode();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
    Restart();
    // Checked after the library is back up, so this also shows that taking the manager back leaves
    // the file in place.
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
    Restart();
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "deleted at the boot mode";

    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
    // 0x100 has a low byte of 0, so a mode cut to 8 bits would pass as mode 0; within 16 bits it
    // is 256 and beyond the table. Besides failing, the request turns saving off.
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x100), 1u);
    Restart();
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "saving is off for the process";
    // The mode survives without the file because it comes from the scratch register.
    EXPECT_EQ(Mode(), other);
}

// With the mode flags cleared the manager is brought to the hardware's mode before every
// change away from it, and the pool is neither saved nor its file deleted.
TEST_P(GlWattmodeControl, WithoutTheModeFlagsEveryChangeResynchronisesAndNothingIsSaved)
{
    Start();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeModeFlags(handle, 1), 0u);
    const std::uint32_t boot = Mode();
    const std::uint32_t other = OtherMode();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
    EXPECT_THAT(LogLines("ZYM_DisableDynamicStateManagement : "), IsEmpty());
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
    // The count runs from the start of the log. It was zero after the first change, so both lines
    // belong to the change back to the boot mode.
    EXPECT_THAT(LogLines("ZYM_DisableDynamicStateManagement : "), SizeIs(2));
    // Leaves the boot mode before the restart, since at the boot mode the file would be absent
    // with the flags set as well.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
    Restart();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(Mode(), other);
}

// Started afresh while the hardware is in another mode, the manager is first brought to it:
// so when the save file is gone, and when it holds bytes this process did not write.
TEST_P(GlWattmodeControl, ARestartWithoutItsSaveFileStartsAfreshAndResynchronises)
{
    Start();
    const std::uint32_t boot = Mode();
    const std::uint32_t other = OtherMode();
    // Each pass begins and ends at the boot mode, so the second starts from the same state as the
    // first.
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "rewritten" : "removed");
        ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
        // The path is copied while the library is up, because the pool instance is asked for it.
        const std::filesystem::path saved = SaveFile();
        PRAVIK_Configure(0x20);
        ASSERT_EQ(PRAVIK_DeInitialize(), 0u);
        ASSERT_TRUE(std::filesystem::exists(saved)) << "a mode other than the boot mode is saved";
        // The size is read before the file is removed, so the replacement can have the same length
        // and differ in content alone. The temporary stream closes at the end of its statement,
        // which puts the bytes on disk before the library starts.
        const std::size_t size = std::filesystem::file_size(saved);
        std::filesystem::remove(saved);
        if (rewritten) {
            std::ofstream(saved, std::ios::binary) << std::string(size, '\x5A');
        }
        // Marks where this pass's restart begins in the log; otherwise the second pass could be
        // satisfied by lines of the first.
        const std::size_t from = LogLines().size();
        handle = InitializeToFirstDevice();
        ASSERT_NE(handle, 0u);
        ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
        std::vector<std::string> lines = LogLines();
        // The min keeps the erase within the vector should the log now be shorter than the mark.
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())));
        EXPECT_THAT(lines, Contains(HasSubstr("presistent storage restore failed!!, reverting "
                                              "to reinitialize.")));
        EXPECT_THAT(lines, Contains(HasSubstr("ZYM_DisableDynamicStateManagement : 1")));
        EXPECT_EQ(Mode(), boot);
    }
}

TEST_P(GlWattmodeControl, ForceWritesTheStateBeforeTheForceBit)
{
    Start();
    // Bit 15 is bit 7 of the second byte, which makes state 1 active and leaves state 2 inactive.
    Write(kActiveLow, 1u << 15);
    Write(kDPMControl, kDPMEnable | 0x5);
    // Taken after the seeding writes, so they do not count among the writes of the export.
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, kEngineComponent, 2), 1u) << "inactive";
    EXPECT_THAT(RegisterWrites(kDPMControl, from), IsEmpty());
    EXPECT_EQ(DPMStatus(9), 0u);
    ASSERT_EQ(PRAVIK_WM_ForceDPMState(handle, kEngineComponent, 1), 0u);
    // The low bits go from the seeded 5 to 1 while the force bit 0x8 is still clear, and a second
    // write sets that bit: 0x40005, 0x40001, 0x40009. Releasing the force clears 0x8 and leaves
    // the state at 1.
    EXPECT_THAT(RegisterWrites(kDPMControl, from),
                ElementsAre(kDPMEnable | 0x1, kDPMEnable | 0x8 | 0x1));
    EXPECT_EQ(DPMStatus(9), 1u);
    ASSERT_EQ(PRAVIK_WM_UnForceDPMState(handle, kEngineComponent), 0u);
    EXPECT_EQ(Read(kDPMControl), kDPMEnable | 0x1);
    EXPECT_EQ(DPMStatus(9), 0u);
    // State 1 is active, so the refusal is due to the component and not to the state.
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x83, 1), 1u) << "controller 1";
}

TEST_P(GlWattmodeControl, StatusAnswersFromTheDPMRegisters)
{
    Start();
    Write(kDPMControl, kDPMEnable);
    // The current state starts at bit 9 and the target state at bit 6. Different values, 5 and 3,
    // make a mix-up of the two fields show.
    Write(kStates, 5u << 9 | 3u << 6);
    EXPECT_EQ(DPMStatus(0), 2u) << "enabled";
    EXPECT_EQ(DPMStatus(1), 5u) << "current state";
    EXPECT_EQ(DPMStatus(4), 8u) << "states";
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kEngineComponent, 0, 0), 0u);
    EXPECT_EQ(Read(kDPMControl), 0u);
    EXPECT_EQ(DPMStatus(0), 0u);
}

TEST_P(GlWattmodeControl, ActiveStatesAreBitSevenOfEachByte)
{
    Start();
    // Bytes are taken lowest first: 0x80008000 marks states 1 and 3, and 0x00800080 marks states 4
    // and 6. The two registers hold eight bytes, so the ninth entry has none and reads 0.
    Write(kActiveLow, 0x80008000);
    Write(kActiveHigh, 0x00800080);
    EXPECT_THAT(ActiveStates(), ElementsAre(0, 1, 0, 1, 1, 0, 1, 0, 0));
}

TEST_P(GlWattmodeControl, DescriptionsAreCutAndTerminated)
{
    Start();
    struct Case {
        std::uint32_t state;
        std::uint32_t size;
        ExportResult result;
        const char* text;
    };
    // The size includes the terminator, so a size of 3 leaves two characters. States 3 and 7 are
    // below the count of 8 yet have no description, and fail just as state 8 does.
    const Case cases[] = {{0, 3, 0, "Lo"}, {1, 16, 0, "Medium"}, {2, 16, 0, "High"},
                          {3, 16, 1, ""},  {7, 16, 1, ""},       {8, 16, 1, ""}};
    for (const Case& c : cases) {
        // One byte longer than the largest size, so text[c.size] is a valid guard byte for size 16
        // as well.
        char text[17];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, kEngineComponent, 5, c.state, text, c.size),
                  c.result)
            << c.state;
        if (c.result == 0) {
            EXPECT_STREQ(text, c.text) << c.state;
        }
        EXPECT_EQ(text[c.size], 'x') << "nothing past the size, state " << c.state;
    }
}

TEST_P(GlWattmodeControl, ReportFollowsTheRegistersAndTheBufferSize)
{
    Start();
    char report[1024] = {};
    Write(kDPMControl, 0);
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), 0u);
    EXPECT_STREQ(report, "        Power Management Disabled.\n");

    Write(kDPMControl, kDPMEnable);
    Write(0x18F, 1u << 1 | 1u << 13);
    Write(0x191, 1u << 7);
    Write(kStates, 6u << 9 | 2u << 6);
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), 0u);
    const std::string text = report;
    // Each expected text opens with the preceding newline and the padding, so the match pins the
    // start of the line and its alignment.
    for (const char* line :
         {"\n                        ACPI : ON\n", "\n                   GEN2 PCIE : OFF\n",
          "\n                   IDCT SCLK : ON\n", "\n       SCLK Power Management : ON\n",
          "\n           Dynamic GFX clock : ON\n", "\n         CURRENT STATE : 6\n",
          "\n          TARGET STATE : 2\n", "\n    CURRENT SCLK INDEX : 6\n\n"}) {
        EXPECT_THAT(text, HasSubstr(line));
    }

    char small[12];
    std::memset(small, 'x', sizeof small);
    // Of the 12 bytes the export is told of 10: nine characters and a terminator at index 9. Byte
    // 10 must keep its 'x', and the cut still counts as success.
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, small, 10), 0u);
    EXPECT_EQ(std::string(small), text.substr(0, 9));
    EXPECT_EQ(small[10], 'x');
}

TEST_P(GlWattmodeControl, TheRLCImageIsLoadedReadBackAndStarted)
{
    Start();
    // Bit 1 is set beforehand so that its clearing can be seen; the register ends at 0x180000.
    Write(kRLCClocks, 0x2);
    const std::size_t from = TraceLines().size();
    // Asking for the mode already in force is enough to trigger the load, so these checks involve
    // no mode change.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u);
    const std::vector<std::uint32_t> words = RegisterWrites(kRLCData, from);
    // An ASSERT, because the lines below index up to word 1023.
    ASSERT_THAT(words, SizeIs(1024));
    EXPECT_EQ(words[443], 0u);
    EXPECT_EQ(words[1023], 0u);
    EXPECT_NE(words[0], words[1]);
    EXPECT_EQ(Read(kRLCControl), 1u);
    EXPECT_EQ(Read(kRLCClocks), 1u << 19 | 1u << 20) << "bit 1 cleared, 19 and 20 set";
    EXPECT_THAT(LogLines("CG_RLC_GFX_STATUS = 0x"), SizeIs(1));
    EXPECT_THAT(LogLines("RLC load error!"), IsEmpty());

    // The first load left the control register at 1, and a second request must then write no data
    // words.
    const std::size_t again = TraceLines().size();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u);
    EXPECT_THAT(RegisterWrites(kRLCData, again), IsEmpty()) << "a running RLC is kept";
}

TEST_P(GlWattmodeControl, ACorruptingRLCRamFailsTheLoadAndTheRLCStaysOff)
{
    // Word 17 of the RAM reads back as 0, so the comparison after the load fails.
    Start({{"glent_rlc_misreads", {{"17", "0x0"}}}});
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u) << "the mode change goes on";
    EXPECT_THAT(LogLines("RLC load error!"), SizeIs(1));
    EXPECT_EQ(Read(kRLCControl), 0u);
}

TEST_P(GlWattmodeControl, TheEngineClockIsLoweredAroundTheLoadAndGivenBack)
{
    Start();
    Write(kDPMControl, kDPMEnable);
    // The low seven bits hold the divider, here 0x12. The load runs with them at 0x7F and bit 8
    // kept, so 0x112 becomes 0x17F and is then put back.
    Write(kSCLKControl, 0x100 | 0x12);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u);
    EXPECT_THAT(RegisterWrites(kSCLKControl, from), ElementsAre(0x17F, 0x112));
    // DPM is off during the load and enabled again afterwards. The two registers are compared
    // separately, so their order relative to each other is not checked here.
    EXPECT_THAT(RegisterWrites(kDPMControl, from), ElementsAre(0u, kDPMEnable));
}

TEST_P(GlWattmodeControl, AnUnsettledDividerEndsTheWaitsAndGivesDPMBack)
{
    // The divider never reports its change as done, so the wait ends by its limit of 1000 reads.
    Start({{"dividers_unsettled", true}});
    Write(kDPMControl, kDPMEnable);
    const std::size_t from = TraceLines().size();
    // The result is not looked at; what counts is that the wait ends, no image word is written and
    // DPM is enabled again.
    PRAVIK_WM_SetWattmodeMode(handle, Mode());
    EXPECT_THAT(LogLines("SaveSCLK() - SCLK divider change not done after 1000 reads"), SizeIs(1));
    EXPECT_THAT(RegisterWrites(kRLCData, from), IsEmpty()) << "no load at full clock";
    EXPECT_EQ(Read(kDPMControl), kDPMEnable);
}

}  // namespace
}  // namespace pravik::test

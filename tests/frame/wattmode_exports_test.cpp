// The power-state exports over the test family's scripted power-state and SMC controls (the
// component translation, kinds, gates and result codes), over the power-state table object
// of a device's video BIOS (modes, VDDC list, text and binary dumps and overrides), and its
// upload to the simulated display driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/power_state_table_fixture.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// An output word still holding this pattern after a call shows that the export did not write it.
// Tests set it again before a check whenever an earlier call may have overwritten the word.
constexpr std::uint32_t kUntouchedWattmodeValue = 0xCAFEF00D;

// Starts the GPU with the given scripts; an empty optional leaves that control out. The scripts
// are set before the start, and the call record is cleared after it, so that ControlCalls() lists
// what the exports asked for and nothing from start-up.
DeviceHandle StartScripted(const std::optional<WattmodeScript>& wattmode,
                           const std::optional<SMCScript>& smc = std::nullopt)
{
    PowerScript().wattmode = wattmode;
    PowerScript().smc = smc;
    StartWithGpu();
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

TEST(WattmodeExports, ModesThroughThePowerStateControl)
{
    WattmodeScript script;
    script.mode = 2;
    script.text = "PERF: 600 MHz / 800 MHz";
    const DeviceHandle handle = StartScripted(script);
    std::uint32_t mode = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    // The script answers mode 2 although 3 was just set, so this shows that the export passes on
    // the control's answer and does not remember the last mode it was given.
    EXPECT_EQ(mode, 2u);
    // Nine bytes hold eight characters and the terminator, so the longer script text must come
    // back cut to "PERF: 60".
    char text[9];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, 1, 4), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(text[0], 'x');
    // The argument is 16 bits wide, so 0x10003 arrives as 3. That is within range, while the 4
    // above is refused.
    EXPECT_EQ(
        PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, 1, static_cast<uint16_t>(0x10003)),
        PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "PERF: 60");
    char report[64];
    EXPECT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), PRAVIK_RESULT_OK);
    EXPECT_STREQ(report, "PERF: 600 MHz / 800 MHz");
    // The query refused for its value 4 is missing from this list: the export turned it down
    // before asking the control.
    EXPECT_THAT(ControlCalls(),
                ElementsAre("SetWMMode(3)", "GetWMMode()", "QueryWattmodeMode(9, 1, 3)",
                            "QueryDPMStatusReport(64, 0)"));

    // The script is changed while the device runs, and the control obeys it from the next call on,
    // with no restart.
    PowerScript().wattmode->succeeds = false;
    mode = kUntouchedWattmodeValue;
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(mode, kUntouchedWattmodeValue);
    EXPECT_EQ(text[0], 'x') << "a failed query writes nothing";
    EXPECT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, 0), PRAVIK_RESULT_FAILED);
}

// Component 0x80 becomes index 0, and 0x82 to 0x89 become 0 to 7, that is the component less 0x82.
// So 0x80 and 0x82 both reach the control as 0, 0x83 as 1 and 0x89 as 7.
TEST(WattmodeExports, ForcedStatesByComponent)
{
    const DeviceHandle handle = StartScripted(WattmodeScript{});
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x82, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x89, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x83), PRAVIK_RESULT_OK);
    // These are the values just outside the accepted ones: below 0x80, in the gap at 0x81, and
    // above 0x89. None of them appears in the control's calls below.
    for (const std::uint32_t component : {0x7Fu, 0x81u, 0x8Au}) {
        EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, component, 1), PRAVIK_RESULT_FAILED);
    }
    EXPECT_EQ(LogLines("(Error) PRAVIK_ERROR : PRAVIK_WM_ForceDPMState() - component 0x81 is no "
                       "DPM component (0x80, 0x82 to 0x89)")
                  .size(),
              1u);
    // With this answer the call does reach the control, as the last recorded entry shows, but the
    // export reports a failure.
    PowerScript().wattmode->forceAnswer = 2;
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x80), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("ForceDPMState(0, 5)", "ForceDPMState(0, 1)", "ForceDPMState(7, 2)",
                            "UnForceDPMState(1)", "UnForceDPMState(0)"));
}

TEST(WattmodeExports, SupportKinds)
{
    const DeviceHandle handle = StartScripted(WattmodeScript{});
    // Expected results indexed by kind. Kind 3 gives 1 here because no display driver serves the
    // device; the upload tests add one and then get PRAVIK_RESULT_OK for the same kind.
    const ExportResult kinds[] = {0, 1, 0, 1, 1, 1, 1, 1};
    for (std::uint32_t kind = 0; kind < std::size(kinds); ++kind) {
        EXPECT_EQ(PRAVIK_WM_QueryWattmodeSupport(handle, kind), kinds[kind]) << "kind " << kind;
    }
}

TEST(WattmodeExports, FirmwareAndParameterOverrides)
{
    const DeviceHandle handle = StartScripted(WattmodeScript{});
    // A control that does not offer the SMC override gives "not supported" rather than "failed",
    // and it is not called: the list below holds smc.srec once, from the second try.
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.srec", 0), PRAVIK_RESULT_NOT_SUPPORTED);
    PowerScript().wattmode->smcUcodeOverride = true;
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.srec", 0), PRAVIK_RESULT_OK);
    // The last argument picks the control's method: 0 led to OverrideSMCUcode above, while 7 leads
    // to OverrideSMCUcodeFromBinFile.
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.bin", 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mc.bin"), PRAVIK_RESULT_OK);
    const std::uint32_t value = 40;
    // Kind 2 is refused before the control is asked. Kind 1 goes through, and the control receives
    // the value behind the pointer, 40.
    EXPECT_EQ(PRAVIK_WM_OverrideParam(handle, 2, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_OverrideParam(handle, 1, &value), PRAVIK_RESULT_OK);
    // Of the flags tried here, 2 is refused while 3, and 1 further down, are accepted. The control
    // is handed 0 for the accepted 3, not the caller's number.
    EXPECT_EQ(PRAVIK_WM_SetWattmodeModeFlags(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeModeFlags(handle, 3), PRAVIK_RESULT_OK);
    // The starting numbers differ from the control's counts 1, 2 and 3, so the check below proves
    // that all three were written. The first run, with 0, is refused and leaves no entry in the
    // calls.
    std::uint32_t words[3] = {7, 8, 9};
    EXPECT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(handle, 0, &words[0], &words[1], &words[2]),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(handle, 4, &words[0], &words[1], &words[2]),
              PRAVIK_RESULT_OK);
    EXPECT_THAT(words, ElementsAre(1u, 2u, 3u)) << "the control's counts";
    EXPECT_EQ(PRAVIK_WM_ApplyStateAdjustRules(handle, 5), PRAVIK_RESULT_OK);
    // This succeeds without a call to the control, so it has no entry in the list below.
    EXPECT_EQ(PRAVIK_WM_QueryInferredStatesGeneration(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(
        ControlCalls(),
        ElementsAre("OverrideSMCUcode(smc.srec)", "OverrideSMCUcodeFromBinFile(smc.bin)",
                    "OverrideMCUcode(mc.bin)", "OverrideParam(40)", "SetWattmodeModeFlags(0)",
                    "ApplyStateUniqueAdjustRules(4)", "ApplyStateAdjustRules(5)"));
    PowerScript().wattmode->succeeds = false;
    EXPECT_EQ(PRAVIK_WM_SetWattmodeModeFlags(handle, 1), PRAVIK_RESULT_OK)
        << "the flags are cleared whatever the control answers";
    EXPECT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mc.bin"), PRAVIK_RESULT_FAILED);
    // Fresh numbers are needed because the earlier successful run has already overwritten the
    // first array.
    std::uint32_t kept[3] = {7, 8, 9};
    EXPECT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(handle, 4, &kept[0], &kept[1], &kept[2]),
              PRAVIK_RESULT_FAILED);
    EXPECT_THAT(kept, ElementsAre(7u, 8u, 9u)) << "a refused run writes no counts";
}

// Without the control each of these exports fails, even those that hand back a list size or a
// support answer. The same word and text are passed throughout, so the two checks at the end cover
// all the calls that could have written to them.
TEST(WattmodeExports, WithoutAPowerStateControl)
{
    const DeviceHandle handle = StartScripted(std::nullopt);
    std::uint32_t word = kUntouchedWattmodeValue;
    char text[8] = "keep";
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &word), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, 8, 0, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_QueryWattmodeSupport(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_GetVDDCListSize(handle, &word), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "a", 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_GetTable(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(word, kUntouchedWattmodeValue);
    EXPECT_STREQ(text, "keep");
}

// Two controls take part: the SMC control must be present, while the current state of kind 3 comes
// from the power-state control. The single recorded call shows that the other kinds never ask the
// power-state control.
TEST(WattmodeExports, DpmInformationKinds)
{
    WattmodeScript wattmode;
    wattmode.currentState = 3;
    const DeviceHandle handle = StartScripted(wattmode, SMCScript{});
    std::uint32_t value = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, 1, 0, &value), PRAVIK_RESULT_FAILED)
        << "the base SMC control has no DPM information";
    // This is the one failing kind that writes its output: the 0 is itself the answer.
    EXPECT_EQ(value, 0u) << "kind 1 writes whether it has";
    // Kind 1 has just written 0, so the word is reset before checking that kinds 4 to 7 leave it
    // alone.
    value = kUntouchedWattmodeValue;
    for (std::uint32_t kind = 4; kind <= 7; ++kind) {
        EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, kind, 0, &value), PRAVIK_RESULT_FAILED);
    }
    EXPECT_EQ(value, kUntouchedWattmodeValue);
    // Kinds 0 and 8 are unknown and give "not supported", whereas the known kinds 4 to 7 give
    // "failed". A caller can tell the two cases apart.
    EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, 8, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, 0, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, 3, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 3u);
    EXPECT_THAT(ControlCalls(), ElementsAre("GetCurrentDPMState(0)"));
}

// Kind 3 is answered by the power-state control, which is present here, yet the export still
// refuses because the SMC control is missing. The next test takes away the other one, so that
// together they show that both are needed.
TEST(WattmodeExports, DpmInformationNeedsTheSMCControl)
{
    const DeviceHandle handle = StartScripted(WattmodeScript{});
    std::uint32_t value = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, 3, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, kUntouchedWattmodeValue);
}

TEST(WattmodeExports, DpmCurrentStateNeedsThePowerStateControl)
{
    const DeviceHandle handle = StartScripted(std::nullopt, SMCScript{});
    std::uint32_t value = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetDpmInfo(handle, 3, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, kUntouchedWattmodeValue);
}

TEST(WattmodeExports, GetTableIsNoExportOfAnyDevice)
{
    // No device is started here and the handle is 0. The test without a power-state control makes
    // the same call on a real device, and it fails there too.
    EXPECT_EQ(PRAVIK_WM_GetTable(0), PRAVIK_RESULT_FAILED);
}

// Binary mode keeps the bytes as they are, with no line-end conversion, which the size check of
// the binary dump relies on. A file that cannot be opened gives an empty string rather than an
// error, so callers must check what they find in it.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the text is on disk before an export reads the file.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The test family's GPU at 1:0.0 whose image holds the table; the family builds its table
// object from it.
DeviceHandle StartWithTable(const std::optional<WattmodeScript>& wattmode = std::nullopt)
{
    // The image must be in place before the GPU starts, because the table object is built from it
    // at that point.
    UsePowerStateImage(PowerStateImage(PowerStateTable()));
    return StartScripted(wattmode);
}

// Reaches the live table object of the running device, so edits made through it are what the
// exports see. It needs a device started with StartWithTable.
CWattmodeTable& Table()
{
    return *DeviceAt().GetWattmodeTable();
}

// A mode's number is its place in the table: BOOT is 0, BAT is 1 and PERF is 2. These lookups need
// the table alone, as no power-state control is scripted here. An unknown name fails and leaves
// the output as it was.
TEST(WattmodeTableExports, ModesOfTheTable)
{
    const DeviceHandle handle = StartWithTable();
    std::uint32_t count = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetNumWMModes(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 3u);
    std::uint32_t mode = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &mode, "PERF"), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 2u);
    EXPECT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &mode, "BAT"), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &mode, "BOOT"), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 0u);
    mode = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &mode, "TURBO"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(mode, kUntouchedWattmodeValue);
}

TEST(WattmodeTableExports, TheVDDCListNeedsTheControlAndTheTable)
{
    const DeviceHandle handle = StartWithTable();
    // A list with entries rules out an empty list as the cause of the failure below, which leaves
    // the missing control.
    ASSERT_FALSE(DeviceAt().GetVDDCList().empty()) << "the table filled the device's list";
    std::uint32_t value = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetVDDCListEntry(handle, 0, &value), PRAVIK_RESULT_FAILED)
        << "no power-state control";
    EXPECT_EQ(value, kUntouchedWattmodeValue);
}

TEST(WattmodeTableExports, VDDCListEntriesUpToItsSize)
{
    const DeviceHandle handle = StartWithTable(WattmodeScript{});
    std::uint32_t size = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetVDDCListSize(handle, &size), PRAVIK_RESULT_OK);
    ASSERT_EQ(size, DeviceAt().GetVDDCListSize());
    // The size is unsigned, so with an empty list size - 1 would wrap round to a huge index.
    ASSERT_GT(size, 0u);
    std::uint32_t value = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetVDDCListEntry(handle, size - 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, DeviceAt().GetVDDCList()[size - 1]);
    value = kUntouchedWattmodeValue;
    // The size itself is the first index past the end; the last valid one is size - 1.
    EXPECT_EQ(PRAVIK_WM_GetVDDCListEntry(handle, size, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedWattmodeValue);
}

// The dump and the override share the fixed name wmtable.txt in the working directory, so the test
// edits that file between the two calls. One number is changed and must arrive in mode 2, while
// mode 1 keeps its 30000.
TEST(WattmodeTableExports, TheTextDumpIsEditedAndReadBack)
{
    const DeviceHandle handle = StartWithTable();
    EXPECT_EQ(PRAVIK_WM_DumpWMTableForOverride(handle), PRAVIK_RESULT_OK);
    std::string text = ReadFile("wmtable.txt");
    const std::string original = "Engine Clock = 60000";
    const std::size_t at = text.find(original);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, original.size(), "Engine Clock = 65000");
    WriteFile("wmtable.txt", text);
    EXPECT_EQ(PRAVIK_WM_OverrideWMTable(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Table().GetEngineClock(2, 0), 65000u);
    EXPECT_EQ(Table().GetEngineClock(1, 0), 30000u);
}

TEST(WattmodeTableExports, AnOverrideFileItCannotReadChangesNothing)
{
    const DeviceHandle handle = StartWithTable();
    // This holds as long as no wmtable.txt from an earlier run lies in the working directory.
    EXPECT_EQ(PRAVIK_WM_OverrideWMTable(handle), PRAVIK_RESULT_FAILED) << "no file yet";
    ASSERT_EQ(PRAVIK_WM_DumpWMTableForOverride(handle), PRAVIK_RESULT_OK);
    std::string text = ReadFile("wmtable.txt");
    // 20 is the length of "Engine Clock = 60000", so the whole entry is replaced. If the dump
    // lacked that text, replace would throw std::out_of_range and the test would fail there.
    text.replace(text.find("Engine Clock = 60000"), 20, "Engine Clock = sixty");
    WriteFile("wmtable.txt", text);
    EXPECT_EQ(PRAVIK_WM_OverrideWMTable(handle), PRAVIK_RESULT_FAILED);
    // The number that could not be parsed must leave the live table at its old clock.
    EXPECT_EQ(Table().GetEngineClock(2, 0), 60000u);
}

// The binary dump is as long as the table given to the image, with nothing added around it.
// Reading it back succeeds, while a missing file and one cut to its first 20 bytes both fail, and
// the clock stays at 60000.
TEST(WattmodeTableExports, TheBinaryDumpIsReadBackThroughTheControl)
{
    const DeviceHandle handle = StartWithTable(WattmodeScript{});
    ASSERT_EQ(PRAVIK_WM_DumpWMTableToBinFile(handle, "table.bin"), PRAVIK_RESULT_OK);
    std::string bytes = ReadFile("table.bin");
    const std::vector<std::uint8_t> table = PowerStateTable();
    ASSERT_EQ(bytes.size(), table.size());
    EXPECT_EQ(PRAVIK_WM_OverrideWMTableFromBinFile(handle, "table.bin"), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_OverrideWMTableFromBinFile(handle, "missing.bin"), PRAVIK_RESULT_FAILED);
    WriteFile("short.bin", bytes.substr(0, 20));
    EXPECT_EQ(PRAVIK_WM_OverrideWMTableFromBinFile(handle, "short.bin"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Table().GetEngineClock(2, 0), 60000u);
}

TEST(WattmodeTableExports, WithoutATable)
{
    const DeviceHandle handle = StartScripted(WattmodeScript{});
    std::uint32_t word = kUntouchedWattmodeValue;
    EXPECT_EQ(PRAVIK_WM_GetNumWMModes(handle, &word), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_DumpWMTableForOverride(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_OverrideWMTable(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_DumpWMTableToBinFile(handle, "t.bin"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_UploadUpdatedWMTable(handle), PRAVIK_RESULT_FAILED);
    // Checked before the call below, which succeeds and may write the word.
    EXPECT_EQ(word, kUntouchedWattmodeValue);
    EXPECT_EQ(PRAVIK_WM_GetVDDCListSize(handle, &word), PRAVIK_RESULT_OK)
        << "the size needs only the control";
}

// The display driver's adapter 4 at the GPU's location.
void AddDisplayDriver()
{
    // Assigns the extra sections outright, so earlier ones are lost, and it must run before the
    // device starts for the simulated machine to include the adapter. Bus 1 matches the GPU at
    // 1:0.0, which ties the two together; index 4 is how the tests look the adapter up later.
    ExtraMachineSections() = {
        {"display_driver",
         {{"adapters",
           {{{"index", 4},
             {"bus", 1},
             {"name", "\\\\.\\DISPLAY2"},
             {"power_states", {{"levels", 3}, {"table", HexBytes(PowerStateTable())}}}}}}}}};
}

TEST(WattmodeTableExports, TheUploadSendsTheTableThenSwitchesMode)
{
    AddDisplayDriver();
    const DeviceHandle handle = StartWithTable(WattmodeScript{});
    ASSERT_EQ(PRAVIK_WM_QueryWattmodeSupport(handle, 3), PRAVIK_RESULT_OK)
        << "the display driver serves the device";
    // The change is made in memory alone, so the upload can match the expected bytes only if it
    // sends the live table and not the one from the video BIOS, which has 60000.
    Table().SetEngineClock(2, 0, 62000);
    const std::vector<std::uint8_t> expected(Table().GetTableData(),
                                             Table().GetTableData() + Table().GetTableSize());
    // Driver requests made during start-up and by the support query are counted here and cut off
    // below, which leaves the two lines that the upload itself causes.
    const std::size_t before = TraceLines("yadx ").size();
    EXPECT_EQ(PRAVIK_WM_UploadUpdatedWMTable(handle), PRAVIK_RESULT_OK);
    const pravik::sim::DisplayAdapter& adapter =
        *pravik::sim::ActiveMachine()->DisplayDriver().Adapter(4);
    ASSERT_THAT(adapter.uploads, SizeIs(1));
    EXPECT_EQ(adapter.uploads[0], expected);
    EXPECT_EQ(adapter.modeSwitches, 1u);
    std::vector<std::string> lines = TraceLines("yadx ");
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    // Exactly one send followed by one mode switch: the driver must hold the new table before the
    // switch.
    ASSERT_THAT(lines, SizeIs(2));
    EXPECT_THAT(lines[0], testing::HasSubstr("yadx SEND adapter=4 code=0xC08004"));
    EXPECT_THAT(lines[1], testing::HasSubstr("yadx MODE_SWITCH adapter=4 -> 0"));
}

TEST(WattmodeTableExports, ARefusedUploadSwitchesNothing)
{
    AddDisplayDriver();
    // Makes the driver answer the upload's request code with 5. It has to come after
    // AddDisplayDriver, which creates the adapter entry, and before the device starts.
    ExtraMachineSections()["display_driver"]["adapters"][0]["results"] = {{"0xC08004", 5}};
    const DeviceHandle handle = StartWithTable(WattmodeScript{});
    ASSERT_EQ(PRAVIK_WM_QueryWattmodeSupport(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_UploadUpdatedWMTable(handle), PRAVIK_RESULT_FAILED);
    // The switch depends on the send: a driver that refused the table is not told to change mode.
    EXPECT_EQ(pravik::sim::ActiveMachine()->DisplayDriver().Adapter(4)->modeSwitches, 0u);
}

TEST(WattmodeTableExports, WithoutADisplayDriverTheUploadFails)
{
    const DeviceHandle handle = StartWithTable();
    EXPECT_EQ(PRAVIK_WM_UploadUpdatedWMTable(handle), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(TraceLines("yadx SEND"), IsEmpty());
}

}  // namespace

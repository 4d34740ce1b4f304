// The RLC and MC sequencer microcode of the Farvale power-state control on the simulated
// boards, and the SMC microcode override through the exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/power_state_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kRLCControl = 0xFC0;
constexpr std::uint32_t kRLCClocks = 0x3049;
constexpr std::uint32_t kRLCData = 0xFCC;

DeviceHandle StartWattmodeBoard(std::uint16_t chip,
                                nlohmann::json registers = nlohmann::json::object(),
                                nlohmann::json misreads = nullptr)
{
    FarvaleBoard board = FarvaleChipBoard(chip);
    GivePowerStateTable(board, std::move(registers));
    if (!misreads.is_null()) {
        board.block["rlc_misreads"] = std::move(misreads);
    }
    return board.Start();
}

struct RLCCase {
    const char* name;
    std::uint16_t chip;
    std::uint32_t words;
    const char* version;
};

class FarvaleRLC : public testing::TestWithParam<RLCCase> {};

// The chip's image written, read back and started; its first words and last word are the real
// image's.
TEST_P(FarvaleRLC, TheChipsImageIsLoadedAndReadBack)
{
    ASSERT_NE(StartWattmodeBoard(GetParam().chip, {{"12361", "0x180002"}, {"448", "0x55"}}), 0u);
    ASSERT_TRUE(FarvaleWattmodeControl().LoadRLCMicroCode(true));
    const Words written = RegisterWrites(kRLCData);
    ASSERT_EQ(written.size(), GetParam().words);
    EXPECT_EQ(Words(written.begin(), written.begin() + 4),
              (Words{0x20380010, 0x23B80000, 0xCF800012, 0xCC000085}));
    EXPECT_EQ(written.back(), 0u);
    EXPECT_EQ(FarvaleBoard::Registers().RlcRam().Read(GetParam().words - 2),
              written[GetParam().words - 2]);
    EXPECT_EQ(RegisterWrites(kRLCClocks), (Words{0x0, 0x180000}));
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kRLCControl), 1u);
    EXPECT_EQ(LogLines("CFVWattmodeControl::LoadRLCMicroCode() - RLC ucode size = " +
                       std::to_string(GetParam().words) + ", VERSION = " + GetParam().version)
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CG_RLC_GFX_STATUS = 0x55").size(), 1u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(448), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chips, FarvaleRLC,
                         testing::Values(RLCCase{"Quist", kQuistId, 768, "#31"},
                                         RLCCase{"Nambre", kNambreId, 768, "#31"},
                                         RLCCase{"Morvane", kMorvaneId, 1024,
                                                 "f32_rlc.data.temp.uc#2"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FarvaleRLCRunning, ARunningRlcOnlyGetsItsClocksUnlessForced)
{
    ASSERT_NE(StartWattmodeBoard(kQuistId, {{"4032", 1}, {"12361", "0x2"}}), 0u);
    ASSERT_TRUE(FarvaleWattmodeControl().LoadRLCMicroCode(false));
    EXPECT_EQ(RegisterWrites(kRLCData), Words{});
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kRLCClocks), 0x180002u);
}

TEST(FarvaleRLCRunning, AWordReadBackWrongLeavesTheRlcStopped)
{
    ASSERT_NE(StartWattmodeBoard(kNambreId, {{"4032", 1}}, {{"100", "0x0"}}), 0u);
    EXPECT_FALSE(FarvaleWattmodeControl().LoadRLCMicroCode(true));
    EXPECT_EQ(LogLines("RLC load error!").size(), 1u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kRLCControl), 0u);
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kRLCClocks) & 0x180000u, 0u);
}

struct McCase {
    const char* name;
    std::uint16_t chip;
    std::uint32_t memoryType;
    std::size_t pairs;
    std::uint32_t lastPair;
    std::size_t words;
};

class FarvaleMcUcode : public testing::TestWithParam<McCase> {};

// The chip's image (a revision-0x58 memory controller's whatever the chip): its pairs through
// the IO-debug index and data, then the sequencer's start, the words and its run.
TEST_P(FarvaleMcUcode, TheChipsImageIsWrittenToTheSequencer)
{
    ASSERT_NE(StartWattmodeBoard(GetParam().chip, {{"2688", GetParam().memoryType}}), 0u);
    ASSERT_TRUE(FarvaleWattmodeControl().LoadWMLibMcUcode());
    const Words indexes = RegisterWrites(kIoDebugIndex);
    const Words values = RegisterWrites(kIoDebugData);
    ASSERT_EQ(values.size(), GetParam().pairs);
    EXPECT_EQ(indexes.back(), 0x9Fu);
    EXPECT_EQ(values.back(), GetParam().lastPair);
    EXPECT_EQ(RegisterWrites(kSequencerControl), (Words{8, 0x10, 8, 4, 1}));
    const Words words = RegisterWrites(kSequencerData);
    ASSERT_EQ(words.size(), GetParam().words);
    EXPECT_EQ(words.front(), 0x0003E8E0u);
    EXPECT_EQ(words.back(), 0x0003EC00u);

    // A second load writes the same image again.
    ASSERT_TRUE(FarvaleWattmodeControl().LoadWMLibMcUcode());
    EXPECT_EQ(RegisterWrites(kSequencerData).size(), 2 * GetParam().words);
    EXPECT_EQ(RegisterWrites(kIoDebugData).size(), 2 * GetParam().pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, FarvaleMcUcode,
    testing::Values(McCase{"Quist", kQuistId, kGddr5MemoryType, 29, 0x946A00, 6024},
                    McCase{"Felvo", kFelvoId, kGddr5MemoryType, 29, 0x936A00, 6024},
                    McCase{"Saquel", kSaquelId, kGddr5MemoryType, 29, 0x936A00, 6024},
                    McCase{"Nambre", kNambreId, kGddr5MemoryType, 29, 0x916A00, 6024},
                    McCase{"Morvane", kMorvaneId, kGddr5MemoryType, 29, 0x976B00, 6037},
                    McCase{"Revision58", kMorvaneId, 0x58000000, 30, 0x946D00, 6036}),
    [](const auto& test) { return std::string(test.param.name); });

// Without GDDR5 the microcode counts as in use and an override is refused; with it the
// IO-debug word 0x9F tells.
TEST(FarvaleMcUcodeUse, OnlyAGddr5BoardAsksTheSequencer)
{
    const DeviceHandle handle = StartWattmodeBoard(kQuistId, {{"2688", 0}});
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(FarvaleWattmodeControl().MCUcodeInUse());
    EXPECT_EQ(RegisterWrites(kIoDebugIndex), Words{});
    WriteFile("mcucode.h", "#define MC_ME_VERSION 1\n");
    EXPECT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mcucode.h"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CFVWattmodeControl::McUcodeLoadSupported - Not GDDR5 (not "
                       "supported).")
                  .size(),
              1u);

    FarvaleBoard::Registers().PokeIndex(2688, kGddr5MemoryType);
    EXPECT_FALSE(FarvaleWattmodeControl().MCUcodeInUse());
    EXPECT_EQ(LogLines("CFVWattmodeControl::MCUcodeInUse returned false").size(), 1u);
}

// The override's own pairs and words reach the sequencer, not the built-in image.
TEST(FarvaleMcUcodeUse, TheOverrideLoadsTheFilesMicrocode)
{
    const DeviceHandle handle = StartWattmodeBoard(kNambreId, {{"2688", kGddr5MemoryType}});
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(FarvaleWattmodeControl().LoadWMLibMcUcode());
    WriteFile("mcucode.h",
              "#define MC_ME_VERSION 0x00010002\n#define DPM_THRESHOLD 70000\n"
              "#define MC_REG_IODEBUG_SIZE 1\n#define MC_ME_UCODE_SIZE 2\n"
              "static const unsigned aMC_REG_IODEBUG[] = {0x9F, 0x1,};\n"
              "static const unsigned aMC_ME_UCODE[] = {0xAA, 0xBB};\n"
              "#define MC_CONFIG_SIZE 0\naMC_CONFIG_ARRAY = {};\n");
    const std::size_t before = RegisterWrites(kSequencerData).size();
    ASSERT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mcucode.h"), PRAVIK_RESULT_OK);
    const Words words = RegisterWrites(kSequencerData);
    EXPECT_EQ(Words(words.begin() + static_cast<std::ptrdiff_t>(before), words.end()),
              (Words{0xAA, 0xBB}));
}

// Without a power-state table a configuration patch reads its register and writes nothing.
TEST(FarvaleMcUcodeUse, ConfigurationPatchesNeedThePowerStateTable)
{
    FarvaleBoard board = FarvaleChipBoard(kNambreId);
    board.registers = {{"2688", kGddr5MemoryType}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    WriteFile("mcucode.h",
              "#define MC_ME_VERSION 0x00010002\n#define DPM_THRESHOLD 70000\n"
              "#define MC_REG_IODEBUG_SIZE 1\n#define MC_ME_UCODE_SIZE 2\n"
              "static const unsigned aMC_REG_IODEBUG[] = {0x9F, 0x1,};\n"
              "static const unsigned aMC_ME_UCODE[] = {0xAA, 0xBB};\n"
              "#define MC_CONFIG_SIZE 1\naMC_CONFIG_ARRAY = {0x55, 0xFF00, 0x1, 0x2,};\n");
    const std::size_t before = RegisterWrites(kIoDebugData).size();
    PRAVIK_WM_OverrideMCUcode(handle, "mcucode.h");
    EXPECT_EQ(LogLines("(Error) CFVWattmodeControl::ProgramMcCfgBits - fail to obtain valid "
                       "CWattmodeTable instance.")
                  .size(),
              1u);
    EXPECT_EQ(RegisterWrites(kIoDebugData).size(), before + 1) << "only the IO-debug pair";
}

const ZYM_SmcFirmwareSection& Section(std::uint32_t image, std::uint32_t section)
{
    return ZYM_GetSmcFirmware(image)->sections[section];
}

// Code below 0xFFC0, interrupt vectors from it, records at 0x10000 dropped; every Ambrel
// record points at the image, which spans the records' lowest start to their highest end.
TEST(FarvaleSmcOverride, TheRecordsRepointTheManagersFirmware)
{
    const DeviceHandle handle = StartWattmodeBoard(kQuistId);
    ASSERT_NE(handle, 0u);
    WriteFile("smc.s19",
              "S00600004844521B\n"
              "S1070100DEADBEEFBF\n"
              "S1040108AA48\n"
              "S104FFBF112C\n"
              "S105FFC01234F5\n"
              "S20500FFC2C376\n"
              "S2060100000102F5\n"
              "S5030002FA\n"
              "S9030000FC");
    ASSERT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.s19", 0), PRAVIK_RESULT_OK);
    for (std::uint32_t image = ZYM_AmbrelImage20; image < ZYM_SmcFirmwareImages; ++image) {
        const ZYM_SmcFirmwareSection& code = Section(image, 0);
        EXPECT_EQ(code.startAddress, 0x100u);
        EXPECT_EQ(code.length, 0xFFC0u - 0x100u);
        EXPECT_EQ(code.bytes[0], 0xDE);
        EXPECT_EQ(code.bytes[4], 0x00) << "a gap reads 0";
        EXPECT_EQ(code.bytes[8], 0xAA);
        EXPECT_EQ(code.bytes[0xFFBF - 0x100], 0x11);
        const ZYM_SmcFirmwareSection& vectors = Section(image, 1);
        EXPECT_EQ(vectors.startAddress, 0xFFC0u);
        EXPECT_EQ(vectors.length, 3u);
        EXPECT_EQ(vectors.bytes[2], 0xC3);
    }
    EXPECT_NE(Section(ZYM_OrlinImage60, 0).length, 0xFFC0u - 0x100u)
        << "the Orlin records keep their own";
    EXPECT_EQ(LogLines("(Warning) CFVWattmodeControl::OverrideSMCUcode() - discarded 2 bytes at "
                       "address 0x10000")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Warning) CFVWattmodeControl::OverrideSMCUcode() - Interrupt vector 2 "
                       "bytes at address 0xffc0")
                  .size(),
              1u);
    EXPECT_EQ(
        LogLines("(Warning) CFVWattmodeControl::OverrideSMCUcode() - unknown S code = 5").size(),
        1u);
    EXPECT_EQ(LogLines("CFVWattmodeControl::OverrideSMCUcode() - S0 string : HDR").size(), 1u);
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.s19", 1), PRAVIK_RESULT_FAILED)
        << "no .bin override";

    // A last data record without a line break is read.
    WriteFile("last.s19", "S1070100DEADBEEFBF");
    ASSERT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "last.s19", 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Section(ZYM_FarvaleImage, 0).length, 4u);
    EXPECT_EQ(Section(ZYM_FarvaleImage, 0).bytes[3], 0xEF);
}

// A refused file (a bad checksum, a record shorter than its address) changes no record.
TEST(FarvaleSmcOverride, ARefusedFileChangesNoRecord)
{
    const DeviceHandle handle = StartWattmodeBoard(kNambreId);
    ASSERT_NE(handle, 0u);
    const ZYM_SmcFirmwareSection before = Section(ZYM_AmbrelImage40, 0);
    for (const char* text :
         {"S1070100DEADBEEFBE\nS9030000FC\n", "S101FE\nS9030000FC\n", "S1070100DEADBEEFBF\nX\n"}) {
        WriteFile("smc.s19", text);
        EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.s19", 0), PRAVIK_RESULT_FAILED) << text;
        EXPECT_EQ(Section(ZYM_AmbrelImage40, 0).bytes, before.bytes) << text;
        EXPECT_EQ(Section(ZYM_AmbrelImage40, 0).length, before.length) << text;
    }
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "missing.s19", 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CFVWattmodeControl::OverrideSMCUcode - File Open Error "
                       "\"missing.s19\"")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test

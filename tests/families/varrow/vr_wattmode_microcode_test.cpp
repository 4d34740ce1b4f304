// The RLC and MC sequencer microcode of the Varrow Wattmode control and its SMC microcode
// overrides into the Hirvale firmware descriptor, on the simulated Varrow board.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/varrow/varrow_rlc_blocks.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/families/varrow/vr_wattmode_parts.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kRLCControl = 0x30C0;
constexpr std::uint32_t kRLCClocks = 0x306A;
constexpr std::uint32_t kRLCReset = 0x2008;
constexpr std::uint32_t kRLCData = 0x30E3;
constexpr std::uint32_t kIoDebugIndex = 0xA91;
constexpr std::uint32_t kIoDebugData = 0xA92;
constexpr std::uint32_t kSequencerControl = 0xA32;
constexpr std::uint32_t kSequencerData = 0xA33;

DeviceHandle Start(nlohmann::json registers = nlohmann::json::object(),
                   nlohmann::json misreads = nullptr)
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = std::move(registers);
    if (!misreads.is_null()) {
        board.block["varrow_rlc_misreads"] = std::move(misreads);
    }
    return board.Start();
}

const ZylHirvaleSmcFirmwareSection& Firmware()
{
    return ZylHirvale_GetSmcFirmware()->sections[0];
}

bool HoldsBuiltInFirmware()
{
    return Firmware().startAddress == HirvaleSmc_FirmwareStart &&
           Firmware().byteCount == HirvaleSmc_FirmwareLength;
}

// The 2048 words after the reset pulse, read back through the address register and started
// with the clock bits set again.
TEST(VRWattmodeMicrocode, TheRlcImageIsLoadedAndReadBack)
{
    ASSERT_NE(Start({{"12394", "0x180002"}, {"8200", "0x10"}}), 0u);
    ASSERT_TRUE(VarrowWattmodeControl().LoadRLCMicroCode(true));
    const Words written = RegisterWrites(kRLCData);
    ASSERT_EQ(written.size(), 2048u);
    sim::IndexedStore& ram = VarrowBoard::Registers().Blocks<sim::VarrowRlcBlocks>().Ram();
    EXPECT_EQ(ram.Read(0), written.front());
    EXPECT_EQ(ram.Read(2047), written.back());
    EXPECT_EQ(RegisterWrites(kRLCReset), (Words{0x14, 0x10}));
    EXPECT_EQ(RegisterWrites(kRLCClocks), (Words{0x2, 0x180002}));
    for (const std::uint32_t cleared : {0x30C3u, 0x30E7u}) {
        EXPECT_EQ(RegisterWrites(cleared), Words{0}) << cleared;
    }
    EXPECT_EQ(VarrowBoard::Registers().PeekIndex(kRLCControl), 1u);
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::LoadRLCMicroCode() - RLC ucode size = 2048, "
                       "VERSION = #30")
                  .size(),
              1u);
}

TEST(VRWattmodeMicrocode, ARunningRlcOnlyGetsItsClocksUnlessForced)
{
    ASSERT_NE(Start({{"12480", 1}, {"12394", "0x2"}}), 0u);
    ASSERT_TRUE(VarrowWattmodeControl().LoadRLCMicroCode(false));
    EXPECT_TRUE(RegisterWrites(kRLCData).empty());
    EXPECT_TRUE(RegisterWrites(kRLCReset).empty());
    EXPECT_EQ(VarrowBoard::Registers().PeekIndex(kRLCClocks), 0x180002u);
}

TEST(VRWattmodeMicrocode, AWordReadBackWrongLeavesTheRlcStopped)
{
    ASSERT_NE(Start({{"12480", 1}, {"12394", "0x180000"}}, {{"1500", "0x0"}}), 0u);
    EXPECT_FALSE(VarrowWattmodeControl().LoadRLCMicroCode(true));
    EXPECT_EQ(LogLines("RLC load error!").size(), 1u);
    EXPECT_EQ(VarrowBoard::Registers().PeekIndex(kRLCControl), 0u);
    EXPECT_EQ(VarrowBoard::Registers().PeekIndex(kRLCClocks) & 0x180000u, 0u);
}

// 36 IO-debug pairs ending with the in-use word, the sequencer's start, the 8067 words and its
// run.
TEST(VRWattmodeMicrocode, TheMcTablesAreWrittenToTheSequencer)
{
    ASSERT_NE(Start(), 0u);
    CVarrowWattmodeControl& control = VarrowWattmodeControl();
    EXPECT_FALSE(control.LoadMcUcode()) << "no tables yet";
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::LoadMcUcode - m_nIoDebugPairs or "
                       "m_nMcUcodeEntries is not initialized.")
                  .size(),
              1u);
    EXPECT_FALSE(control.MCUcodeInUse());
    EXPECT_TRUE(control.McUcodeLoadSupported());
    ASSERT_TRUE(control.LoadWMLibMcUcode());
    const Words indexes = RegisterWrites(kIoDebugIndex);
    const Words values = RegisterWrites(kIoDebugData);
    ASSERT_EQ(values.size(), 36u);
    ASSERT_EQ(indexes.size(), 36u + 1) << "the in-use query's index before them";
    EXPECT_EQ(indexes[1], 0x70u);
    EXPECT_EQ(indexes.back(), 0x9Fu);
    EXPECT_EQ(RegisterWrites(kSequencerControl), (Words{8, 0x10, 8, 4, 1}));
    EXPECT_EQ(RegisterWrites(kSequencerData).size(), 8067u);
    for (const char* line : {"CVarrowWattmodeControl::LoadWMLibMcUcode enter.",
                             "CVarrowWattmodeControl::LoadWMLibMcUcode - GV mcucode selected.",
                             "CVarrowWattmodeControl::LoadWMLibMcUcode - CFG array entries = 0",
                             "CVarrowWattmodeControl::LoadWMLibMcUcode - IO debug pairs = 36",
                             "CVarrowWattmodeControl::LoadWMLibMcUcode - MC ucode entries = 8067",
                             "CVarrowWattmodeControl::LoadMcUcode exit."}) {
        EXPECT_EQ(LogLines(line).size(), 1u) << line;
    }
    EXPECT_NE(values.back(), 0u) << "the in-use word";
}

// The override's own pairs and words reach the sequencer; a file that does not read cleanly
// changes nothing.
TEST(VRWattmodeMicrocode, TheMcOverrideLoadsTheFilesMicrocode)
{
    const DeviceHandle handle = Start();
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(VarrowWattmodeControl().LoadWMLibMcUcode());
    WriteFile("mcucode.h",
              "#define MC_ME_VERSION 0x00010002\n#define DPM_THRESHOLD 70000\n"
              "#define MC_REG_IODEBUG_SIZE 1\n#define MC_ME_UCODE_SIZE 2\n"
              "static const unsigned aMC_REG_IODEBUG[] = {0x9F, 0x1,};\n"
              "static const unsigned aMC_ME_UCODE[] = {0xAA, 0xBB};\n"
              "#define MC_CONFIG_SIZE 0\naMC_CONFIG_ARRAY = {};\n");
    const std::size_t before = RegisterWrites(kSequencerData).size();
    ASSERT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mcucode.h"), PRAVIK_RESULT_OK);
    Words words = RegisterWrites(kSequencerData);
    EXPECT_EQ(Words(words.begin() + static_cast<std::ptrdiff_t>(before), words.end()),
              (Words{0xAA, 0xBB}));

    WriteFile("mcucode.h", "#define MC_REG_IODEBUG_SIZE 1\nstatic const unsigned x[] = {0x9F,\n");
    EXPECT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mcucode.h"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(RegisterWrites(kSequencerData).size(), words.size());
    ASSERT_TRUE(VarrowWattmodeControl().LoadMcUcode());
    words = RegisterWrites(kSequencerData);
    EXPECT_EQ(Words(words.end() - 2, words.end()), (Words{0xAA, 0xBB})) << "the last good set";
}

struct RawCase {
    const char* name;
    std::size_t bytes;
    bool taken;
};

class VRRawSmcOverride : public testing::TestWithParam<RawCase> {};

// Whole dwords up to the end of SMC RAM are taken at 0x20000 and dumped in lines of 16 bytes;
// an empty, ragged or oversized file is refused before anything changes.
TEST_P(VRRawSmcOverride, OnlyAnImageTheUploadTakesIsAccepted)
{
    const DeviceHandle handle = Start();
    ASSERT_NE(handle, 0u);
    const std::string file = (MakeScratchDir() / "smc.bin").string();
    WriteFile(file, std::string(GetParam().bytes, '\x5A'));
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 1), GetParam().taken ? 0u : 1u);
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::OverrideSMCUcodeFromBinFile() - total_bytes = " +
                       std::to_string(GetParam().bytes) + ", hash = 0x")
                  .size(),
              GetParam().taken ? 1u : 0u);
    EXPECT_EQ(LogLines(", file = \"" + file + "\"").size(), GetParam().taken ? 1u : 0u);
    EXPECT_EQ(LogLines("addr: ").size(), GetParam().taken ? GetParam().bytes / 16 : 0u);
    EXPECT_EQ(Firmware().startAddress, 0x20000u);
    EXPECT_EQ(Firmware().byteCount == GetParam().bytes && Firmware().bytes[0] == 0x5A,
              GetParam().taken);
    EXPECT_EQ(HoldsBuiltInFirmware(), !GetParam().taken);

    VarrowBoard::Device().DeleteControls();
    EXPECT_TRUE(HoldsBuiltInFirmware()) << "the override goes with its control";
}

INSTANTIATE_TEST_SUITE_P(Files, VRRawSmcOverride,
                         testing::Values(RawCase{"HundredBytes", 100, true},
                                         RawCase{"ToTheRamsEnd", 0x20000, true},
                                         RawCase{"Empty", 0, false}, RawCase{"Ragged", 102, false},
                                         RawCase{"PastTheRam", 0x20004, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Data records from SMC address 0x20000 on become the image at their address; records below
// the firmware's start, with gaps, or of a broken line are refused and the image stays.
TEST(VRSRecordSmcOverride, RecordsFromTheFirmwaresStartBecomeTheImage)
{
    const DeviceHandle handle = Start();
    ASSERT_NE(handle, 0u);
    const std::string file = (MakeScratchDir() / "smc.s19").string();
    WriteFile(file, "S20C020000DEADBEEF00010203B3\nS208020008AABBCCDDDF\nS9030000FC\n");
    ASSERT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 0), 0u);
    EXPECT_EQ(ZylHirvale_GetSmcFirmware()->numberOfSections, 1u);
    EXPECT_EQ(Firmware().startAddress, 0x20000u);
    ASSERT_EQ(Firmware().byteCount, 12u);
    EXPECT_EQ(Firmware().bytes[0], 0xDE);
    EXPECT_EQ(Firmware().bytes[11], 0xDD);
    EXPECT_EQ(LogLines("CVarrowWattmodeControl::OverrideSMCUcode() - total_bytes = 12").size(), 1u);
    EXPECT_EQ(
        LogLines("CVarrowWattmodeControl::OverrideSMCUcode() - file = \"" + file + "\", hash = 0x")
            .size(),
        1u);

    for (const char* refused : {"S1070100112233444D\nS9030000FC\n",
                                "S20C020000DEADBEEF00010203B3\nS208020010AABBCCDDD7\nS9030000FC\n",
                                "S20C020000DEADBEEF00010203B4\nS9030000FC\n", "S9030000FC\n"}) {
        WriteFile(file, refused);
        EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 0), 1u) << refused;
        EXPECT_EQ(Firmware().byteCount, 12u) << refused;
    }
}

class VRSmcOverrideUpload : public testing::Test, public HirvaleBoardBackEnd {};

// The raw override (the built-in image with one word changed) is what the manager uploads when
// it next enables dynamic state management: at 0x20000, each four bytes one big-endian word.
TEST_F(VRSmcOverrideUpload, TheOverrideGoesToSmcRamAtTheNextEnable)
{
    Start();
    const ZylHirvaleSmcFirmwareSection& builtIn = Firmware();
    std::string image(reinterpret_cast<const char*>(builtIn.bytes), builtIn.byteCount);
    image.replace(0x1000, 4, "\x12\x34\x56\x78");
    const std::string file = (MakeScratchDir() / "smc.bin").string();
    WriteFile(file, image);
    ASSERT_TRUE(
        VarrowBoard::Device().GetWattmodeControl()->OverrideSMCUcodeFromBinFile(file.c_str()));
    EXPECT_EQ(Ram(0x21000), 0u) << "nothing is uploaded yet";
    ZYM_EnableDynamicStateManagement(hwMgr, State(0));
    EXPECT_EQ(Ram(0x21000), 0x12345678u);
    EXPECT_EQ(Ram(0x20FFC), static_cast<std::uint32_t>(std::uint8_t(image[0xFFC]) << 24 |
                                                       std::uint8_t(image[0xFFD]) << 16 |
                                                       std::uint8_t(image[0xFFE]) << 8 |
                                                       std::uint8_t(image[0xFFF])));
    EXPECT_EQ(Ram(HirvaleSmc_HeaderEntryPoint), HirvaleSmc_EntryPoint);
}

}  // namespace
}  // namespace pravik::test

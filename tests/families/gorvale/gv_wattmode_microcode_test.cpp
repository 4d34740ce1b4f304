// The RLC and MC sequencer microcode of the Gorvale power-state control and its raw SMC
// microcode override, on the simulated boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/gorvale/gorvale_wattmode_blocks.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/power_state_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kRLCControl = 0x30C0;
constexpr std::uint32_t kRLCClocks = 0x3049;
constexpr std::uint32_t kRLCReset = 0x2008;
constexpr std::uint32_t kRLCData = 0x30CC;
constexpr std::uint32_t kSequencerControl = 0xA32;
constexpr std::uint32_t kSequencerData = 0xA33;

sim::IndexedStore& RlcRam()
{
    return GorvaleBoard::Registers().Blocks<sim::GorvaleWattmodeBlocks>().RlcRam();
}

DeviceHandle StartChip(std::uint16_t chip, nlohmann::json registers = nlohmann::json::object(),
                       nlohmann::json misreads = nullptr)
{
    GorvaleBoard board = GorvaleChipBoard(chip);
    GivePowerStateTable(board, std::move(registers));
    if (!misreads.is_null()) {
        board.block["gv_rlc_misreads"] = std::move(misreads);
    }
    return board.Start();
}

struct MicrocodeChipCase {
    const char* name;
    std::uint16_t chip;
    const char* rlcVersion;
    std::size_t mcWords;
};

class GorvaleMicrocode : public testing::TestWithParam<MicrocodeChipCase> {};

// The chip's 2048 words after the reset pulse, read back through the address register and
// started with the clock bits set again.
TEST_P(GorvaleMicrocode, TheChipsRlcImageIsLoadedAndReadBack)
{
    ASSERT_NE(StartChip(GetParam().chip, {{"12361", "0x180002"}, {"8200", "0x10"}}), 0u);
    ASSERT_TRUE(GorvaleWattmodeControl().LoadRLCMicroCode(true));
    const Words written = RegisterWrites(kRLCData);
    ASSERT_EQ(written.size(), 2048u);
    EXPECT_EQ(RlcRam().Read(2047), written.back());
    EXPECT_EQ(RlcRam().Read(0), written.front());
    EXPECT_EQ(RegisterWrites(kRLCReset), (Words{0x14, 0x10}));
    EXPECT_EQ(RegisterWrites(kRLCClocks), (Words{0x2, 0x180002}));
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kRLCControl), 1u);
    EXPECT_EQ(LogLines(std::string("CGVWattmodeControl::LoadRLCMicroCode() - RLC ucode size = "
                                   "2048, VERSION = ") +
                       GetParam().rlcVersion)
                  .size(),
              1u);
}

// 36 IO-debug pairs ending with the in-use word, the sequencer's start, the words and its run;
// a second load writes the same again.
TEST_P(GorvaleMicrocode, TheChipsMcImageIsWrittenToTheSequencer)
{
    ASSERT_NE(StartChip(GetParam().chip), 0u);
    EXPECT_TRUE(GorvaleWattmodeControl().McUcodeLoadSupported());
    ASSERT_TRUE(GorvaleWattmodeControl().LoadWMLibMcUcode());
    const Words indexes = RegisterWrites(kGvIoDebugIndex);
    const Words values = RegisterWrites(kGvIoDebugData);
    ASSERT_EQ(values.size(), 36u);
    EXPECT_EQ(indexes.front(), 0x6Fu);
    EXPECT_EQ(indexes.back(), 0x9Fu);
    EXPECT_NE(values.back(), 0u);
    EXPECT_EQ(RegisterWrites(kSequencerControl), (Words{8, 0x10, 8, 4, 1}));
    const Words words = RegisterWrites(kSequencerData);
    EXPECT_EQ(words.size(), GetParam().mcWords);
    EXPECT_EQ(LogLines("CGVWattmodeControl::LoadWMLibMcUcode - GV mcucode selected.").size(), 1u);

    ASSERT_TRUE(GorvaleWattmodeControl().LoadWMLibMcUcode());
    const Words again = RegisterWrites(kSequencerData);
    EXPECT_EQ(Words(again.begin() + static_cast<std::ptrdiff_t>(words.size()), again.end()), words);
}

INSTANTIATE_TEST_SUITE_P(Chips, GorvaleMicrocode,
                         testing::Values(MicrocodeChipCase{"Borrak", kBorrakId, "#13", 7775},
                                         MicrocodeChipCase{"Lumet", kLumetId, "#7", 7775},
                                         MicrocodeChipCase{"Ostrel", kOstrelId, "#28", 7875},
                                         MicrocodeChipCase{"Quarn", kQuarnId, "#1", 7863},
                                         MicrocodeChipCase{"Ziben", kZibenId, "#2", 7863}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GorvaleRLCRunning, ARunningRlcOnlyGetsItsClocksUnlessForced)
{
    ASSERT_NE(StartChip(kBorrakId, {{"12480", 1}, {"12361", "0x2"}}), 0u);
    ASSERT_TRUE(GorvaleWattmodeControl().LoadRLCMicroCode(false));
    EXPECT_EQ(RegisterWrites(kRLCData), Words{});
    EXPECT_EQ(RegisterWrites(kRLCReset), Words{});
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kRLCClocks), 0x180002u);
}

TEST(GorvaleRLCRunning, AWordReadBackWrongLeavesTheRlcStopped)
{
    ASSERT_NE(StartChip(kZibenId, {{"12480", 1}, {"12361", "0x180000"}}, {{"1500", "0x0"}}), 0u);
    EXPECT_FALSE(GorvaleWattmodeControl().LoadRLCMicroCode(true));
    EXPECT_EQ(LogLines("RLC load error!").size(), 1u);
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kRLCControl), 0u);
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kRLCClocks) & 0x180000u, 0u);
}

struct RawCase {
    const char* name;
    std::size_t bytes;
    bool taken;
};

class GorvaleRawSmcOverride : public testing::TestWithParam<RawCase> {};

// Whole dwords up to 64 KB are taken and dumped in lines of 16 bytes; an empty, ragged or
// oversized file is refused before anything changes.
TEST_P(GorvaleRawSmcOverride, OnlyAnImageTheUploadTakesIsAccepted)
{
    const DeviceHandle handle = StartChip(kBorrakId);
    ASSERT_NE(handle, 0u);
    const std::string file = (MakeScratchDir() / "smc.bin").string();
    WriteFile(file, std::string(GetParam().bytes, '\x5A'));
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 1), GetParam().taken ? 0u : 1u);
    const std::string total = "CGVWattmodeControl::OverrideSMCUcodeFromBinFile() - total_bytes = " +
                              std::to_string(GetParam().bytes);
    EXPECT_EQ(LogLines(total).size(), GetParam().taken ? 1u : 0u);
    EXPECT_EQ(LogLines("addr: ").size(), GetParam().taken ? GetParam().bytes / 16 : 0u);
    // Every chip's record takes the image at 0x10000 (or keeps its own); Farvale's stay theirs.
    for (const std::uint32_t revision : {0u, 20u, 40u, 60u, 70u}) {
        const ZylGorvaleSmcFirmwareSection& code = ZylGorvale_GetSmcFirmware(revision)->section;
        EXPECT_EQ(code.startAddress, 0x10000u);
        EXPECT_EQ(code.byteCount == GetParam().bytes && code.bytes[0] == 0x5A, GetParam().taken)
            << revision;
    }
    EXPECT_NE(ZYM_GetSmcFirmware(ZYM_FarvaleImage)->sections[0].bytes[0], 0x5A);
}

INSTANTIATE_TEST_SUITE_P(Files, GorvaleRawSmcOverride,
                         testing::Values(RawCase{"HundredBytes", 100, true},
                                         RawCase{"Whole64K", 0x10000, true},
                                         RawCase{"Empty", 0, false}, RawCase{"Ragged", 102, false},
                                         RawCase{"PastTheImage", 0x10004, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The data records' range becomes every chip's image; vectors and records past 64 KB are not
// uploaded.
TEST(GorvaleSRecordSmcOverride, TheDataRecordsBecomeEveryChipsImage)
{
    const DeviceHandle handle = StartChip(kZibenId);
    ASSERT_NE(handle, 0u);
    const std::string file = (MakeScratchDir() / "smc.s19").string();
    WriteFile(file,
              "S1070100DEADBEEFBF\n"
              "S1070104AA01020343\n"
              "S105FFC01234F5\n"
              "S2060100000102F5\n"
              "S9030000FC\n");
    ASSERT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 0), 0u);
    for (const std::uint32_t revision : {0u, 70u}) {
        const ZylGorvaleSmcFirmware& firmware = *ZylGorvale_GetSmcFirmware(revision);
        EXPECT_EQ(firmware.numberOfSections, 1u);
        EXPECT_EQ(firmware.section.startAddress, 0x100u);
        ASSERT_EQ(firmware.section.byteCount, 8u);
        EXPECT_EQ(firmware.section.bytes[0], 0xDE);
        EXPECT_EQ(firmware.section.bytes[7], 0x03);
    }
    EXPECT_EQ(LogLines("CGVWattmodeControl::OverrideSMCUcode() - total_bytes = 8").size(), 1u);
    EXPECT_EQ(LogLines("(Warning) CGVWattmodeControl::OverrideSMCUcode() - discarded 2 bytes at "
                       "address 0x10000")
                  .size(),
              1u);

    // Records with a gap between them (0x104 to 0x107), or three bytes, are refused; the
    // records stay.
    WriteFile(file, "S1070100DEADBEEFBF\nS1070108AA0102033F\nS9030000FC\n");
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 0), 1u);
    EXPECT_EQ(ZylGorvale_GetSmcFirmware(0)->section.byteCount, 8u);
    EXPECT_EQ(LogLines("the records hold 8 bytes of the 12 they span").size(), 1u);
    WriteFile(file, "S1060100DEADBEAF\nS9030000FC\n");
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 0), 1u);
    EXPECT_EQ(ZylGorvale_GetSmcFirmware(0)->section.byteCount, 8u);
}

TEST(GorvaleRawSmcOverrideFile, AMissingFileIsAnOpenError)
{
    const DeviceHandle handle = StartChip(kZibenId);
    ASSERT_NE(handle, 0u);
    const std::string file = (MakeScratchDir() / "none.bin").string();
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 1), 1u);
    EXPECT_EQ(LogLines("CGVWattmodeControl::OverrideSMCUcodeFromBinFile - File Open Error \"" +
                       file + "\"")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test

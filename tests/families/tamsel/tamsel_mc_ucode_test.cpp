// The Tamsel power-state control's memory-controller microcode: the text file's set written to
// the simulated GPU's IO-debug pair and sequencer, refused whole when it does not read cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/families/tamsel/tamsel_wattmode_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/mc_io_debug.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

// Tests a loader that parses a header-like text, keeps the register pairs and words it finds and
// writes them to the GPU. UcodeText builds the text, the McUcode fixture starts a simulated board
// and hands the text over as a file, and the tests compare register writes, log lines and a
// registry value. Start must run before Override, which uses the control that Start creates.
// Register writes add up over a test, so an expected list covers its earlier loads too.
constexpr std::uint32_t kGddr5 = 0x50000000;

// A microcode text of the set's layout; sizes as given.
std::string UcodeText(const std::string& pairs = "0x9F, 0x1,\n 0xA0,0x2,", int pairCount = 2,
                      const std::string& words = "0xDEADBEEF, 0x12,0x3", int wordCount = 3)
{
    // The stated sizes are independent of the lists, so a test can make them disagree. A pair
    // count of 2 calls for four values, index and data in turn. The mix of CRLF and LF line ends
    // and the trailing comma in the default pairs are part of what the reader has to accept.
    return "#define MC_ME_VERSION 0x00010002\r\n"
           "#define DPM_THRESHOLD 40000\r\n"
           "#define MC_REG_IODEBUG_SIZE " +
           std::to_string(pairCount) +
           "\n"
           "#define MC_ME_UCODE_SIZE " +
           std::to_string(wordCount) +
           "\n"
           "static const unsigned aMC_REG_IODEBUG[] = {" +
           pairs +
           "};\n"
           "static const unsigned aMC_ME_UCODE[] = {" +
           words + "};\n";
}

std::uint32_t DownloadOverride()
{
    // Starts at 0, so a value that the read does not fill in counts as no override.
    std::uint32_t value = 0;
    GetRegistryStore(0)->ReadValue("WM_DisableMCDownLoadFeature", &value, 0);
    return value;
}

class McUcode : public testing::Test {
protected:
    // Puts the memory type in register 2688 and the status in 2676 before the board starts. The
    // control is made last because it takes the address of the started device.
    void Start(std::uint32_t memoryType = kGddr5, std::uint32_t status = 0)
    {
        TamselBoard board;
        board.registers = {{"2688", memoryType}, {"2676", status}};
        board.block = {{"counter_mhz", 10000}};
        ASSERT_NE(board.Start(), 0u);
        m_control = std::make_unique<CTamselWattmodeControl>(&TamselBoard::Device());
    }

    // Reuses one file name, so a second call in the same test overwrites the first text.
    bool Override(const std::string& text)
    {
        WriteFile("mcucode.h", text);
        return m_control->OverrideMCUcode("mcucode.h");
    }

    std::unique_ptr<CTamselWattmodeControl> m_control;
};

TEST_F(McUcode, TheFilesSetGoesToTheSequencerAndStopsThePowerStateDownload)
{
    Start();
    ASSERT_TRUE(Override(UcodeText()));
    EXPECT_EQ(RegisterWrites(kIoDebugIndex), (Words{0x9F, 0xA0}));
    EXPECT_EQ(RegisterWrites(kIoDebugData), (Words{0x1, 0x2}));
    EXPECT_EQ(RegisterWrites(kSequencerControl), (Words{8, 0x10, 8, 4, 1}));
    EXPECT_EQ(RegisterWrites(kSequencerData), (Words{0xDEADBEEF, 0x12, 0x3}));
    EXPECT_EQ(DownloadOverride(), 1u);
    // The length is logged as an Error line even on success, and it counts the carriage returns
    // too.
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::ReadMcUcodeFile - MC ucode file length: " +
                       std::to_string(UcodeText().size()))
                  .size(),
              1u);
    // Without a configuration part the file says so and is still used.
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::OverrideMCUcode - unable to parse "
                       "cfg_array.")
                  .size(),
              2u);
    EXPECT_EQ(LogLines("CTamselWattmodeControl::OverrideMCUcode - success.").size(), 1u);
}

TEST_F(McUcode, ALaterFileReplacesTheSetAndTheBuiltInLoadReusesIt)
{
    Start();
    // No file has been read yet, so there is no set to load and the call fails.
    EXPECT_FALSE(m_control->LoadWMLibMcUcode());
    EXPECT_EQ(LogLines("m_nIoDebugPairs or m_nMcUcodeEntries is not initialized.").size(), 1u);
    ASSERT_TRUE(Override(UcodeText()));
    ASSERT_TRUE(Override(UcodeText("0x10,0x20", 1, "0xAA,0xBB", 2)));
    ASSERT_TRUE(m_control->LoadWMLibMcUcode());
    // Three loads add up here: three words from the first file, two from the second, and the same
    // two again from the built-in load.
    EXPECT_EQ(RegisterWrites(kSequencerData),
              (Words{0xDEADBEEF, 0x12, 0x3, 0xAA, 0xBB, 0xAA, 0xBB}));
    EXPECT_EQ(RegisterWrites(kIoDebugIndex), (Words{0x9F, 0xA0, 0x10, 0x10}));
}

struct RefusedUcodeCase {
    const char* name;
    std::string text;
    // The message without its common prefix, which the test adds.
    const char* error;  // nullptr: refused without an Error line of the reader
};

// PrintToStringParamName builds the test names from this output, so a case's name must be unique
// and made of letters, digits or underscores.
void PrintTo(const RefusedUcodeCase& test, std::ostream* out)
{
    *out << test.name;
}

class McUcodeRefused : public McUcode, public testing::WithParamInterface<RefusedUcodeCase> {};

TEST_P(McUcodeRefused, NothingIsWrittenAndTheDownloadStays)
{
    Start();
    EXPECT_FALSE(Override(GetParam().text));
    EXPECT_TRUE(RegisterWrites(kIoDebugIndex).empty());
    EXPECT_TRUE(RegisterWrites(kSequencerControl).empty());
    EXPECT_TRUE(RegisterWrites(kSequencerData).empty());
    EXPECT_EQ(DownloadOverride(), 0u);
    if (GetParam().error != nullptr) {
        EXPECT_EQ(LogLines(std::string("(Error) CTamselWattmodeControl::OverrideMCUcode - ") +
                           GetParam().error)
                      .size(),
                  1u);
    }
}

// Spoils the first occurrence of the token. The token must occur in the text: otherwise find gives
// npos and replace throws std::out_of_range.
std::string Without(std::string text, const std::string& token)
{
    const std::size_t at = text.find(token);
    return text.replace(at, token.size(), "XX");
}

// Item numbers in the messages count from 0, so item 3 is the fourth value. FewerPairValues states
// two pairs, which need four values, and gives three. With its comma missing, "0x1 0x2,0x3" yields
// two items instead of three. 0x123456789 needs 33 bits, whereas the size 1234567890 would fit in
// 32 bits and is refused all the same. SizeNoNumber fails at its size line and not at the version,
// which shows that names are found without a #define before them.
INSTANTIATE_TEST_SUITE_P(
    Files, McUcodeRefused,
    testing::Values(
        RefusedUcodeCase{"NoVersion", Without(UcodeText(), "MC_ME_VERSION"),
                         "MC_ME_VERSION not found."},
        RefusedUcodeCase{"NoPairSize", Without(UcodeText(), "MC_REG_IODEBUG_SIZE"),
                         "unable to parse io_debug_array."},
        RefusedUcodeCase{"NoWords", Without(UcodeText(), "aMC_ME_UCODE"),
                         "unable to parse ucode_array."},
        RefusedUcodeCase{"FewerWordsThanItsSize", UcodeText("0x9F,0x1,0xA0,0x2", 2, "0x1,0x2", 3),
                         "aMC_ME_UCODE holds 2 of 3 items."},
        RefusedUcodeCase{"AWordsCommaMissing", UcodeText("0x9F,0x1,0xA0,0x2", 2, "0x1 0x2,0x3", 3),
                         "aMC_ME_UCODE holds 2 of 3 items."},
        RefusedUcodeCase{"FewerPairValues", UcodeText("0x9F,0x1,0xA0", 2),
                         "aMC_REG_IODEBUG holds 3 of 4 items."},
        RefusedUcodeCase{"AValueTooWide", UcodeText("0x9F,0x1,0xA0,0x123456789"),
                         "aMC_REG_IODEBUG item 3 is no value of 32 bits."},
        RefusedUcodeCase{"AValueWithoutDigits", UcodeText("0x9F,0x1,0xA0,0xg"),
                         "aMC_REG_IODEBUG item 3 is no value of 32 bits."},
        RefusedUcodeCase{
            "SizeNoNumber",
            "MC_ME_VERSION 0x1\nDPM_THRESHOLD 1\nMC_REG_IODEBUG_SIZE 2x\n"
            "MC_ME_UCODE_SIZE 1\naMC_REG_IODEBUG {0x1,0x2,0x3,0x4}\naMC_ME_UCODE {0x1}\n",
            "MC_REG_IODEBUG_SIZE is not followed by a number alone on its line."},
        RefusedUcodeCase{"SizeTooWide",
                         UcodeText("0x9F,0x1,0xA0,0x2", 2, "0x1,0x2,0x3", 1234567890),
                         "MC_ME_UCODE_SIZE is not followed by a number alone on its line."},
        RefusedUcodeCase{"NoBraces",
                         "MC_ME_VERSION 0x1\nDPM_THRESHOLD 1\nMC_REG_IODEBUG_SIZE 1\n"
                         "MC_ME_UCODE_SIZE 1\naMC_REG_IODEBUG 0x1,0x2\naMC_ME_UCODE 0x1\n",
                         "aMC_REG_IODEBUG has no braces."},
        RefusedUcodeCase{"NoPairs", UcodeText("", 0), nullptr},
        RefusedUcodeCase{"Empty", "", nullptr}),
    testing::PrintToStringParamName());

TEST_F(McUcode, ALoadThatNeverCompletesFails)
{
    Start();
    TamselBoard::Registers().McUcodeLoad().SetFault(sim::Handshake::Fault::kNever);
    EXPECT_FALSE(Override(UcodeText()));
    // The words go out before the wait for completion, so a failed load still leaves all three
    // written; the registry value stays 0.
    EXPECT_EQ(RegisterWrites(kSequencerData).size(), 3u);
    EXPECT_EQ(DownloadOverride(), 0u);
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::LoadMcUcode - the MC ucode load did not "
                       "complete.")
                  .size(),
              1u);
}

TEST_F(McUcode, ConfigurationPatchesNeedThePowerStateTable)
{
    Start();
    // One configuration entry takes four values, the first being the IO-debug index that is read.
    const std::string text = UcodeText() +
                             "#define MC_CONFIG_SIZE 1\n"
                             "aMC_CONFIG_ARRAY = {0x55, 0xFF00, 0x1, 0x2,};\n";
    // The missing table costs the patch but not the load, and the entry's index 0x55 is selected
    // before those of the pairs.
    ASSERT_TRUE(Override(text));
    // The entry's register is read, but without the table nothing is written to it.
    EXPECT_EQ(RegisterWrites(kIoDebugIndex), (Words{0x55, 0x9F, 0xA0}));
    EXPECT_EQ(RegisterWrites(kIoDebugData), (Words{0x1, 0x2}));
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::ProgramMcCfgBits - cannot find "
                       "CWattmodeTable instance.")
                  .size(),
              1u);
}

TEST_F(McUcode, ConfigurationBitsAlreadyProgrammedAreLeftAlone)
{
    // With bit 10 of the status register set, the configuration step is skipped: index 0x55 is not
    // even selected, unlike in the test above.
    Start(kGddr5, 1u << 10);
    ASSERT_TRUE(Override(UcodeText() + "MC_CONFIG_SIZE 1\naMC_CONFIG_ARRAY {0x55,0x1,0x2,0x3}\n"));
    EXPECT_EQ(RegisterWrites(kIoDebugIndex), (Words{0x9F, 0xA0}));
    EXPECT_TRUE(LogLines("ProgramMcCfgBits enter.").empty());
}

TEST_F(McUcode, BoardsWithoutGddr5NeitherLoadNorReadTheFile)
{
    Start(0x30000000);
    // On other memory the query answers true without any microcode loaded, so true does not prove
    // that a load took place.
    EXPECT_TRUE(m_control->MCUcodeInUse());
    EXPECT_FALSE(Override(UcodeText()));
    EXPECT_EQ(LogLines("(Error) CFVWattmodeControl::McUcodeLoadSupported - Not GDDR5 (not "
                       "supported).")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("ReadMcUcodeFile - file = ").empty());
}

TEST_F(McUcode, TheMicrocodeIsInUseWhenItsMarkerWordIsSet)
{
    Start();
    EXPECT_FALSE(m_control->MCUcodeInUse());
    // Sets the marker word for all four mcd values, 0 to 3.
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        TamselBoard::Registers().PokeTrainingWord(mcd, 0x9F, 0x1);
    }
    EXPECT_TRUE(m_control->MCUcodeInUse());
    // One index write per query, the false one and the true one.
    EXPECT_EQ(RegisterWrites(kIoDebugIndex), (Words{0x9F, 0x9F}));
    EXPECT_EQ(LogLines("CTamselWattmodeControl::MCUcodeInUse returned true").size(), 1u);
}

}  // namespace
}  // namespace pravik::test

// Ring-oscillator capture on the simulated Gorvale chips through the PRAVIK_RO_ exports: the
// control each chip builds, the ROS type configurations, the JTAG readout of each chip's
// chain through the port model (with a chain the test writes), the 30-bit counters in it, the
// RO instance file's grammar and the CSV logs against hand-written files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/gorvale/gv_ro_capture_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/platform/sim/blocks/jtag_port.h"
#include "pravik/platform/sim/gorvale/gorvale_jtag_blocks.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The test's RO instance list: the first bit of each instance in the chain.
constexpr std::size_t kRoA = 1;
// Covers bits 55 to 84 and so crosses the 32-bit boundary at bit 64: its value has to be joined
// from two raw data words.
constexpr std::size_t kRoB = 55;
constexpr std::size_t kRoLast = 2105;    // ends with the shortest chain (Quarn's)
constexpr std::size_t kRoBeyond = 2135;  // starts past it
constexpr std::uint32_t kInstances = 6;  // all but the one-bit gap
constexpr std::uint32_t kTapped = 9;     // the first type with four configurations

// What differs from chip to chip. setupPairs and chainWords are both counted in JTAG commands and
// add up to one readout, while chainBits is a length in bits. chainWords is not the number of
// 32-bit words kept: Borrak's 2497 bits fill 79 of those but take 105 reads.
struct ChipCase {
    const char* name;
    std::uint16_t deviceId;
    const char* className;
    const char* filePrefix;
    std::uint32_t setupPairs;
    std::uint32_t chainBits;
    std::uint32_t chainWords;  // JTAG reads of a readout
};

const ChipCase kChips[] = {
    {"Borrak", kBorrakId, "CGVROCaptureControl", "borrak", 41, 2497, 105},
    {"Quarn", kQuarnId, "CGVQuarnROCaptureControl", "quarn", 32, 2135, 90},
    {"Lumet", kLumetId, "CGVLumetROCaptureControl", "lumet", 37, 5809, 243},
    {"Ostrel", kOstrelId, "CGVOstrelROCaptureControl", "ostrel", 33, 2881, 121},
};

std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as they are, so comparisons with the expected files are byte for
    // byte. A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DataPath(const std::string& name)
{
    return (SourceDir() / "tests/families/gorvale/data/ro_capture" / name).string();
}

void SetCounter(std::vector<bool>& chain, std::size_t first, std::uint32_t value)
{
    // Lowest bit first. 777 is 512 + 256 + 8 + 1, so at 2105 it sets bits 2105, 2108, 2113 and
    // 2114 and clears the other 26. The clearing matters because the chain starts as all ones. The
    // caller must leave room for 30 bits, as the index is not checked.
    for (std::size_t bit = 0; bit < 30; ++bit) {
        chain[first + bit] = ((value >> bit) & 1) != 0;
    }
}

// The chain of the chip with the test's counters; bit 29 of ro_b lies above the 29 bits a
// counter keeps, and the bits between the counters are set.
std::vector<bool> TestChain(std::uint32_t bits)
{
    // With every other bit set, a counter read from a shifted position picks up ones and gives a
    // wrong value instead of a plausible zero. The chain needs at least 2135 bits, the end of the
    // counter at kRoLast.
    std::vector<bool> chain(bits, true);
    SetCounter(chain, kRoA, 31000);
    SetCounter(chain, kRoB, (1u << 29) | 12345);
    SetCounter(chain, kRoLast, 777);
    // The last counter needs 2165 bits. Quarn's 2135 end exactly where it would start, so it is
    // left out there; the other three chips hold it.
    if (kRoBeyond + 30 <= bits) {
        SetCounter(chain, kRoBeyond, 888);
    }
    return chain;
}

class GVROCapture : public testing::TestWithParam<ChipCase> {
protected:
    // The chip's board with the test's definition files under its names in the working
    // directory and its chain scripted.
    DeviceHandle StartChip(const ChipCase& chip, const std::string& roList = "gv_RO_LIST.csv")
    {
        const std::string prefix = chip.filePrefix;
        // The control looks for these names in the working directory, so they must be there before
        // it loads its definitions. copy_file fails if the target exists, so each test needs a
        // directory that does not hold them yet.
        std::filesystem::copy_file(DataPath("gv_ROS_INSTANCES.csv"), prefix + "_ROS_INSTANCES.csv");
        std::filesystem::copy_file(DataPath(roList), prefix + "_RO_LIST.csv");
        const DeviceHandle handle = GorvaleChipBoard(chip.deviceId).Start();
        // The JTAG model lives in the started machine, so the chain can be scripted only after
        // Start(), and it must be in place before the first readout.
        Jtag().ShiftOutChain(TestChain(chip.chainBits), chip.setupPairs);
        return handle;
    }

    static sim::GorvaleJtagBlocks& Jtag()
    {
        return GorvaleBoard::Registers().Blocks<sim::GorvaleJtagBlocks>();
    }

    static std::vector<double> RawCounts(DeviceHandle handle)
    {
        std::vector<double> counts;
        double value = -1;
        // The 1 asks for the raw count; a 0 there gives a frequency. The loop ends at the first
        // index the export refuses, so the length of the result is the number of listed instances,
        // and a device without capture gives an empty list.
        for (std::uint32_t i = 0; PRAVIK_RO_GetROSInstanceData(handle, i, 1, &value) == 0; ++i) {
            counts.push_back(value);
        }
        return counts;
    }
};

TEST_P(GVROCapture, EachChipBuildsItsOwnControlOnce)
{
    const ChipCase& chip = GetParam();
    ASSERT_NE(StartChip(chip), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    CROCaptureControl* control = device.GetROCaptureControl();
    ASSERT_NE(dynamic_cast<CGVROCaptureControl*>(control), nullptr);
    // Asking again returns the same object, and the banner logged once shows that no second
    // control was built and dropped.
    EXPECT_EQ(device.GetROCaptureControl(), control);
    EXPECT_THAT(LogLines("== RO Capture Control =="), SizeIs(1));
    EXPECT_EQ(control->GetROSTypeCount(), 17u);
    EXPECT_EQ(control->GetROSInstanceCount(), kInstances);
    // An explicit Initialize() with the definition files present must log no line under the chip's
    // own class name, the name its loading errors carry when the files are absent.
    control->Initialize();
    EXPECT_THAT(LogLines(std::string(chip.className) + "::Initialize()"), IsEmpty());
}

// Every chip reads its chain: the set-up, then the chain words, each read until two reads
// agree; the counters that end within the chain are mapped, the others read 0.
TEST_P(GVROCapture, AReadoutShiftsOutTheChipsChain)
{
    const ChipCase& chip = GetParam();
    const DeviceHandle handle = StartChip(chip);
    // Type 2, configuration 0, enable count 25. The raw counts checked below come from the
    // scripted chain, so they do not depend on these three.
    ASSERT_EQ(PRAVIK_RO_UpdateROSInstanceData(handle, 2, 0, 25), 0u);
    // For Borrak 41 + 105 = 146 commands. The repeated reads that wait for two equal values do not
    // count as commands of their own.
    EXPECT_EQ(Jtag().Port().CommandsSent(), chip.setupPairs + chip.chainWords);
    const std::string reader = std::string(chip.className) + "::ReadROData() - ";
    EXPECT_THAT(LogLines(reader), SizeIs(chip.chainWords));
    EXPECT_THAT(LogLines(reader + "i = " + std::to_string(chip.chainWords - 3) + ", data = "),
                SizeIs(1));
    // Rounds up to whole 32-bit words: Quarn's 2135 bits give 67, so the last logged index must be
    // 66 and index 67 must not appear.
    const std::size_t words = (chip.chainBits + 31) / 32;
    EXPECT_THAT(LogLines(std::string(chip.className) + "::m_vRORawData[" +
                         std::to_string(words - 1) + "] = 0x"),
                SizeIs(1));
    EXPECT_THAT(
        LogLines(std::string(chip.className) + "::m_vRORawData[" + std::to_string(words) + "]"),
        IsEmpty());
    const double beyond = chip.chainBits >= kRoBeyond + 30 ? 888 : 0;
    // The order is that of the instance list. Bits outside the scripted counters are all ones, so
    // the zeros of the second and fourth instances cannot have been read from there: those two are
    // not mapped. 12345 shows that bit 29 of the third was dropped.
    EXPECT_THAT(RawCounts(handle), ElementsAre(31000, 0, 12345, 0, 777, beyond));
    EXPECT_THAT(LogLines("Timeout"), IsEmpty());
}

// Without its files a chip's control names its own class in the lines of its loading, once.
TEST_P(GVROCapture, WithoutFilesTheChipsLoadingLinesNameItsClass)
{
    const ChipCase& chip = GetParam();
    const DeviceHandle handle = GorvaleChipBoard(chip.deviceId).Start();
    // Starts at 7 so that the 0 below is known to be written by the export. Missing files are no
    // failure at this level: both counts succeed and give 0, and the loading is tried once for the
    // two calls.
    std::uint32_t count = 7;
    ASSERT_EQ(PRAVIK_RO_GetROSTypeCount(handle, &count), 0u);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(PRAVIK_RO_GetROSInstanceCount(handle, &count), 0u);
    EXPECT_EQ(count, 0u);
    const std::string owner = std::string("(Error) ") + chip.className + "::Initialize() - ";
    EXPECT_THAT(LogLines(owner + "cannot load ROS types list."), SizeIs(1));
    EXPECT_THAT(LogLines(owner + "cannot load ROS list."), SizeIs(1));
    // The reader of the instance file is shared and names the base class on each chip; the chip
    // shows only in the file name it was given.
    EXPECT_THAT(LogLines("(Error) CGVROCaptureControl::LoadROInstanceDefinition() - Cannot open "
                         "file : " +
                         std::string(chip.filePrefix) + "_RO_LIST.csv"),
                SizeIs(1));
}

// The chip's name becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Chips, GVROCapture, testing::ValuesIn(kChips),
                         [](const auto& chip) { return std::string(chip.param.name); });

// The set-up writes of a readout: "register value" lines.
std::vector<sim::JtagPort::LoggedWrite> ExpectedWrites(const std::string& name)
{
    std::istringstream lines(ReadText(DataPath(name)));
    std::vector<sim::JtagPort::LoggedWrite> writes;
    std::string reg;
    std::string value;
    while (lines >> reg >> value) {
        // The file gives register numbers and the port logs byte addresses, hence the factor 4:
        // register 0x10 becomes 0x40. Base 0 lets stoul take both 0x-prefixed and decimal text.
        writes.push_back({static_cast<std::uint32_t>(std::stoul(reg, nullptr, 0) * 4),
                          static_cast<std::uint32_t>(std::stoul(value, nullptr, 0))});
    }
    return writes;
}

class GVROCaptureBorrak : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(DataPath("gv_ROS_INSTANCES.csv"), "borrak_ROS_INSTANCES.csv");
        std::filesystem::copy_file(DataPath("gv_RO_LIST.csv"), "borrak_RO_LIST.csv");
        handle = BorrakBoard().Start();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use the
        // handle unchecked. The 2497 bits and 41 pairs below repeat Borrak's row in kChips and
        // must change with it.
        ASSERT_NE(handle, 0u);
        GorvaleBoard::Registers().Blocks<sim::GorvaleJtagBlocks>().ShiftOutChain(TestChain(2497),
                                                                                 41);
    }

    static CROCaptureControl& Control() { return *GorvaleBoard::Device().GetROCaptureControl(); }
    static sim::JtagPort& Port()
    {
        return GorvaleBoard::Registers().Blocks<sim::GorvaleJtagBlocks>().Port();
    }

    DeviceHandle handle = 0;
};

// Configuration counts and RO counts by type position; 16 is past the table even with a
// seventeenth type loaded.
TEST_F(GVROCaptureBorrak, ConfigurationsFollowTheTypesTable)
{
    struct Case {
        std::uint32_t type;
        std::uint32_t configs;
        std::vector<std::uint32_t> roCounts;
    };
    const Case cases[] = {{0, 1, {46}},
                          {8, 1, {46}},
                          {kTapped, 4, {22, 30, 38, 46}},
                          {10, 4, {22, 30, 38, 46}},
                          {11, 1, {24}},
                          {14, 1, {24}},
                          {15, 1, {16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::uint32_t count = 0;
        ASSERT_EQ(PRAVIK_RO_GetROSTypeConfigCount(handle, c.type, &count), 0u);
        EXPECT_EQ(count, c.configs);
        // Goes one step past the last configuration on purpose. That set must be refused, yet
        // reading the configuration still succeeds; its values are compared only for allowed
        // steps, as roCounts has no entry beyond them.
        for (std::uint32_t config = 0; config <= c.configs; ++config) {
            const bool allowed = config < c.configs;
            EXPECT_EQ(PRAVIK_RO_SetROSTypeConfig(handle, c.type, config) == 0, allowed) << config;
            std::uint32_t configId = 9;
            std::uint32_t roCount = 9;
            ASSERT_EQ(PRAVIK_RO_GetROSTypeConfig(handle, c.type, &configId, &roCount), 0u);
            if (allowed) {
                EXPECT_EQ(configId, config);
                EXPECT_EQ(roCount, c.roCounts[config]);
            }
        }
        char name[8] = {};
        // Even a type with a single configuration gives "3" for configuration 3: the name is just
        // the number, not checked against the type's count.
        ASSERT_EQ(PRAVIK_RO_GetROSTypeConfigName(handle, c.type, 3, name, sizeof name), 0u);
        EXPECT_STREQ(name, "3");
    }
    EXPECT_THAT(LogLines("CGVROCaptureControl::SetROSInstanceConfig() - config_id of 4 at index "
                         "= 9 out of range"),
                SizeIs(1));

    std::uint32_t count = 5;
    // Seventeen types are loaded, so 16 is a valid position in the list but lies past the
    // configuration table. The export and the direct call each log the range error, which makes
    // two lines, and the count is set to 0.
    EXPECT_NE(PRAVIK_RO_GetROSTypeConfigCount(handle, 16, &count), 0u);
    EXPECT_FALSE(Control().GetROSInstanceConfigCount(16, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_THAT(LogLines("(Error) CGVROCaptureControl::GetROSInstanceConfigCount() - index = 16 "
                         "out of range"),
                SizeIs(2));
    const std::size_t linesBefore = LogLines().size();
    char name[8] = {};
    EXPECT_NE(PRAVIK_RO_GetROSTypeConfigName(handle, 16, 0, name, sizeof name), 0u);
    EXPECT_EQ(LogLines().size(), linesBefore) << "silently";
    std::uint32_t configId = 0;
    std::uint32_t roCount = 0;
    EXPECT_NE(PRAVIK_RO_GetROSTypeConfig(handle, 16, &configId, &roCount), 0u);
    EXPECT_NE(PRAVIK_RO_SetROSTypeConfig(handle, 16, 0), 0u);
    EXPECT_THAT(LogLines("CGVROCaptureControl::SetROSInstanceConfig() - index = 16 out of range"),
                SizeIs(1));
}

// The selection and enable-count words of the set-up, and the whole Borrak set-up.
TEST_F(GVROCaptureBorrak, TheSetUpCarriesTheTypeConfigurationAndEnableCount)
{
    struct Case {
        std::int32_t id;
        std::uint32_t configId;
        std::uint32_t enCount;
        std::vector<std::string> words;  // VAR1, VAR2, COUNTER_VAR1, COUNTER_VAR2
    };
    // The enable count is stored as 2n + 1 from bit 16 up: 25 gives 0x33, 2 gives 0x5 and 2047
    // fills all twelve bits. The type id is in bits 11:8. The configuration goes into bits 17:16
    // for types 3 and 15, but into bits 13:12 for type 0. VAR1 differs from VAR2 by bit 14, and
    // COUNTER_VAR2 adds bits 10 and 11.
    const Case cases[] = {
        {3, 2, 25, {"000243FF", "000203FF", "003301FF", "00330DFF"}},
        {0, 2, 2, {"000060FF", "000020FF", "000501FF", "00050DFF"}},
        {15, 3, 2047, {"00034FFF", "00030FFF", "0FFF01FF", "0FFF0DFF"}},
    };
    for (const Case& c : cases) {
        Control().PrepareForRODataRead(c.id, c.configId, c.enCount);
        const char* names[] = {"ROS_SETUP_VAR1", "ROS_SETUP_VAR2", "ROSEN_COUNTER_VAR1",
                               "ROSEN_COUNTER_VAR2"};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_THAT(LogLines(std::string("(Debug) CGVROCaptureControl::PrepareForRODataRead() "
                                             "- ") +
                                 names[i] + " = 0x" + c.words[i]),
                        SizeIs(1))
                << c.id << " " << names[i];
        }
    }
    const std::vector<sim::JtagPort::LoggedWrite> writes = Port().Commands();
    // The port has logged the writes of all three cases, so only the first set-up is cut out:
    // twice Borrak's 41 pairs plus one makes 83. The expected file therefore belongs to type 3,
    // configuration 2, count 25, and that case must stay first.
    const std::vector<sim::JtagPort::LoggedWrite> first(writes.begin(), writes.begin() + 83);
    EXPECT_EQ(first, ExpectedWrites("borrak_setup_type3.txt"));
}

// Two types logged twice: the header, then a record per update with the counts as
// frequencies (the enable time holds six engine clocks beyond the enable count); the same
// frequency comes from a single readout. A clock read that fails, as on this board, leaves
// the logs at 100 MHz.
TEST_F(GVROCaptureBorrak, LogsGiveARecordPerUpdateForEachEnabledType)
{
    ASSERT_EQ(PRAVIK_RO_EnableROSType(handle, 0, 1), 0u);
    ASSERT_EQ(PRAVIK_RO_EnableROSType(handle, kTapped, 1), 0u);
    ASSERT_EQ(PRAVIK_RO_SetROSTypeConfig(handle, kTapped, 3), 0u);
    ASSERT_EQ(PRAVIK_RO_SetROSTypeEnableCount(handle, kTapped, 56), 0u);
    ASSERT_EQ(PRAVIK_RO_SetOutputDirectory(handle, "."), 0u);
    // Code 3 is an update and code 1 opens the logs. An update before the opening still returns
    // success, but logs one line for each enabled type and writes no record.
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 3, "early"), 0u);
    EXPECT_THAT(LogLines("CGVROCaptureControl::LogUpdate() - pOFS is NULL for ROS type "),
                ElementsAre(testing::EndsWith("SVT_RING"), testing::EndsWith("TAP_RING")));
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 1, nullptr), 0u);
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 3, "10:00:01"), 0u);
    ASSERT_EQ(PRAVIK_RO_CaptureFormat(handle, 1), 0u);
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 3, "10:00:02"), 0u);
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 4, nullptr), 0u);
    // Compared only after code 4 has ended the logging. The format was switched between the two
    // updates, so the expected files hold one record in each format.
    EXPECT_EQ(ReadText("SVT_RING.csv"), ReadText(DataPath("expected_svt_ring.csv")));
    EXPECT_EQ(ReadText("TAP_RING.csv"), ReadText(DataPath("expected_tap_ring.csv")));
    // Two types times two updates. The early update adds nothing, so it ends before it reads the
    // clocks.
    EXPECT_THAT(LogLines("(Error) CGVROCaptureControl::LogUpdate() - failed to retrieve current "
                         "engine and memory clocks"),
                SizeIs(4));

    ASSERT_EQ(PRAVIK_RO_UpdateROSInstanceData(handle, 0, 0, 25), 0u);
    double frequency = 0;
    ASSERT_EQ(PRAVIK_RO_GetROSInstanceData(handle, 0, 0, &frequency), 0u);
    // At 100 MHz, 25 + 6 = 31 clocks last 0.31 microseconds, and 31000 counts in that time give
    // 100000. The type logged with enable count 56 runs for 62 clocks, so the same count gives
    // 50000 there.
    EXPECT_DOUBLE_EQ(frequency, 31000 / ((25 + 6) / 100.0));
}

// A DPM state that moves during a type's readout drops that type's record; the next type
// reads anew and keeps its record.
TEST_F(GVROCaptureBorrak, ADpmSwitchDuringAReadoutDropsThatRecord)
{
    ASSERT_EQ(PRAVIK_RO_EnableROSType(handle, 0, 1), 0u);
    ASSERT_EQ(PRAVIK_RO_EnableROSType(handle, kTapped, 1), 0u);
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 1, nullptr), 0u);
    // Scripted after the logs are opened, so the step falls into the readout of type 0, the first
    // enabled type. The update as a whole still returns success, and only the log line tells of
    // the dropped record.
    GorvaleBoard::Registers().Blocks<sim::GorvaleJtagBlocks>().StepDpmStateInReadout(0);
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 3, "t"), 0u);
    ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 4, nullptr), 0u);
    EXPECT_THAT(LogLines("(Error) CGVROCaptureControl::LogUpdate() - DPM state switching "
                         "detected, skipping collected RO data records : old state = 0, "
                         "new_state = 1"),
                SizeIs(1));
    const auto records = [](const char* file) {
        std::istringstream lines(ReadText(file));
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);) {
            // Keeps the first column of each line: "index" for the header, then the record number.
            // One type has the header alone, while the other starts its records at 1.
            found.push_back(line.substr(0, line.find(',')));
        }
        return found;
    };
    EXPECT_THAT(records("SVT_RING.csv"), ElementsAre("index"));
    EXPECT_THAT(records("TAP_RING.csv"), ElementsAre("index", "1"));
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is complete on disk
    // before a loader opens it. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// RO instance lines: five columns, only instances of more than one bit listed; a comma and a
// blank make an empty field; the first bad line ends the reading, its record kept.
TEST_F(GVROCaptureBorrak, TheRoListReaderTakesFiveColumnsAndStopsAtABadLine)
{
    struct Case {
        const char* text;
        bool loads;
        std::uint32_t listed;
        const char* line;
    };
    // In the fourth case each comma and blank yields an extra empty field, so the name comes out
    // empty and "ro_a" lands in the X column, which fails to convert. In the last case only X of
    // ro_b is bad: its size of 30 is still taken, so it is listed, and ro_c is never reached. A
    // bad size leaves its instance unlisted.
    const Case cases[] = {
        {"12,ro_a,1.5,2.5,30\n", true, 1, nullptr},
        {"12,ro_a,1.5,2.5,1\n13,ro_b,1.5,2.5,24\n", true, 1, nullptr},
        {"; comment\n\n12,\"ro a\",1.5,2.5,30\n", true, 1, nullptr},
        {"12, ro_a, 1.5, 2.5, 30\n", false, 0, "lexical_cast error on RO Instance X coordinate : "},
        {"12,ro_a,1.5,2.5\n13,ro_b,1.5,2.5,30\n", false, 0, "not enough tokens detected = 4"},
        {"12,ro_a,1.5,2.5,thirty\n", false, 0, "lexical_cast error on RO Instance bitsize : "},
        {"12,ro_a,1.5,2.5,30\n13,ro_b,x,2.5,30\n14,ro_c,0,0,30\n", false, 2,
         "lexical_cast error on RO Instance X coordinate : "},
    };
    CROCaptureControl& ro = Control();
    // Loads the chip's own files first, so that this load cannot replace the lists the test reads
    // in afterwards.
    ro.Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText("list.csv", c.text);
        // The log grows over all cases and some share a message, so the number of new lines is
        // compared, not the total. A good case must add no error line at all.
        const std::size_t linesBefore = LogLines(c.line == nullptr ? "(Error)" : c.line).size();
        EXPECT_EQ(ro.LoadROInstanceDefinition("list.csv"), c.loads);
        // Each load replaces the list before it; otherwise the second case would already find two
        // instances.
        EXPECT_EQ(ro.GetROSInstanceCount(), c.listed);
        EXPECT_EQ(LogLines(c.line == nullptr ? "(Error)" : c.line).size(),
                  linesBefore + (c.line == nullptr ? 0 : 1));
    }
    std::int32_t id = 0;
    std::string name;
    double x = 1;
    double y = 1;
    // Index 1 of the last case is the record of the bad line. Its X is 0, not the 1 set here,
    // while the id, name and Y from the same line are kept.
    ASSERT_TRUE(ro.GetROInstanceInfo(1, &id, name, &x, &y));
    EXPECT_EQ(std::tie(id, name, x, y), std::make_tuple(13, std::string("ro_b"), 0.0, 2.5));
    EXPECT_FALSE(ro.LoadROInstanceDefinition("missing.csv"));
    EXPECT_THAT(LogLines("(Error) CGVROCaptureControl::LoadROInstanceDefinition() - Cannot open "
                         "file : missing.csv"),
                SizeIs(1));
}

// A type name that is no plain file name opens no log, in the output directory or elsewhere.
TEST_F(GVROCaptureBorrak, ATypeNameThatLeavesTheDirectoryOpensNoLog)
{
    const char* names[] = {"../up", "sub/dir", "back\\slash", "..", "bell\x07"};
    // Both directories exist so that a name passed on unchecked would leave a trace: "../up" under
    // "out" would end as up.csv in the working directory, which is looked for at the end.
    std::filesystem::create_directory("out");
    std::filesystem::create_directory("sub");
    CROCaptureControl& ro = Control();
    ro.Initialize();
    ASSERT_EQ(PRAVIK_RO_SetOutputDirectory(handle, "out"), 0u);
    std::size_t refused = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        WriteText("types.csv", std::string("0,") + name + "\n");
        ASSERT_TRUE(ro.LoadROSTypeDefiniton("types.csv"));
        // Only enabled types are logged, so without this the reset would have no name to refuse
        // and the test would show nothing.
        ASSERT_EQ(PRAVIK_RO_EnableROSType(handle, 0, 1), 0u);
        EXPECT_NE(PRAVIK_RO_CaptureControl(handle, 1, nullptr), 0u);
        EXPECT_THAT(LogLines("(Error) CGVROCaptureControl::LogReset() - refused output file name "
                             "for ROS type = "),
                    SizeIs(++refused));
    }
    EXPECT_TRUE(std::filesystem::is_empty("out"));
    EXPECT_TRUE(std::filesystem::is_empty("sub"));
    EXPECT_FALSE(std::filesystem::exists("up.csv"));
}

TEST(GVROCaptureZiben, ZibenHasNone)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(GorvaleBoard::Device().GetROCaptureControl(), nullptr);
    // The banner is logged even though no control comes out of it, so it is no sign that a device
    // supports capture.
    EXPECT_THAT(LogLines("== RO Capture Control =="), SizeIs(1));
    std::uint32_t count = 7;
    EXPECT_NE(PRAVIK_RO_GetROSTypeCount(handle, &count), 0u);
}

// The family's machine file: its Borrak, Lumet, Quarn and Ostrel boards each log a type with their
// own definition files and their clocks; its Ziben board has no capture.
TEST(GVROCaptureMachine, TheMachineFilesBoardsLogThroughTheExports)
{
    // All files and output directories are laid out before the library starts, one set per chip
    // prefix, since every board works in the same directory.
    for (const ChipCase& chip : kChips) {
        const std::string prefix = chip.filePrefix;
        std::filesystem::copy_file(DataPath("gv_ROS_INSTANCES.csv"), prefix + "_ROS_INSTANCES.csv");
        std::filesystem::copy_file(DataPath("gv_RO_LIST.csv"), prefix + "_RO_LIST.csv");
        std::filesystem::create_directory(prefix);
    }
    InstallShippedMachine("gorvale");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), 0u);
    std::vector<std::string> logged;
    for (std::uint32_t index = 0; index < count; ++index) {
        DeviceHandle handle = 0;
        std::uint16_t deviceId = 0;
        ASSERT_EQ(PRAVIK_GetDevice(index, &handle), 0u);
        ASSERT_EQ(PRAVIK_GetDeviceID(handle, &deviceId), 0u);
        std::uint32_t types = 0;
        // Ziben must refuse, and is then skipped before the lookup below, where a device without a
        // row in kChips ends the test.
        if (deviceId == kZibenId) {
            EXPECT_NE(PRAVIK_RO_GetROSTypeCount(handle, &types), 0u);
            continue;
        }
        const ChipCase* chip = nullptr;
        for (const ChipCase& candidate : kChips) {
            chip = candidate.deviceId == deviceId ? &candidate : chip;
        }
        ASSERT_NE(chip, nullptr) << std::hex << deviceId;
        SCOPED_TRACE(chip->name);
        ASSERT_EQ(PRAVIK_RO_GetROSTypeCount(handle, &types), 0u);
        EXPECT_EQ(types, 17u);
        ASSERT_EQ(PRAVIK_RO_EnableROSType(handle, 3, 1), 0u);
        ASSERT_EQ(PRAVIK_RO_SetOutputDirectory(handle, chip->filePrefix), 0u);
        ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 1, nullptr), 0u);
        ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 3, "now"), 0u);
        ASSERT_EQ(PRAVIK_RO_CaptureControl(handle, 4, nullptr), 0u);
        // Every board logs type 3 under the same file name, so the separate output directories
        // keep one board from overwriting another's log.
        std::istringstream lines(ReadText(std::string(chip->filePrefix) + "/VDDC_RING.csv"));
        std::string header;
        std::string record;
        std::getline(lines, header);
        std::getline(lines, record);
        EXPECT_EQ(header,
                  "index,sclk,mclk,vddc,vddci,vddc current,tss,ms time start, ms time "
                  "end, real time start,ro_a,ro_wide,ro_b,spare,ro_last,ro_beyond");
        // Engine clock 600 and memory clock 500 follow the record number. No chain is scripted on
        // these boards, so all six counts at the end are 0.
        EXPECT_THAT(record, testing::StartsWith("1,600,500,")) << "the board's clocks";
        EXPECT_THAT(record, testing::EndsWith(",now,0,0,0,0,0,0"));
        // The log runs over all boards, but each class belongs to one of them and reads once, so
        // the total is one readout. A second board of the same chip would double it.
        EXPECT_THAT(LogLines(std::string(chip->className) + "::ReadROData() - "),
                    SizeIs(chip->chainWords));
        logged.push_back(chip->name);
    }
    // The order of the devices is left open, but each chip must turn up exactly once. Unlike the
    // single test boards, these let their clocks be read, so the fallback line must be absent.
    EXPECT_THAT(logged, testing::UnorderedElementsAre("Borrak", "Lumet", "Quarn", "Ostrel"));
    EXPECT_THAT(LogLines("failed to retrieve current engine and memory clocks"), IsEmpty());
}

}  // namespace
}  // namespace pravik::test

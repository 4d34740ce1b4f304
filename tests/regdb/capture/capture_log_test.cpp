// The capture log through the device's register-capture control: the start of a capture and
// its samples, the records of small captures, and the reading of damaged logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/regdb/reg_capture_control.h"
#include "tests/regdb/capture/capture_steps.h"
#include "tests/regdb/capture/log_layout.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Offset of the registry map record in a log: the header and device records before it.
constexpr std::size_t kRegistryMapRecord = 4 + 32 + 4 + 1312;

// Goes through a string because ReadFile gives text; zero bytes survive, as both containers are
// built from their full length.
std::vector<std::uint8_t> BytesOf(const std::string& path)
{
    const std::string text = ReadFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Builds the expected bytes from a readable layout. It overwrites "expected.txt" on each call,
// which is fine because the bytes are returned and the file is not used again.
std::vector<std::uint8_t> Layout(const std::string& text)
{
    WriteFile("expected.txt", text);
    return ReadLogLayout("expected.txt").bytes;
}

// The bytes of the log after its device record.
std::vector<std::uint8_t> RecordsAfterTheDevice(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = BytesOf(path);
    // A log that ends before byte 1352 is returned whole, so a failed comparison shows what was
    // written instead of an empty vector.
    return bytes.size() < kRegistryMapRecord
               ? bytes
               : std::vector<std::uint8_t>(bytes.begin() + kRegistryMapRecord, bytes.end());
}

// The sample indices and values of the dump of a log.
std::vector<std::string> SampleLines(const std::string& log)
{
    EXPECT_TRUE(CaptureControl().RegCaptureDumpLogFile(log, "samples.txt"));
    const std::vector<std::string> lines = LinesOf("samples.txt");
    const auto data = std::find(lines.begin(), lines.end(), "[Periodic Capture Data]");
    // Without the section heading the whole dump comes back, so that a mismatch prints it.
    return data == lines.end() ? lines : std::vector<std::string>(data + 1, lines.end());
}

// Gives each test a fresh capture device and a short way to start a capture. Samples, flushes and
// closing go through Control to the same register-capture control.
class CaptureLog : public testing::Test {
protected:
    void SetUp() override { StartCaptureDevice(); }

    static CRegCaptureControl& Control() { return CaptureControl(); }

    // Loads the input text and starts a capture into "log.zlog".
    static bool Start(const std::string& input)
    {
        std::string error;
        EXPECT_TRUE(LoadInputText(input, error)) << error;
        Control().SetOutputFileName("log.zlog");
        // The result is that of the reset alone; a text that fails to load is recorded as a
        // failure but does not stop the start.
        return Control().RegCaptureReset();
    }
};

// Flushing and closing without a log are harmless and answer true, while starting and sampling
// answer false.
TEST_F(CaptureLog, WithoutAnOutputNameNothingStarts)
{
    EXPECT_FALSE(Control().RegCaptureReset());
    EXPECT_THAT(LogLines("(Debug) done"), SizeIs(1));
    EXPECT_FALSE(Control().RegCaptureTakeSample());
    EXPECT_TRUE(Control().FlushLog()) << "no log open";
    EXPECT_TRUE(Control().CloseLog());
}

// A record's length does not count its own four bytes. A definition takes 2 + 2 + 4 + 4 + 4 = 16
// bytes, so two of them behind version and count make 8 + 32 = 40. A sample has three words and
// one word per value: 12 + 2 x 4 = 20. The text lengths in the map include the zero byte, so "BC"
// counts 3.
TEST_F(CaptureLog, SmallCapturesGiveTheirRecords)
{
    ASSERT_TRUE(Start("REGISTRY : A\nREGISTRY : BC\n"));
    // Neither name has a value in the registry; the sample still succeeds and stores 0xFFFFFFFF in
    // the place of each.
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    ASSERT_TRUE(Control().CloseLog());
    EXPECT_EQ(RecordsAfterTheDevice("log.zlog"), Layout(R"(
        u32 25       # registry map: 4 + 8 x 2 + 2 + 3
        u32 2
        u32 2
        u32 0
        text 2 "A"
        u32 3
        u32 1
        text 3 "BC"
        u32 8        # one-time definitions: version 1, none
        u32 1
        u32 0
        u32 12       # one-time values: none
        u32 0
        u32 0
        u32 0
        u32 40       # periodic definitions: the two registry values
        u32 1
        u32 2
        u16 1
        u16 0
        u32 1
        u32 0
        u32 0
        u16 1
        u16 0
        u32 1
        u32 1
        u32 0
        u32 20       # sample 0: the values are not in the registry
        u32 0
        u32 0
        u32 2
        u32 0xFFFFFFFF
        u32 0xFFFFFFFF
    )"));
}

// An empty periodic list still gives whole records. The first word of a sample is its index, which
// is 0 and then 1, and the last is the number of values.
TEST_F(CaptureLog, AnInputWithoutPeriodicItemsGivesSamplesOfTwelveBytes)
{
    ASSERT_TRUE(Start("[ONETIME]\nGPUINFO : SCLK\n"));
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    ASSERT_TRUE(Control().CloseLog());
    // The one-time value is read once, at the start: 800 stands in the fixed part ahead of the
    // periodic definitions and is not repeated in the samples.
    const std::vector<std::uint8_t> records = RecordsAfterTheDevice("log.zlog");
    const std::vector<std::uint8_t> expected = Layout(R"(
        u32 4        # empty registry map
        u32 0
        u32 24       # one-time definitions: SCLK
        u32 1
        u32 1
        u16 1
        u16 0
        u32 2
        u32 0
        u32 0
        u32 16       # one-time values: 800 MHz
        u32 0
        u32 0
        u32 1
        u32 800
        u32 8        # no periodic items
        u32 1
        u32 0
        u32 12       # samples 0 and 1
        u32 0
        u32 0
        u32 0
        u32 12
        u32 1
        u32 0
        u32 0
    )");
    EXPECT_EQ(records, expected);
}

// A pass counts when the level before it equals the level after it. The first pass reads 10, 11
// and 12, so 10 differs from 12 and it is repeated; four passes of three reads use up the twelve
// values.
TEST_F(CaptureLog, ADpmLevelThatNeverHoldsStillTimesOutAfterFourPasses)
{
    ASSERT_TRUE(Start("GPUF0REG:SCRATCH\nGPUINFO : DPM_STATE\n"));
    GpuOn().Poke(0x2004, 0x5A);
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    // Counted after the first sample, so the difference taken later holds the reads of the failing
    // sample alone. The blank in the search text keeps longer offsets from matching.
    const std::size_t readsBefore = TraceLines("offset=0x2004 ").size();
    // A new level on every read: before, as the item, after and again before the next pass.
    CaptureScript().dpmReads = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    EXPECT_FALSE(Control().RegCaptureTakeSample());
    // The script keeps its final value for further reads, so a single 21 is left.
    EXPECT_THAT(CaptureScript().dpmReads, ElementsAre(21)) << "twelve reads of the level";
    // A steady level again: the sample below passes and records 2.
    CaptureScript().dpmReads = {2};
    EXPECT_EQ(TraceLines("offset=0x2004 ").size() - readsBefore, 4u)
        << "the register is sampled in each of four passes";
    EXPECT_THAT(LogLines("(Error) CRegCaptureControl::RegCaptureTakeSample() - time out error"),
                SizeIs(1));
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    ASSERT_TRUE(Control().CloseLog());
    // The timed-out sample used up no index and left no record, so the log goes from 0 to 1
    // without a gap.
    EXPECT_THAT(SampleLines("log.zlog"), ElementsAre("0,0x0000005a,0", "1,0x0000005a,2"))
        << "the sample after the time-out carries the next index";
}

// Trace lines from one line on up to another.
std::vector<std::string> TraceBetween(std::size_t from, std::size_t to)
{
    // Both counts must lie within the present trace, with from not above to. They come from
    // earlier calls of TraceLines().size().
    const std::vector<std::string> lines = TraceLines();
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                    lines.begin() + static_cast<std::ptrdiff_t>(to));
}

// Takes the same sample once as bursts and once register by register, and expects equal traces and
// equal values. The order of the reads matters, since a data register gives what its index
// register points at.
TEST_F(CaptureLog, RunsOfRegistersGiveTheReadsAndValuesOfOneReadAtATime)
{
    // Two runs of consecutive registers; the second holds two index/data pairs.
    ASSERT_TRUE(
        Start("GPUF0REG:CG_CTRL\nGPUF0REG:SCRATCH\nGPUINFO : SCLK\nGPUF0REG:PHY0_INDEX\n"
              "GPUF0REG:PHY0_DATA\nGPUF0REG:PHY1_INDEX\nGPUF0REG:PHY1_DATA\n"));
    GpuOn().Poke(0x2000, 0x0102);
    GpuOn().Poke(0x2004, 0xABCD);
    // MMRegWrite32 takes the number of a 32-bit register, so the byte offset is divided by 4: 0x8
    // becomes 2 and 0x10 becomes 4. The indices 0x14 and 0x18 select the words written to spaces 7
    // and 8 below.
    CaptureDevice().MMRegWrite32(0x8 / 4, 0x14);
    CaptureDevice().MMRegWrite32(0x10 / 4, 0x18);
    CaptureSpace(7).Write(0x14, 0x00010002);
    CaptureSpace(8).Write(0x18, 0x00030004);

    // Without Debug lines a run is one burst; with them each register is read after its line.
    const std::size_t burstStart = TraceLines().size();
    // The verbosity decides which way of reading is used, so it is lowered for the first sample
    // and raised again for the second.
    CToolLog::Instance()->SetVerbosity(2);
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    CToolLog::Instance()->SetVerbosity(4);
    const std::size_t singlesStart = TraceLines().size();
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    const std::vector<std::string> burst = TraceBetween(burstStart, singlesStart);
    EXPECT_EQ(burst, TraceBetween(singlesStart, TraceLines().size()));
    // Seven items give six reads: SCLK is no register, and it splits the registers into a run of
    // two and a run of four.
    EXPECT_THAT(burst, SizeIs(6));
    // Six lines for two samples: they belong to the second one, as the first ran without Debug
    // lines.
    EXPECT_THAT(LogLines("ReadRegister() - Reading register. space ID = 1"), SizeIs(6));
    ASSERT_TRUE(Control().CloseLog());
    // Apart from the index the lines are equal, so reading the pairs neither moved an index nor
    // returned the data of the other pair.
    EXPECT_THAT(
        SampleLines("log.zlog"),
        ElementsAre("0,0x00000102,0x0000abcd,800,0x00000014,0x00010002,0x00000018,0x00030004",
                    "1,0x00000102,0x0000abcd,800,0x00000014,0x00010002,0x00000018,0x00030004"));
}

// Names the trace lines expected when a register of space 9 is read on a device of the given id:
// the write of the index and the read of the data.
struct ClockGatingCase {
    const char* name;
    std::uint16_t deviceId;
    const char* indexWrite;
    const char* dataRead;
};

void PrintTo(const ClockGatingCase& test, std::ostream* out)
{
    *out << test.name;
}

class ClockGatingSpace : public testing::TestWithParam<ClockGatingCase> {};

TEST_P(ClockGatingSpace, IsReadThroughTheFamilysPair)
{
    // The id goes into the script before the device starts, because the start settles which family
    // is simulated.
    CaptureScript().deviceId = GetParam().deviceId;
    StartCaptureDevice();
    CaptureControl().ReadRegister(9, 0x30);
    EXPECT_THAT(TraceLines(GetParam().indexWrite), SizeIs(1));
    EXPECT_THAT(TraceLines(GetParam().dataRead), SizeIs(1));
}

// Both cases read offset 0x30 of space 9. Morvane writes the offset as it is, while Varrow writes
// 0xC0030030, the same 0x30 beneath the upper bits 0xC0030000. The blank after a read offset keeps
// longer offsets from matching.
INSTANTIATE_TEST_SUITE_P(Families, ClockGatingSpace,
                         testing::Values(ClockGatingCase{"Morvane", kCaptureDeviceId,
                                                         "WRITE direct offset=0x8F8 value=0x30",
                                                         "READ direct offset=0x8FC "},
                                         ClockGatingCase{
                                             "Varrow", kVarrowCaptureDeviceId,
                                             "WRITE direct offset=0x208 value=0xC0030030",
                                             "READ direct offset=0x20C "}),
                         [](const testing::TestParamInfo<ClockGatingCase>& test) {
                             return std::string(test.param.name);
                         });

// With no control to ask there is no level to compare, so one pass is enough, and the DPM item is
// recorded as 0. The single trace line also shows that the start of the capture does not read the
// periodic register.
TEST_F(CaptureLog, WithoutAPowerStateControlASampleTakesOnePass)
{
    CaptureScript().wattmodeControl = false;
    ASSERT_TRUE(Start("GPUF0REG:SCRATCH\nGPUINFO : DPM_STATE\n"));
    ASSERT_TRUE(Control().RegCaptureTakeSample());
    ASSERT_TRUE(Control().CloseLog());
    EXPECT_THAT(TraceLines("offset=0x2004 "), SizeIs(1));
    EXPECT_THAT(SampleLines("log.zlog"), ElementsAre("0,0x00000000,0"));
}

// Sensor 32 cannot be read, so the start fails while the one-time values are gathered, after the
// map and the one-time definitions. The periodic section is valid and must not rescue the capture.
TEST_F(CaptureLog, AFailedOneTimeValueEndsTheStartAndClosesTheLog)
{
    ASSERT_FALSE(Start("[ONETIME]\nGPUINFO : TSS2\n[PERIODIC]\nGPUINFO : SCLK\n"));
    EXPECT_THAT(LogLines("(Error) CRegCaptureControl::GetGPUInfo - thermal sensor id = 32 not "
                         "supported on the target "
                         "device."),
                SizeIs(1));
    EXPECT_FALSE(Control().RegCaptureTakeSample())
        << "no sample goes into a log without its fixed part";
    std::string error;
    EXPECT_FALSE(Control().RegCaptureLogOpenFile("log.zlog", error));
    // The log stays on disk with its first records, and the reader names the one in which it ends.
    EXPECT_EQ(error, "Damaged capture log : the file ends inside the one time capture data record");
}

// An accepted write is no proof that the bytes are on the disk: the reset succeeds, and the flush
// is the first call to meet the limit. After that the log counts as failed, so a sample is refused
// too.
TEST_F(CaptureLog, ALogThatCannotBeWrittenFailsItsFlushAndEverySampleAfter)
{
    std::string error;
    ASSERT_TRUE(LoadInputText("GPUINFO : SCLK\n", error));
    // Set before the log is opened, so the limit holds for its first byte.
    LimitFileSizes(0);
    Control().SetOutputFileName("full.zlog");
    ASSERT_TRUE(Control().RegCaptureReset()) << "the records wait in the log's buffer";
    EXPECT_FALSE(Control().FlushLog());
    EXPECT_FALSE(Control().RegCaptureTakeSample());
}

// Setting the present name again must not interrupt a running capture. A new name ends it, and
// sampling fails until another reset; the new file is not created by the name alone.
TEST_F(CaptureLog, TheSameOutputNameKeepsTheLogOpenAndAnotherClosesIt)
{
    ASSERT_TRUE(Start("GPUINFO : SCLK\n"));
    Control().SetOutputFileName("log.zlog");
    EXPECT_TRUE(Control().RegCaptureTakeSample());
    Control().SetOutputFileName("other.zlog");
    EXPECT_FALSE(Control().RegCaptureTakeSample());
    EXPECT_FALSE(std::filesystem::exists("other.zlog"));
    // The dump is complete without a call of CloseLog, because the change of the name closed the
    // log.
    EXPECT_THAT(SampleLines("log.zlog"), ElementsAre("0,800"));
}

// The first attempt finds no record and answers false without a log line; an attempt beyond that
// point logs the end. A loop that stops at the first false therefore leaves no such line.
TEST_F(CaptureLog, ALogWithoutSamplesEndsItsReadingQuietlyThenAtItsEnd)
{
    ASSERT_TRUE(Start("GPUINFO : SCLK\n"));
    ASSERT_TRUE(Control().CloseLog());
    std::string error;
    ASSERT_TRUE(Control().RegCaptureLogOpenFile("log.zlog", error));
    EXPECT_FALSE(Control().RegCaptureLogReadSample());
    EXPECT_THAT(LogLines("RegCaptureLogReadSample() - EOF"), IsEmpty());
    EXPECT_FALSE(Control().RegCaptureLogReadSample());
    EXPECT_THAT(LogLines("(Debug) RegCaptureLogReadSample() - EOF"), SizeIs(1));
}

TEST_F(CaptureLog, ALogThatCannotBeOpenedNamesItsState)
{
    std::string error;
    EXPECT_FALSE(Control().RegCaptureLogOpenFile("absent.zlog", error));
    // The stream's state is part of the message: not open and failed, but neither at its end nor
    // bad.
    EXPECT_EQ(
        error,
        "Cannot open file : absent.zlog, is_open() = 0, is_fail() = 1, is_eof() = 0, is_bad() = 0");
    EXPECT_FALSE(Control().RegCaptureDumpLogFile("absent.zlog", "absent.txt"));
    EXPECT_FALSE(std::filesystem::exists("absent.txt")) << "a failed dump leaves no file";
}

TEST_F(CaptureLog, ADumpThatCannotBeWrittenFails)
{
    ASSERT_TRUE(Start("GPUINFO : SCLK\n"));
    ASSERT_TRUE(Control().CloseLog());
    // A directory under the output's name cannot be opened as a file. The second path fails for
    // another reason: the dump does not create the directories above it.
    std::filesystem::create_directory("taken.txt");
    EXPECT_FALSE(Control().RegCaptureDumpLogFile("log.zlog", "taken.txt"));
    EXPECT_FALSE(Control().RegCaptureDumpLogFile("log.zlog", "no/such/directory/dump.txt"));
}

// Each damaged log of the corpus is refused with its own reason, by the reader, the dump and
// the report, and nothing is read out of its bounds.
TEST_F(CaptureLog, DamagedLogsAreRefusedWithTheirReason)
{
    std::string error;
    // The report refuses to run without loaded definitions. Loading them, and a feature, lets it
    // get as far as the log, so that the reason compared below is the log's own.
    ASSERT_TRUE(LoadInputText("GPUF0REG:CG_CTRL\nGPUINFO : SCLK\n", error));
    ASSERT_TRUE(LoadGoldenText("Mode : VALUE\nGPUF0REG:CG_CTRL.MODE\n", error));
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(ExpectedPath("capture/malformed"))) {
        // Each layout describes the bytes of a damaged log and the expectation that goes with it.
        const LogLayout layout = ReadLogLayout(entry.path().string());
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        WriteFile(name, std::string(layout.bytes.begin(), layout.bytes.end()));
        std::string reason;
        // The prefix marks logs whose fixed part is sound and whose damage lies in a sample. Its 8
        // characters are what substr(8) takes off to leave the expected log line.
        if (layout.expectation.rfind("sample: ", 0) == 0) {
            ASSERT_TRUE(Control().RegCaptureLogOpenFile(name, reason)) << reason;
            // Reads until the reader gives up. The loop has to end for damaged samples as well, or
            // the test would hang here.
            while (Control().RegCaptureLogReadSample()) {
            }
            EXPECT_THAT(LogLines(layout.expectation.substr(8)), testing::Not(IsEmpty()));
        } else {
            // Damage in the fixed part is found when the log is opened, so the reader, the dump
            // and the report must agree on one reason, and the refused dump must leave no file.
            EXPECT_FALSE(Control().RegCaptureLogOpenFile(name, reason));
            EXPECT_EQ(reason, layout.expectation);
            EXPECT_FALSE(Control().RegCaptureDumpLogFile(name, name + ".txt"));
            EXPECT_FALSE(std::filesystem::exists(name + ".txt"));
            // Emptied so that the text compared next must come from the report and not from the
            // failed open above.
            reason.clear();
            EXPECT_FALSE(Control().RegCaptureGenerateReport(name, reason));
            EXPECT_EQ(reason, layout.expectation);
        }
        ++files;
    }
    // Keeps the test from passing on an empty or nearly empty directory, where the loop would
    // check little or nothing.
    EXPECT_GE(files, 20u);
}

}  // namespace
}  // namespace pravik::test

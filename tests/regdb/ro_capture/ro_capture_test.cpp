// Ring-oscillator capture on a simulated Morvane device through its capture control: the
// definition files, the configuration tables, one readout through the JTAG port model (its
// command writes against a hand-written list, its scripted bit stream cut into tiles) and the
// CSV logs against hand-written files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/jtag_port.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/regdb/ro_capture_control.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr sim::JtagPort::Layout kJtagPort{0x61 * 4, 0x62 * 4, 0x64 * 4, 0x65 * 4, 0x2};
constexpr std::size_t kStreamBits = 8812;
constexpr std::size_t kSetupCommands = 57;
constexpr std::size_t kMiddleWords = 366;

// Tile counts at their first stream bit: the tile after the first gap, the one that starts
// at a word boundary and crosses into the next word, and the last one.
constexpr std::size_t kCptT = 1;
constexpr std::size_t kLds14 = 1152;
constexpr std::size_t kDftT = 8762;
constexpr std::uint64_t kLds14Count = (std::uint64_t{1} << 40) + 77;

// The port's replies for a stream: one for each set-up command, then the words that carry the
// stream (bits 12 to 31 of the first, 8 to 31 of the middle ones, 24 to 31 of the last) with
// other bits in the bits the readout drops.
std::vector<std::uint32_t> RepliesFor(const std::vector<bool>& stream)
{
    std::vector<std::uint32_t> replies;
    for (std::uint32_t i = 0; i < kSetupCommands; ++i) {
        replies.push_back(0xEEEE0000 + i);
    }
    std::size_t bit = 0;
    const auto word = [&](std::uint32_t firstBit, std::uint32_t dropped) {
        std::uint32_t value = dropped;
        for (std::uint32_t at = firstBit; at < 32; ++at) {
            value |= std::uint32_t{stream[bit++]} << at;
        }
        replies.push_back(value);
    };
    word(12, 0xABC);
    for (std::size_t k = 0; k < kMiddleWords; ++k) {
        word(8, 0x5A);
    }
    word(24, 0x123456);
    return replies;
}

void SetCount(std::vector<bool>& stream, std::size_t first, std::uint64_t count)
{
    for (std::size_t i = 0; i < 50; ++i) {
        stream[first + i] = ((count >> i) & 1) != 0;
    }
}

std::vector<bool> TestStream()
{
    std::vector<bool> stream(kStreamBits, false);
    stream[0] = true;  // the gap before cpt_t belongs to no count
    SetCount(stream, kCptT, 1000);
    SetCount(stream, kLds14, kLds14Count);
    SetCount(stream, kDftT, 123456);
    return stream;
}

// The writes of a hand-written list: "index value" lines, "N x index value" repeated.
std::vector<sim::JtagPort::LoggedWrite> ExpectedWrites(const std::string& name)
{
    std::istringstream lines(ExpectedFile("ro_capture/" + name));
    std::vector<sim::JtagPort::LoggedWrite> writes;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
        if (fields.empty()) {
            continue;
        }
        const std::size_t repeat = fields.size() == 4 ? std::stoul(fields[0]) : 1;
        const std::size_t at = fields.size() == 4 ? 2 : 0;
        writes.insert(writes.end(), repeat,
                      {static_cast<std::uint32_t>(std::stoul(fields[at], nullptr, 0) * 4),
                       static_cast<std::uint32_t>(std::stoul(fields[at + 1], nullptr, 0))});
    }
    return writes;
}

class ROCapture : public testing::Test {
protected:
    void SetUp() override
    {
        CaptureDeviceScript& script = CaptureScript();
        script.temperatures = {{30, 41.9}, {31, -0.5}, {32, 38.0}, {33, 39.2}};
        StartCaptureDevice();
        port = &GpuOn().AddBlock<sim::JtagPort>(kJtagPort);
        port->ScriptReplies(RepliesFor(TestStream()));
    }

    static void CopyDefinitions()
    {
        for (const char* name :
             {CROCaptureControl::kROSTypeFile, CROCaptureControl::kROInstanceFile}) {
            std::filesystem::copy_file(ExpectedPath(std::string("ro_capture/") + name), name);
        }
    }

    sim::JtagPort* port = nullptr;
};

TEST_F(ROCapture, DefinitionFilesListTypesAndInstances)
{
    CopyDefinitions();
    CROCaptureControl& ro = ROCaptureControl();
    ASSERT_EQ(ro.GetROSTypeCount(), 4u);
    std::int32_t id = -1;
    std::string name;
    std::vector<std::pair<std::int32_t, std::string>> types;
    for (std::uint32_t position = 0; ro.GetROSTypeInfo(position, &id, name); ++position) {
        types.emplace_back(id, name);
    }
    EXPECT_THAT(types, ElementsAre(std::pair(0, "SVT_RING"), std::pair(1, "LVT_RING"),
                                   std::pair(3, "VDDC_RING"), std::pair(4, "HVT RING")));
    std::uint32_t enCount = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    std::uint32_t configId = 7;
    std::uint32_t derived = 7;
    ASSERT_TRUE(ro.GetROSInstanceEnableCount(2, &enCount, &minimum, &maximum));
    EXPECT_EQ(std::tie(enCount, minimum, maximum), std::make_tuple(25u, 2u, 2047u));
    ASSERT_TRUE(ro.GetROSInstanceConfig(2, &configId, &derived));
    EXPECT_EQ(std::tie(configId, derived), std::make_tuple(0u, 32u));

    ASSERT_EQ(ro.GetROSInstanceCount(), 4u);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(ro.GetROInstanceInfo(2, &id, name, &x, &y));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(name, "dft_t");
    EXPECT_EQ(x, -3.5);
    EXPECT_EQ(y, 40.0);
    EXPECT_FALSE(ro.GetROInstanceInfo(4, &id, name, &x, &y));
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::GetROInstanceInfo() - index = 4 out of range"),
                SizeIs(1));
}

TEST_F(ROCapture, WithoutDefinitionFilesEveryListIsEmptyAndIsNotLoadedAgain)
{
    CROCaptureControl& ro = ROCaptureControl();
    EXPECT_TRUE(ro.Initialize());
    EXPECT_EQ(ro.GetROSTypeCount(), 0u);
    EXPECT_EQ(ro.GetROSInstanceCount(), 0u);
    EXPECT_FALSE(ro.EnableROSType(0, true));
    CopyDefinitions();
    EXPECT_EQ(ro.GetROSTypeCount(), 0u);
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::Initialize() - cannot load ROS types list."),
                SizeIs(1));
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::Initialize() - cannot load ROS list."),
                SizeIs(1));
}

TEST_F(ROCapture, DefinitionsComeFromTheDirectoryGiven)
{
    CROCaptureControl& ro = ROCaptureControl();
    ro.SetDefinitionDirectory(ExpectedPath("ro_capture"));
    EXPECT_EQ(ro.GetROSTypeCount(), 4u);
    EXPECT_EQ(ro.GetROSInstanceCount(), 4u);
}

TEST_F(ROCapture, AReadoutSendsTheSetUpAndShiftsOutTheStreamTileByTile)
{
    CopyDefinitions();
    CROCaptureControl& ro = ROCaptureControl();
    ASSERT_TRUE(ro.SetROSInstanceConfig(2, 1));
    ASSERT_TRUE(ro.SetROSInstanceEnableCount(2, 400));
    const std::size_t dataReadsBefore = TraceLines("offset=0x190 ").size();
    ASSERT_TRUE(ro.UpdateROInstanceData(2));
    EXPECT_EQ(port->Commands(), ExpectedWrites("jtag_readout_type3.txt"));
    EXPECT_EQ(TraceLines("offset=0x190 ").size() - dataReadsBefore, 368u * 3)
        << "three reads of each stable data word";
    EXPECT_THAT(LogLines("(Debug) CROCaptureControl::m_vRORawData[275] = 0x"), SizeIs(1));
    EXPECT_THAT(LogLines("(Debug) CROCaptureControl::m_vRORawData[276]"), IsEmpty());
    EXPECT_THAT(LogLines("(Debug) CROCaptureControl::MapBitsToTiles() - bitidx = 1152, ros_name = "
                         "lds_14, ros_data = "
                         "0x001000000004d"),
                SizeIs(1));
    EXPECT_THAT(LogLines("ros_name = ds_0"), IsEmpty()) << "a gap is no tile";

    const auto value = [&ro](std::uint32_t index, bool raw) {
        double result = -1;
        EXPECT_TRUE(ro.GetROInstanceData(index, raw, &result));
        return result;
    };
    EXPECT_EQ(value(0, true), 1000.0);
    EXPECT_EQ(value(0, false), 2000.0) << "800 MHz and 400 cycles: 0.5 us";
    EXPECT_EQ(value(1, true), 77.0) << "the low 32 bits of the count";
    EXPECT_EQ(value(2, true), 123456.0);
    EXPECT_EQ(value(3, true), 0.0) << "no tile of that name";
    double result = 0;
    EXPECT_FALSE(ro.GetROInstanceData(4, true, &result));
}

TEST_F(ROCapture, NoFrequencyBeforeAReadoutAndNoClockBelowOneMegahertz)
{
    CopyDefinitions();
    CROCaptureControl& ro = ROCaptureControl();
    double value = 0;
    EXPECT_FALSE(ro.GetROInstanceData(0, false, &value)) << "no enable time yet";
    EXPECT_TRUE(ro.GetROInstanceData(0, true, &value));
    CaptureScript().engineClock = 50;
    ASSERT_TRUE(ro.UpdateROInstanceData(0));
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::UpdateROInstanceData() - failed to retrieve "
                         "current engine and "
                         "memory clocks"),
                SizeIs(1));
    ASSERT_TRUE(ro.GetROInstanceData(0, false, &value));
    EXPECT_EQ(value, 1000.0 / 0.25) << "25 cycles of the 100 MHz default";
}

TEST_F(ROCapture, LogsGetTheirHeaderAndOneRecordPerUpdateWithoutTheReadoutsOfAMovingLevel)
{
    CopyDefinitions();
    CROCaptureControl& ro = ROCaptureControl();
    ASSERT_TRUE(ro.SetROSInstanceConfig(2, 1));
    ASSERT_TRUE(ro.SetROSInstanceEnableCount(2, 400));
    ASSERT_TRUE(ro.EnableROSType(2, true));
    ASSERT_TRUE(ro.EnableROSType(3, true));
    ASSERT_TRUE(ro.SetOutputDirectory("logs"));
    std::filesystem::create_directory("logs");
    ASSERT_TRUE(ro.LogReset());
    ASSERT_TRUE(ro.LogUpdate("12:00:01"));
    // The level moves during the first type's readout of the next update.
    CaptureScript().dpmReads = {0, 1, 1, 1};
    ASSERT_TRUE(ro.LogUpdate("12:00:02"));
    ASSERT_TRUE(ro.LogFlush());
    ASSERT_TRUE(ro.LogClose());
    EXPECT_EQ(ReadFile("logs/VDDC_RING.csv"), ExpectedFile("ro_capture/expected_vddc_ring.csv"));
    EXPECT_EQ(ReadFile("logs/HVT RING.csv"), ExpectedFile("ro_capture/expected_hvt_ring.csv"));
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::LogUpdate() - DPM state switching detected, "
                         "skipping collected RO "
                         "data records : old state = 0, new_state = 1"),
                SizeIs(1));
    EXPECT_FALSE(ro.LogClose()) << "closed logs have no stream";
    EXPECT_FALSE(ro.LogFlush());
}

TEST_F(ROCapture, RawCountsOnRequest)
{
    CopyDefinitions();
    CROCaptureControl& ro = ROCaptureControl();
    ASSERT_TRUE(ro.EnableROSType(0, true));
    ro.CaptureFormat(true);
    ASSERT_TRUE(ro.LogReset());
    ASSERT_TRUE(ro.LogUpdate("now"));
    ASSERT_TRUE(ro.LogClose());
    EXPECT_THAT(LinesOf("SVT_RING.csv"),
                ElementsAre(testing::_, testing::EndsWith(",now,1000,77,123456,0")));
}

TEST_F(ROCapture, TypeNamesThatWouldLeaveTheOutputDirectoryAreRefused)
{
    WriteFile(CROCaptureControl::kROSTypeFile,
              "0,../escape\n1,sub/dir\n2,back\\slash\n3,..\n4,fine\n");
    CROCaptureControl& ro = ROCaptureControl();
    ASSERT_TRUE(ro.SetOutputDirectory("logs"));
    std::filesystem::create_directory("logs");
    for (std::uint32_t position = 0; position < 4; ++position) {
        ASSERT_TRUE(ro.EnableROSType(position, true));
        EXPECT_FALSE(ro.LogReset());
        ASSERT_TRUE(ro.EnableROSType(position, false));
    }
    EXPECT_THAT(
        LogLines(
            "(Error) CROCaptureControl::LogReset() - refused output file name for ROS type = "),
        SizeIs(4));
    EXPECT_FALSE(std::filesystem::exists("escape.csv"));
    ASSERT_TRUE(ro.EnableROSType(4, true));
    EXPECT_TRUE(ro.LogReset());
    EXPECT_TRUE(std::filesystem::exists("logs/fine.csv"));
}

TEST_F(ROCapture, ATypeLineWithoutNameEndsTheLoadAndALongLineIsAnError)
{
    WriteFile(CROCaptureControl::kROSTypeFile, "0,FIRST\n7\n8,NEVER_READ\n");
    CROCaptureControl& ro = ROCaptureControl();
    EXPECT_EQ(ro.GetROSTypeCount(), 2u);
    std::int32_t id = 0;
    std::string name = "untouched";
    ASSERT_TRUE(ro.GetROSTypeInfo(1, &id, name));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(name, "");
    EXPECT_THAT(
        LogLines(
            "(Error) CRegCaptureControl::LoadROSTypeDefiniton() - not enough tokens detected = 1"),
        SizeIs(1));
    WriteFile("long.csv", "0,FIRST\n1," + std::string(300, 'L') + "\n2,NEVER_READ\n");
    EXPECT_FALSE(ro.LoadROSTypeDefiniton("long.csv"));
    EXPECT_EQ(ro.GetROSTypeCount(), 1u);
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::LoadROSTypeDefiniton() - cannot read line 2 : "
                         "line longer than "
                         "255 characters"),
                SizeIs(1));
    EXPECT_FALSE(ro.LoadROInstanceDefinition(""));
    EXPECT_THAT(
        LogLines(
            "(Error) CROCaptureControl::LoadROInstanceDefinition() - ROSType definition filename "
            "undefined"),
        SizeIs(1));
}

TEST_F(ROCapture, InstanceCoordinatesThatAreNoNumbersAreZeroAndEndTheLoad)
{
    WriteFile(CROCaptureControl::kROInstanceFile, "0,cpt_t,north,2\n1,lds_14,1,2\n");
    CROCaptureControl& ro = ROCaptureControl();
    EXPECT_EQ(ro.GetROSInstanceCount(), 1u);
    std::int32_t id = 0;
    std::string name;
    double x = 9;
    double y = 9;
    ASSERT_TRUE(ro.GetROInstanceInfo(0, &id, name, &x, &y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_THAT(LogLines("(Error) LoadROInstanceDefinition() : lexical_cast error on RO Instance X "
                         "coordinate : "),
                SizeIs(1));
}

TEST_F(ROCapture, APortThatIsNeverDoneTimesOutEachPoll)
{
    port->SetNeverDone(true);
    ROCaptureControl().WriteJTAG(1, 2);
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::PollForJTAGDone() - Timeout!!"), SizeIs(2));
    EXPECT_EQ(TraceLines("offset=0x194 ").size(), 2u * 1001)
        << "1001 reads of the status before each time-out";
}

// The port's accesses of the trace, as "READ 0x190" or "WRITE 0x184".
std::vector<std::string> PortAccessesAfter(std::size_t seen)
{
    std::vector<std::string> accesses;
    const std::vector<std::string> lines = TraceLines("gpu ");
    for (std::size_t at = seen; at < lines.size(); ++at) {
        std::istringstream words(lines[at]);
        std::string gpu, range, access, path, offset;
        words >> gpu >> range >> access >> path >> offset;
        if (offset == "offset=0x184" || offset == "offset=0x188" || offset == "offset=0x190" ||
            offset == "offset=0x194") {
            accesses.push_back(access + " " + offset.substr(7));
        }
    }
    return accesses;
}

TEST_F(ROCapture, EveryCommandWordAndEveryDataReadIsFollowedByAPoll)
{
    CROCaptureControl& ro = ROCaptureControl();
    const std::size_t seen = TraceLines("gpu ").size();
    ro.WriteJTAG(0xFF, 0x8000020);
    ro.ReadJTAG();
    EXPECT_THAT(PortAccessesAfter(seen),
                ElementsAre("WRITE 0x184", "READ 0x194", "WRITE 0x188", "READ 0x194", "READ 0x190",
                            "READ 0x194", "READ 0x190", "READ 0x194", "READ 0x190", "READ 0x194"));
}

TEST_F(ROCapture, ADataWordThatSettlesLateIsReadOnceMore)
{
    port->ScriptReplies({0x11111111, 0x22222222});
    port->SetSettleReads(2);
    CROCaptureControl& ro = ROCaptureControl();
    ro.WriteJTAG(0, 0);
    ro.WriteJTAG(0, 0);
    const std::size_t before = TraceLines("offset=0x190 ").size();
    EXPECT_EQ(ro.ReadJTAG(), 0x22222222u);
    EXPECT_EQ(TraceLines("offset=0x190 ").size() - before, 4u);
}

TEST_F(ROCapture, BitRangesOutsideTheStreamGiveNothing)
{
    CROCaptureControl& ro = ROCaptureControl();
    EXPECT_EQ(ro.ReadBits(0, 49), 0u) << "no stream yet";
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::ReadBits() - bits beyond the raw data"),
                SizeIs(1));
    ro.AddBits(0xFFFFFFFF, 0, 31);
    ro.AddBits(0xFFFFFFFF, 0, 31);
    ro.AddBits(0xFFFFFFFF, 0, 31);
    ro.AddBits(0x1, 10, 5);
    EXPECT_THAT(
        LogLines("(Error) CROCaptureControl::AddBits() - bit_start/end inconsistent : 10,5"),
        SizeIs(1));
    EXPECT_EQ(ro.ReadBits(4, 67), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(ro.ReadBits(10, 5), 0u);
    EXPECT_THAT(
        LogLines("(Error) CROCaptureControl::ReadBits() - bit_start/end inconsistent : 10,5"),
        SizeIs(1));
    EXPECT_EQ(ro.ReadBits(0, 100), 0u);
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::ReadBits() - requested size bigger than "
                         "64bits, index low:high = "
                         "0:3"),
                SizeIs(1));
    EXPECT_EQ(ro.ReadBits(30, 95), 0xFFFFFFFFFFFFFFFFu) << "the bits beyond the 64th are dropped";
    EXPECT_EQ(ro.ReadBits(100, 149), 0u)
        << "96 bits fill words 0 to 2, word 3 holds the next free bit";
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::ReadBits() - bits beyond the raw data"),
                SizeIs(2));
}

// The configuration table of the twenty ROS types.
class ROConfiguration : public ROCapture {
protected:
    void SetUp() override
    {
        ROCapture::SetUp();
        std::string types;
        for (int id = 0; id < 20; ++id) {
            types += std::to_string(id) + ",TYPE_" + std::to_string(id) + "\n";
        }
        WriteFile(CROCaptureControl::kROSTypeFile, types);
    }
};

TEST_F(ROConfiguration, ConfigurationsAreCheckedAgainstTheTable)
{
    CROCaptureControl& ro = ROCaptureControl();
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>> cases = {
        {0, 31, true}, {0, 32, false}, {5, 1, true},  {5, 2, false},
        {18, 0, true}, {18, 1, false}, {20, 0, false}};
    for (const auto& [position, configId, accepted] : cases) {
        EXPECT_EQ(ro.SetROSInstanceConfig(position, configId), accepted)
            << position << ":" << configId;
    }
    EXPECT_THAT(
        LogLines("(Error) CROCaptureControl::SetROSInstanceConfig() - index = 20 out of range"),
        SizeIs(1));
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::SetROSInstanceConfig() - config_id of 32 at "
                         "index = 0 out of "
                         "range"),
                SizeIs(1));
    std::uint32_t configId = 0;
    std::uint32_t derived = 0;
    ASSERT_TRUE(ro.SetROSInstanceConfig(0, 3));
    ASSERT_TRUE(ro.GetROSInstanceConfig(0, &configId, &derived));
    EXPECT_EQ(std::tie(configId, derived), std::make_tuple(3u, 8u));
    ASSERT_TRUE(ro.SetROSInstanceConfig(4, 1));
    ASSERT_TRUE(ro.GetROSInstanceConfig(4, &configId, &derived));
    EXPECT_EQ(std::tie(configId, derived), std::make_tuple(1u, 64u));
    ASSERT_TRUE(ro.GetROSInstanceConfig(18, &configId, &derived));
    EXPECT_EQ(std::tie(configId, derived), std::make_tuple(0u, 0u));
    std::uint32_t count = 0;
    ASSERT_TRUE(ro.GetROSInstanceConfigCount(0, &count));
    EXPECT_EQ(count, 32u);
    EXPECT_FALSE(ro.GetROSInstanceConfigCount(20, &count));
    EXPECT_EQ(count, 0u);
}

TEST_F(ROConfiguration, ConfigurationNamesAndEnableCounts)
{
    CROCaptureControl& ro = ROCaptureControl();
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, const char*, bool>> names = {
        {3, 1, "1xxxx", true},
        {0, 17, "17", true},
        {19, 0, "xxxxx", true},
        {19, 1, "Invalid", false},
        {20, 0, "Invalid", false}};
    for (const auto& [position, configId, expected, accepted] : names) {
        std::string name;
        EXPECT_EQ(ro.GetROSInstanceConfigName(position, configId, name), accepted);
        EXPECT_EQ(name, expected);
    }
    EXPECT_FALSE(ro.SetROSInstanceEnableCount(0, 1));
    EXPECT_TRUE(ro.SetROSInstanceEnableCount(0, 2));
    EXPECT_TRUE(ro.SetROSInstanceEnableCount(0, 2047));
    EXPECT_FALSE(ro.SetROSInstanceEnableCount(0, 2048));
    EXPECT_FALSE(ro.SetROSInstanceEnableCount(20, 25));
    EXPECT_THAT(LogLines("(Error) CROCaptureControl::SetROSInstanceEnableCount() - en_count = 2048 "
                         "out of range"),
                SizeIs(1));
    std::uint32_t enCount = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    EXPECT_FALSE(ro.GetROSInstanceEnableCount(20, &enCount, &minimum, &maximum));
    EXPECT_EQ(enCount, 2u);
}

}  // namespace
}  // namespace pravik::test

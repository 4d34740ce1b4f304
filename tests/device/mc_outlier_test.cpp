// The memory-training outlier report, driven through a device's EDC control: its files against
// hand-written expected files, the 10,001-sample period with its append and truncate rules, and
// the detail flag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/mc_outlier.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/refusing_controls.h"
#include "tests/support/sim_machine.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// The code of a lane in sample s (counted from 0).
using CodeSource = std::function<std::uint32_t(std::uint32_t s, OutlierGroup, std::uint32_t channel,
                                               std::uint32_t lane)>;

// The codes of the expected files: (7 g + 3 l + 5 s + 11 c) mod 64 for group g, lane l, sample
// s and channel c, except lane 1 of Rx0Dbi on channel 0, which reads 10 in the first seven
// samples and 12 after them.
std::uint32_t ScriptedCode(std::uint32_t s, OutlierGroup group, std::uint32_t channel,
                           std::uint32_t lane)
{
    if (group == OutlierGroup::Rx0Dbi && channel == 0 && lane == 1) {
        return s < 7 ? 10 : 12;
    }
    return (static_cast<std::uint32_t>(group) * 7 + lane * 3 + s * 5 + channel * 11) % 64;
}

// A family's outlier class whose codes come from the test.
class CScriptedMcOutlier : public CMcOutlier {
public:
    CScriptedMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool logSamples,
                       std::uint32_t channels, CodeSource codes)
        : CMcOutlier(device, fileName, logSamples, channels), m_codes(std::move(codes))
    {
    }

    bool BuildOutlierTable() override
    {
        McOutlierRecord record;
        for (std::uint32_t channel = 0; channel < m_ulNumChannels; ++channel) {
            for (std::uint32_t g = 0; g < kOutlierGroups; ++g) {
                const auto group = static_cast<OutlierGroup>(g);
                for (std::uint32_t lane = 0; lane < OutlierLanes(group); ++lane) {
                    record.Code(group, channel, lane) =
                        m_codes(m_ulSampleCount, group, channel, lane);
                }
            }
        }
        RecordSample(record);
        return true;
    }
    std::uint32_t ReadIODebugReg(std::uint32_t) override { return 0; }
    std::uint32_t SelectChannel(std::uint32_t, std::uint32_t) override { return 0; }

    std::size_t KeptSamples() const { return m_vSamples.size(); }

private:
    CodeSource m_codes;
};

// An EDC control whose outlier reports are the scripted class over the given channels.
class CScriptedEDCControl : public CRefusingEDCControl {
public:
    CScriptedEDCControl(CGraphicsDevice* device, std::uint32_t channels, CodeSource codes)
        : CRefusingEDCControl(device), m_channels(channels), m_codes(std::move(codes))
    {
    }

    bool OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail) override
    {
        return StartOutlierReport(key, [&] {
            return std::make_unique<CScriptedMcOutlier>(m_pDevice, fileName, detail != 0,
                                                        m_channels, m_codes);
        });
    }
    bool OutlierDumpInfo(std::uint32_t key) override { return SampleOutlierReport(key); }
    bool OutlierEnd() override
    {
        EndOutlierReports();
        return true;
    }

private:
    std::uint32_t m_channels;
    CodeSource m_codes;
};

// The device's EDC control, reporting over the channels with the codes.
CEDCControl& StartWithOutliers(std::uint32_t channels, CodeSource codes = ScriptedCode)
{
    FamilyScript().makeEDCControl = [channels, codes](CGraphicsDevice* device) {
        return std::make_unique<CScriptedEDCControl>(device, channels, codes);
    };
    StartWithGpu();
    return *DeviceAt().GetEDCControl();
}

void Sample(CEDCControl& edc, std::uint32_t key, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_TRUE(edc.OutlierDumpInfo(key));
    }
}

std::uint32_t Constant10(std::uint32_t, OutlierGroup, std::uint32_t, std::uint32_t)
{
    return 10;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// A summary row of four lanes whose codes were all 10 in count samples.
std::string RowOfTens(const std::string& label, const std::string& count)
{
    std::string row = label;
    for (int lane = 0; lane < 4; ++lane) {
        row += "     0     0 " + std::string(5 - std::min<std::size_t>(5, count.size()), ' ') +
               count + "     0     0";
    }
    return row;
}

// Summary: banner, two headers, 50 rows and an empty line; a sample block: banner, header,
// one line per kept sample and an empty line.
constexpr std::size_t kSummaryLines = 54;
std::size_t ReportLines(std::size_t channels, std::size_t samples)
{
    return channels * kSummaryLines + 2 * channels * (3 + samples);
}

TEST(McOutlier, WithoutSamplesTheSummaryHoldsZerosAndTheDetailFlagWritesNothing)
{
    CEDCControl& edc = StartWithOutliers(2);
    ASSERT_TRUE(edc.OutlierInit(1, "summary.txt", 0));
    ASSERT_TRUE(edc.OutlierInit(2, "detail.txt", 1));
    EXPECT_FALSE(edc.OutlierInit(1, "again.txt", 0));
    ASSERT_TRUE(edc.OutlierEnd());
    EXPECT_EQ(ReadTextFile("summary.txt"),
              ReadTextFile(DataFile("outlier_empty_two_channels.txt")));
    EXPECT_FALSE(std::filesystem::exists("detail.txt"));
    EXPECT_FALSE(std::filesystem::exists("again.txt"));
    EXPECT_FALSE(edc.OutlierDumpInfo(1));
}

TEST(McOutlier, TheReportsOfTenSamplesAreTheExpectedFiles)
{
    CEDCControl& edc = StartWithOutliers(2);
    ASSERT_TRUE(edc.OutlierInit(7, "detail.txt", 1));
    ASSERT_TRUE(edc.OutlierInit(8, "summary.txt", 0));
    Sample(edc, 7, 10);
    Sample(edc, 8, 10);
    EXPECT_FALSE(edc.OutlierDumpInfo(9));
    ASSERT_TRUE(edc.OutlierEnd());
    const std::string detail = ReadTextFile("detail.txt");
    EXPECT_EQ(detail, ReadTextFile(DataFile("outlier_detail_ten_samples.txt")));
    EXPECT_EQ(ReadTextFile("summary.txt"),
              ReadTextFile(DataFile("outlier_summary_ten_samples.txt")));
    // Lane 1 of Rx0Dbi on channel 0: seven codes 10, three codes 12.
    EXPECT_EQ(SplitLines(detail).at(11).substr(0, 8), "Rx0Dbi  ");
    EXPECT_EQ(SplitLines(detail).at(11).substr(38, 30), "     0     0     7     3     0");
}

TEST(McOutlier, CodesCountInTheirRanges)
{
    const std::uint32_t codes[] = {0, 5, 6, 9, 10, 11, 15, 16, 63};
    CEDCControl& edc = StartWithOutliers(
        1, [&](std::uint32_t s, OutlierGroup, std::uint32_t, std::uint32_t) { return codes[s]; });
    ASSERT_TRUE(edc.OutlierInit(0, "ranges.txt", 0));
    Sample(edc, 0, 9);
    ASSERT_TRUE(edc.OutlierEnd());
    const std::vector<std::string> lines = SplitLines(ReadTextFile("ranges.txt"));
    ASSERT_THAT(lines, SizeIs(kSummaryLines));
    std::string cells;
    for (int lane = 0; lane < 4; ++lane) {
        cells += "     2     2     1     2     2";
    }
    EXPECT_EQ(lines[3], "Rx0DqB0L" + cells);
    EXPECT_EQ(lines[34], "Tx0Ck   " + cells.substr(0, 60) + std::string(60, ' '));
    EXPECT_EQ(lines[48], "Tx1Ck   " + cells.substr(0, 60));
}

// With the detail flag, the 10,001st sample writes a new file with every kept sample and
// drops them; nothing is left for the end.
TEST(McOutlier, TheDetailFlagReportsAtTheTenThousandAndFirstSample)
{
    CEDCControl& edc = StartWithOutliers(1, Constant10);
    WriteTextFile("period.txt", "an older report\n");
    ASSERT_TRUE(edc.OutlierInit(0, "period.txt", 1));
    Sample(edc, 0, 10000);
    EXPECT_EQ(ReadTextFile("period.txt"), "an older report\n");
    Sample(edc, 0, 1);
    const std::string first = ReadTextFile("period.txt");
    const std::vector<std::string> lines = SplitLines(first);
    ASSERT_THAT(lines, SizeIs(ReportLines(1, 10001)));
    EXPECT_EQ(lines[11], RowOfTens("Rx0Dbi  ", "10001"));
    std::string sampleLine;
    for (int cell = 0; cell < 88; ++cell) {
        sampleLine += "   10 ";
    }
    EXPECT_EQ(lines[kSummaryLines + 2], sampleLine);
    EXPECT_EQ(lines[kSummaryLines + 2 + 10000], sampleLine);
    ASSERT_TRUE(edc.OutlierEnd());
    EXPECT_EQ(ReadTextFile("period.txt"), first);
}

// The 10,002nd sample is reported at the end, appended: the summary counts all 10,002, the
// sample blocks the one sample kept.
TEST(McOutlier, TheReportAfterTheFirstIsAppended)
{
    CEDCControl& edc = StartWithOutliers(1, Constant10);
    ASSERT_TRUE(edc.OutlierInit(0, "period.txt", 1));
    Sample(edc, 0, 10002);
    const std::string first = ReadTextFile("period.txt");
    ASSERT_TRUE(edc.OutlierEnd());
    const std::string both = ReadTextFile("period.txt");
    ASSERT_EQ(both.substr(0, first.size()), first);
    const std::vector<std::string> second = SplitLines(both.substr(first.size()));
    ASSERT_THAT(second, SizeIs(ReportLines(1, 1)));
    EXPECT_EQ(second[11], RowOfTens("Rx0Dbi  ", "10002"));
    EXPECT_EQ(second[kSummaryLines + 3], "");
    EXPECT_EQ(second[kSummaryLines + 4 + 2].size(), 124u * 6);
}

// Without the detail flag every 10,001st sample only folds; the one report, at the end,
// replaces an older file and counts every sample; counts of six digits widen their row.
TEST(McOutlier, WithoutTheDetailFlagTheOnlyReportCountsEverySample)
{
    CEDCControl& edc = StartWithOutliers(1, Constant10);
    WriteTextFile("count.txt", "an older report\n");
    ASSERT_TRUE(edc.OutlierInit(0, "count.txt", 0));
    Sample(edc, 0, 100000);
    EXPECT_EQ(ReadTextFile("count.txt"), "an older report\n");
    ASSERT_TRUE(edc.OutlierEnd());
    const std::vector<std::string> lines = SplitLines(ReadTextFile("count.txt"));
    ASSERT_THAT(lines, SizeIs(kSummaryLines));
    EXPECT_EQ(lines[11], RowOfTens("Rx0Dbi  ", "100000"));
    EXPECT_EQ(lines[11].size(), 132u);
}

TEST(McOutlier, EachChannelHasItsBlocksInOrder)
{
    CEDCControl& edc = StartWithOutliers(4);
    ASSERT_TRUE(edc.OutlierInit(0, "four.txt", 1));
    Sample(edc, 0, 2);
    ASSERT_TRUE(edc.OutlierEnd());
    const std::string text = ReadTextFile("four.txt");
    std::vector<std::string> banners;
    for (const std::string& line : SplitLines(text)) {
        if (line.rfind("  MCD", 0) == 0) {
            banners.push_back(line.substr(2, 4));
        }
    }
    EXPECT_THAT(banners, ElementsAre("MCD0", "MCD1", "MCD2", "MCD3", "MCD0", "MCD1", "MCD2", "MCD3",
                                     "MCD0", "MCD1", "MCD2", "MCD3"));
    EXPECT_THAT(SplitLines(text), SizeIs(ReportLines(4, 2)));
}

// A report file that cannot be written gets nothing; the samples still count, and a later
// report that can be written shows them.
TEST(McOutlier, AFileThatCannotBeWrittenStopsNoCounting)
{
    CScriptedMcOutlier* outlier = nullptr;
    {
        auto owned =
            std::make_unique<CScriptedMcOutlier>(nullptr, "later/report.txt", true, 1, Constant10);
        outlier = owned.get();
        EXPECT_TRUE(outlier->DumpTrainingData());
        for (int i = 0; i < 10001; ++i) {
            ASSERT_TRUE(outlier->BuildOutlierTable());
        }
        EXPECT_EQ(outlier->KeptSamples(), 0u);
        EXPECT_FALSE(std::filesystem::exists("later"));
        std::filesystem::create_directory("later");
        ASSERT_TRUE(outlier->BuildOutlierTable());
    }
    const std::vector<std::string> lines = SplitLines(ReadTextFile("later/report.txt"));
    ASSERT_THAT(lines, SizeIs(ReportLines(1, 1)));
    EXPECT_EQ(lines[11], RowOfTens("Rx0Dbi  ", "10002"));
}

TEST(McOutlier, PhaseDistanceIsTheDistanceOfTwoDifferencesOnACircleOf64)
{
    CScriptedMcOutlier outlier(nullptr, "unused.txt", true, 1, Constant10);
    const struct {
        std::uint32_t p0, q0, p1, q1;
        int distance;
    } cases[] = {{0, 0, 10, 60, 14}, {0, 0, 32, 0, 32}, {7, 7, 7, 7, 0},  {0, 0, 33, 0, 31},
                 {5, 3, 4, 2, 0},    {63, 0, 0, 1, 0},  {0, 0, 0, 64, 0}, {1, 0, 0, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(outlier.PhaseDistance(c.p0, c.q0, c.p1, c.q1), c.distance)
            << c.p0 << " " << c.q0 << " " << c.p1 << " " << c.q1;
    }
}

TEST(McOutlier, AReportCoversOneToSixChannels)
{
    for (const std::uint32_t channels : {0u, 7u}) {
        EXPECT_THROW(CScriptedMcOutlier(nullptr, "x.txt", false, channels, Constant10),
                     std::invalid_argument);
    }
    EXPECT_FALSE(std::filesystem::exists("x.txt"));
}

TEST(McOutlier, TheBaseEDCControlRefusesTheReports)
{
    StartWithGpu();
    CEDCControl& edc = *DeviceAt().GetEDCControl();
    EXPECT_FALSE(edc.OutlierInit(0, "refused.txt", 1));
    EXPECT_FALSE(edc.OutlierDumpInfo(0));
    EXPECT_FALSE(edc.OutlierEnd());
    EXPECT_FALSE(std::filesystem::exists("refused.txt"));
}

}  // namespace
}  // namespace pravik::test

#include "pravik/device/mc_outlier.h"

#include <charconv>
#include <stdexcept>

#include "pravik/platform/files.h"

namespace {

constexpr std::uint32_t kMaxFileName = 1023;
constexpr std::uint32_t kCodeMask = kOutlierCodes - 1;
constexpr std::uint32_t kLanesPerRow = 4;

struct GroupForm {
    std::uint32_t lanes;
    bool summarised;
};

constexpr std::array<GroupForm, kOutlierGroups> kGroupForms = {{
    {32, true}, {4, true}, {4, true},  {4, true},  // Rx0
    {32, true}, {4, true}, {4, true},  {4, true},  // Rx1
    {32, true}, {4, true}, {4, false}, {4, false}, {2, true}, {8, true}, {4, true}, {4, true},
    {32, true}, {4, true}, {4, false}, {4, false}, {2, true}, {8, true}, {4, true}, {4, true},
}};

constexpr std::uint32_t Index(OutlierGroup group)
{
    return static_cast<std::uint32_t>(group);
}

// Where a group starts in a record, and in the counts (summarised groups only).
constexpr std::array<std::uint32_t, kOutlierGroups> RecordOffsets()
{
    std::array<std::uint32_t, kOutlierGroups> offsets{};
    std::uint32_t offset = 0;
    for (std::uint32_t g = 0; g < kOutlierGroups; ++g) {
        offsets[g] = offset;
        offset += kGroupForms[g].lanes * kOutlierChannels;
    }
    return offsets;
}

constexpr std::array<std::uint32_t, kOutlierGroups + 1> CountOffsets()
{
    std::array<std::uint32_t, kOutlierGroups + 1> offsets{};
    std::uint32_t offset = 0;
    for (std::uint32_t g = 0; g < kOutlierGroups; ++g) {
        offsets[g] = offset;
        if (kGroupForms[g].summarised) {
            offset += kGroupForms[g].lanes * kOutlierChannels * kOutlierCodes;
        }
    }
    offsets[kOutlierGroups] = offset;
    return offsets;
}

constexpr auto kRecordOffsets = RecordOffsets();
constexpr auto kCountOffsets = CountOffsets();
static_assert(kRecordOffsets[kOutlierGroups - 1] + 4 * kOutlierChannels ==
              std::tuple_size_v<decltype(McOutlierRecord::codes)>);

// One summary row: its label and the lanes it shows.
struct SummaryRow {
    OutlierGroup group;
    std::string label;
    std::uint32_t firstLane;
    std::uint32_t lanes;
    std::uint32_t filler;
};

// The rows of a DQ group: per byte its low and high four lanes.
void AppendDqRows(std::vector<SummaryRow>& rows, OutlierGroup group, const std::string& name)
{
    for (std::uint32_t lane = 0; lane < 32; lane += kLanesPerRow) {
        rows.push_back({group, name + "B" + std::to_string(lane / 8) + (lane % 8 == 0 ? "L" : "H"),
                        lane, kLanesPerRow, 0});
    }
}

std::vector<SummaryRow> SummaryRows()
{
    using G = OutlierGroup;
    std::vector<SummaryRow> rows;
    AppendDqRows(rows, G::Rx0Dq, "Rx0Dq");
    rows.push_back({G::Rx0Dbi, "Rx0Dbi  ", 0, 4, 0});
    rows.push_back({G::Rx0Wck, "Rx0Wck  ", 0, 4, 0});
    rows.push_back({G::Rx0Edc, "Rx0Edc  ", 0, 4, 0});
    AppendDqRows(rows, G::Rx1Dq, "Rx1Dq");
    rows.push_back({G::Rx1Dbi, "Rx1Dbi  ", 0, 4, 0});
    rows.push_back({G::Rx1Wck, "Rx1Wck  ", 0, 4, 0});
    rows.push_back({G::Rx1Edc, "Rx1Edc  ", 0, 4, 0});
    AppendDqRows(rows, G::Tx0Dq, "Tx0Dq");
    rows.push_back({G::Tx0Dbi, "Tx0Dbi  ", 0, 4, 0});
    rows.push_back({G::Tx0Ck, "Tx0Ck   ", 0, 2, 60});
    rows.push_back({G::Tx0Adr, "Tx0AdrL ", 0, 4, 0});
    rows.push_back({G::Tx0Adr, "Tx0AdrH ", 4, 4, 0});
    rows.push_back({G::Tx0ACmd, "Tx0ACmd ", 0, 4, 0});
    rows.push_back({G::Tx0Cmd, "Tx0Cmd  ", 0, 4, 0});
    AppendDqRows(rows, G::Tx1Dq, "Tx1Dq");
    rows.push_back({G::Tx1Dbi, "Tx1Dbi  ", 0, 4, 0});
    rows.push_back({G::Tx1Ck, "Tx1Ck   ", 0, 2, 0});
    rows.push_back({G::Tx1Adr, "Tx1AdrL ", 0, 4, 0});
    rows.push_back({G::Tx1Adr, "Tx1AdrH ", 4, 4, 0});
    rows.push_back({G::Tx1ACmd, "Tx1ACmd ", 0, 4, 0});
    rows.push_back({G::Tx1Cmd, "Tx1Cmd  ", 0, 4, 0});
    return rows;
}

// The code ranges of the summary cells.
constexpr std::array<std::array<std::uint32_t, 2>, 5> kRanges = {
    {{0, 5}, {6, 9}, {10, 10}, {11, 15}, {16, 63}}};

constexpr const char* kSummaryHeader1 =
    "BitField           Value 0                       Value 1                       Value 2      "
    "                 Value 3            ";
constexpr const char* kSummaryHeader2 =
    " Value    0-5   6-9    A    B-F  10-3F  0-5   6-9    A    C-F  10-3F  0-5   6-9    A    "
    "C-F  10-3F  0-5   6-9    A    C-F  10-3F";

// A number right-aligned in five columns, wider when it has more digits.
void AppendNumber(std::string& line, std::uint32_t value)
{
    constexpr std::size_t kWidth = 5;
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    if (count < kWidth) {
        line.append(kWidth - count, ' ');
    }
    line.append(digits, count);
}

std::string Banner(std::uint32_t channel)
{
    const std::string name = "MCD" + std::to_string(channel);
    std::string line = "  " + name;
    for (int i = 1; i < 16; ++i) {
        line += " -- " + name;
    }
    return line + "  ";
}

constexpr std::array<OutlierGroup, 8> kReceiveGroups = {
    OutlierGroup::Rx0Dq, OutlierGroup::Rx0Dbi, OutlierGroup::Rx0Wck, OutlierGroup::Rx0Edc,
    OutlierGroup::Rx1Dq, OutlierGroup::Rx1Dbi, OutlierGroup::Rx1Wck, OutlierGroup::Rx1Edc,
};

constexpr std::array<OutlierGroup, 16> kTransmitGroups = {
    OutlierGroup::Tx0Dq, OutlierGroup::Tx0Dbi, OutlierGroup::Tx0Wck,  OutlierGroup::Tx0Edc,
    OutlierGroup::Tx0Ck, OutlierGroup::Tx0Adr, OutlierGroup::Tx0ACmd, OutlierGroup::Tx0Cmd,
    OutlierGroup::Tx1Dq, OutlierGroup::Tx1Dbi, OutlierGroup::Tx1Wck,  OutlierGroup::Tx1Edc,
    OutlierGroup::Tx1Ck, OutlierGroup::Tx1Adr, OutlierGroup::Tx1ACmd, OutlierGroup::Tx1Cmd,
};

// Six-character lane labels: the stem, the lane's digit (hexadecimal for DQ lanes, 0 to F
// twice) and spaces up to six.
void AppendLabels(std::string& line, const std::string& stem, std::uint32_t lanes, bool dq)
{
    static const char* const kDigits = "0123456789ABCDEF";
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        std::string label = stem + (dq ? kDigits[lane % 16] : kDigits[lane]);
        label.resize(6, ' ');
        line += label;
    }
}

std::string ReceiveHeader()
{
    std::string line;
    for (const char* device : {"R0", "R1"}) {
        const std::string d = device;
        AppendLabels(line, d + "Dq", 32, true);
        AppendLabels(line, d + "Dbi", 4, false);
        AppendLabels(line, d + "Wck", 4, false);
        AppendLabels(line, d + "Edc", 4, false);
    }
    return line;
}

std::string TransmitHeader()
{
    std::string line;
    for (const char* device : {"T0", "T1"}) {
        const std::string d = device;
        AppendLabels(line, d + "Dq", 32, true);
        AppendLabels(line, d + "Dbi", 4, false);
        AppendLabels(line, d + "Wck", 4, false);
        AppendLabels(line, d + "Edc", 4, false);
        AppendLabels(line, d + "Ck", 2, false);
        AppendLabels(line, d + "Ad", 8, false);
        AppendLabels(line, d + "AC", 4, false);
        AppendLabels(line, d + "Cmd", 4, false);
    }
    return line;
}

// Writes a report line by line, in pieces of about 64 KiB: a new file through a replacement, or
// lines appended to the file of the run's first report. A failed piece fails the rest of the
// report.
class ReportFile {
public:
    ReportFile(const std::string& path, bool append) : m_append(append)
    {
        std::string error;
        m_ok = append ? m_appendFile.Open(path, &error) : m_newFile.Open(path, &error);
    }

    void Line(const std::string& text)
    {
        m_pending += text;
        m_pending += '\n';
        if (m_pending.size() >= kPiece) {
            WritePending();
        }
    }

    void Close()
    {
        WritePending();
        std::string error;
        if (!m_append && m_ok) {
            m_newFile.Commit(&error);
        }
        m_appendFile.Close();
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;

    void WritePending()
    {
        if (m_ok && !m_pending.empty()) {
            m_ok = m_append ? m_appendFile.Append(m_pending)
                            : m_newFile.Write(std::string_view(m_pending));
        }
        m_pending.clear();
    }

    bool m_append;
    bool m_ok = false;
    std::string m_pending;
    pravik::platform::AppendFile m_appendFile;
    pravik::platform::ReplacementFile m_newFile;
};

}  // namespace

std::uint32_t OutlierLanes(OutlierGroup group)
{
    return kGroupForms[Index(group)].lanes;
}

std::uint32_t& McOutlierRecord::Code(OutlierGroup group, std::uint32_t channel, std::uint32_t lane)
{
    return codes[kRecordOffsets[Index(group)] + channel * OutlierLanes(group) + lane];
}

std::uint32_t McOutlierRecord::Code(OutlierGroup group, std::uint32_t channel,
                                    std::uint32_t lane) const
{
    return codes[kRecordOffsets[Index(group)] + channel * OutlierLanes(group) + lane];
}

CMcOutlier::CMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool logSamples,
                       std::uint32_t channels)
    : m_pDevice(device),
      m_ulNumChannels(channels),
      m_Histograms(kCountOffsets[kOutlierGroups], 0),
      m_bLogSamples(logSamples),
      m_szFileName(fileName.substr(0, kMaxFileName))
{
    if (channels == 0 || channels > kOutlierChannels) {
        throw std::invalid_argument("an outlier report covers 1 to 6 memory channels");
    }
}

CMcOutlier::~CMcOutlier()
{
    if (!m_bLogSamples || !m_vSamples.empty()) {
        CMcOutlier::DumpTrainingData();
    }
}

std::uint32_t& CMcOutlier::Count(OutlierGroup group, std::uint32_t channel, std::uint32_t lane,
                                 std::uint32_t code)
{
    const std::uint32_t lanes = OutlierLanes(group);
    return m_Histograms[kCountOffsets[Index(group)] + (channel * lanes + lane) * kOutlierCodes +
                        code];
}

void CMcOutlier::RecordSample(const McOutlierRecord& record)
{
    m_vSamples.push_back(record);
    CountCapture(record);
}

void CMcOutlier::CountCapture(const McOutlierRecord& capture)
{
    m_LastSample = capture;
    ++m_ulSampleCount;
    if (m_ulSampleCount % kReportPeriod == 0) {
        if (m_bLogSamples) {
            DumpTrainingData();
        } else {
            AccumulateHistograms();
        }
        m_vSamples.clear();
    }
}

void CMcOutlier::AccumulateHistograms()
{
    for (const McOutlierRecord& record : m_vSamples) {
        for (std::uint32_t channel = 0; channel < m_ulNumChannels; ++channel) {
            for (std::uint32_t g = 0; g < kOutlierGroups; ++g) {
                const auto group = static_cast<OutlierGroup>(g);
                if (!kGroupForms[g].summarised) {
                    continue;
                }
                for (std::uint32_t lane = 0; lane < OutlierLanes(group); ++lane) {
                    ++Count(group, channel, lane, record.Code(group, channel, lane) & kCodeMask);
                }
            }
        }
    }
}

int CMcOutlier::PhaseDistance(std::uint32_t p0, std::uint32_t q0, std::uint32_t p1,
                              std::uint32_t q1)
{
    const std::uint32_t d1 = (p1 - p0) & kCodeMask;
    const std::uint32_t d2 = (q1 - q0) & kCodeMask;
    const std::uint32_t a = (d1 - d2) & kCodeMask;
    const std::uint32_t b = (d2 - d1) & kCodeMask;
    return static_cast<int>(a < b ? a : b);
}

bool CMcOutlier::DumpTrainingData()
{
    AccumulateHistograms();
    WriteReport();
    return true;
}

void CMcOutlier::WriteReport()
{
    ReportFile file(m_szFileName, m_ulSampleCount > kReportPeriod && m_bLogSamples);
    // Not a static: a report may be written while the process ends, after the statics went.
    const std::vector<SummaryRow> rows = SummaryRows();
    std::string line;
    for (std::uint32_t channel = 0; channel < m_ulNumChannels; ++channel) {
        file.Line(Banner(channel));
        file.Line(kSummaryHeader1);
        file.Line(kSummaryHeader2);
        for (const SummaryRow& row : rows) {
            line = row.label;
            for (std::uint32_t lane = row.firstLane; lane < row.firstLane + row.lanes; ++lane) {
                for (const auto& [low, high] : kRanges) {
                    std::uint32_t count = 0;
                    for (std::uint32_t code = low; code <= high; ++code) {
                        count += Count(row.group, channel, lane, code);
                    }
                    line += ' ';
                    AppendNumber(line, count);
                }
            }
            line.append(row.filler, ' ');
            file.Line(line);
        }
        file.Line("");
    }
    if (m_bLogSamples) {
        const auto sampleBlocks = [&](const std::string& header, const auto& groups) {
            for (std::uint32_t channel = 0; channel < m_ulNumChannels; ++channel) {
                file.Line(Banner(channel));
                file.Line(header);
                for (const McOutlierRecord& record : m_vSamples) {
                    line.clear();
                    for (OutlierGroup group : groups) {
                        for (std::uint32_t lane = 0; lane < OutlierLanes(group); ++lane) {
                            AppendNumber(line, record.Code(group, channel, lane));
                            line += ' ';
                        }
                    }
                    file.Line(line);
                }
                file.Line("");
            }
        };
        sampleBlocks(ReceiveHeader(), kReceiveGroups);
        sampleBlocks(TransmitHeader(), kTransmitGroups);
    }
    file.Close();
}

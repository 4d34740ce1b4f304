// The mode texts and the dependency-table column texts of the Varrow power-state table.
#include <algorithm>
#include <initializer_list>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_texts.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kClockIndicesAt = 2;
// The mode dump's room for each dependency text.
constexpr std::size_t kDependencyTextRoom = 4096;

// The value left-aligned in a field of the width, then the blanks after it.
template <typename Value>
void Column(std::ostream& out, const Value& value, int width, int gap = 2)
{
    out << std::left << std::setw(width) << value
        << std::string(static_cast<std::size_t>(gap), ' ');
}

// A clock in MHz, or as stored.
void ClockColumn(std::ostream& out, std::uint32_t clock, bool inMHz, int width, int gap = 2)
{
    if (inMHz) {
        Column(out, clock / 100.0, width, gap);
    } else {
        Column(out, clock, width, gap);
    }
}

// The voltage in volts with 4 decimals (the precision stays for the later columns), or as
// stored.
void VoltageColumn(std::ostream& out, std::uint32_t voltage, bool inVolts, int width)
{
    if (inVolts) {
        out << std::fixed << std::setprecision(4);
        Column(out, voltage / 1000.0, width, 0);
    } else {
        Column(out, voltage, width, 0);
    }
}

std::string Cut(std::string text, std::size_t room)
{
    text.resize(std::min(text.size(), room - 1));
    return text;
}

}  // namespace

const std::uint8_t* CVarrowWattmodeTable::DependencyRecordOfVoltage(const Records& records,
                                                                    std::uint32_t voltage)
{
    const auto found = std::find_if(
        records.begin(), records.end(),
        [voltage](const std::uint8_t* r) { return Word(r + kRecordVoltage) == voltage; });
    return found != records.end() ? *found : nullptr;
}

void CVarrowWattmodeTable::MultimediaColumns(std::ostream& row, std::uint32_t vddc, bool inUnits,
                                             bool placeholders)
{
    // The columns' widths and gaps.
    using Fields = std::initializer_list<std::pair<int, int>>;
    const auto missing = [&](const char* table, Fields fields) {
        Line(Debug(), "::QueryVDDCDependencyTable() ")
            << vddc << " not found in " << table << " " << std::endl;
        for (const auto& [width, gap] : fields) {
            if (placeholders) {
                Column(row, "-", width, gap);
            }
        }
    };
    const std::uint8_t* qvn = RecordOfVoltage(m_qvnLimitTable, vddc);
    const std::uint8_t* qvnPair = PairOfVoltage(m_qvnLimitTable, m_qvnClockInfo, vddc);
    if (qvn == nullptr || (inUnits && qvnPair == nullptr)) {
        missing("QVNLimitTable", inUnits ? Fields{{9, 2}} : Fields{{15, 0}});
    } else if (inUnits) {
        ClockColumn(row, Clock(qvnPair), true, 9);
    } else {
        Column(row, std::uint32_t{qvn[kLimitIndex]}, 15, 0);
    }
    const std::uint8_t* qvx = RecordOfVoltage(m_qvxLimitTable, vddc);
    const std::uint8_t* qvxPair = PairOfVoltage(m_qvxLimitTable, m_qvxClockInfo, vddc);
    if (qvx == nullptr || (inUnits && qvxPair == nullptr)) {
        missing("QVXLimitTable", inUnits ? Fields{{9, 2}, {9, 2}} : Fields{{13, 2}});
    } else if (inUnits) {
        ClockColumn(row, Clock(qvxPair), true, 9);
        ClockColumn(row, Clock(qvxPair + kSecondClock), true, 9);
    } else {
        Column(row, std::uint32_t{qvx[kLimitIndex]}, 13);
    }
    for (const auto& [records, name] :
         {std::pair{&m_samuClockArray, "SAMUClockArray"}, {&m_acpClockArray, "ACPClockArray"}}) {
        if (const std::uint8_t* record = RecordOfVoltage(*records, vddc)) {
            ClockColumn(row, Clock(record + kMMClock), inUnits, 12);
        } else {
            missing(name, {{12, 2}});
        }
    }
}

// One column (two for the QVX pair in MHz) of the voltage's record in each table; a table
// without one, or a limit naming no clock pair, leaves its column out with a Debug line.
std::string CVarrowWattmodeTable::VddcRow(std::uint32_t vddc, bool inUnits)
{
    std::ostringstream row;
    VoltageColumn(row, vddc, inUnits, 9);
    const auto missing = [&](const char* table) {
        Line(Debug(), "::QueryVDDCDependencyTable() ")
            << vddc << " not found in " << table << " " << std::endl;
    };
    for (const auto& [records, name] :
         {std::pair{&m_vddcSclkTable, "VddcSCLKTable"}, {&m_vddcMclkTable, "VddcMCLKTable"}}) {
        if (const std::uint8_t* record = DependencyRecordOfVoltage(*records, vddc)) {
            if (records == &m_vddcSclkTable && inUnits) {
                row << std::setprecision(2);
            }
            ClockColumn(row, Clock(record + kRecordClock), inUnits, 9);
        } else {
            missing(name);
        }
    }
    MultimediaColumns(row, vddc, inUnits, false);
    return row.str() + "\n";
}

std::string CVarrowWattmodeTable::VddcDependencyText(bool inUnits)
{
    std::vector<std::uint32_t> levels;
    AppendVoltages(m_vddcSclkTable, "GetVDDCListAll", "VDDC", levels);
    std::stable_sort(levels.begin(), levels.end());
    std::string text =
        std::string("\nVDDC(V)  SCLK(MHz)  MCLK(MHz)  ") +
        (inUnits ? "ECLK(MHz)  VCLK(MHz)  DCLK(MHz)  " : "QVN CLK Index  QVX CLK Index  ") +
        "SAM CLK(MHz)  ACP CLK(MHz)\n";
    for (const std::uint32_t vddc : levels) {
        text += VddcRow(vddc, inUnits);
    }
    return text;
}

std::string CVarrowWattmodeTable::VddciDependencyText(bool inUnits)
{
    std::map<std::uint32_t, std::uint32_t> clocks;
    for (const std::uint8_t* record : m_vddciMclkTable) {
        clocks.emplace(Word(record + kRecordVoltage), Clock(record + kRecordClock));
    }
    std::ostringstream text;
    text << "\nVDDCI(V)  MCLK(MHz)  \n";
    for (const auto& [vddci, clock] : clocks) {
        VoltageColumn(text, vddci, inUnits, 10);
        if (inUnits) {
            text << std::setprecision(2);
        }
        ClockColumn(text, clock, inUnits, 9, 0);
        text << "\n";
    }
    return text.str();
}

bool CVarrowWattmodeTable::QueryVDDCDependencyTable(char* buffer, std::uint32_t size,
                                                    bool inVoltsAndMHz)
{
    CopyModeText(VddcDependencyText(inVoltsAndMHz), buffer, size);
    return true;
}

bool CVarrowWattmodeTable::QueryVDDCIDependencyTable(char* buffer, std::uint32_t size,
                                                     bool inVoltsAndMHz)
{
    CopyModeText(VddciDependencyText(inVoltsAndMHz), buffer, size);
    return true;
}

// What the texts show of one level; a leakage id the VID voltage control knows becomes its
// voltage in millivolts.
struct CVarrowWattmodeTable::LevelText {
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
    std::uint32_t vddc;
    std::uint32_t vddci;
    std::uint32_t pcieGen;
    std::uint32_t pcieLanes;
};

CVarrowWattmodeTable::LevelText CVarrowWattmodeTable::LevelValues(std::uint32_t mode,
                                                                  std::uint32_t level)
{
    LevelText text{GetEngineClock(mode, level), GetMemoryClock(mode, level),
                   GetVDDC(mode, level),        GetVDDCI(mode, level),
                   GetPCIEGen(mode, level),     GetPCIELane(mode, level)};
    if (IsLeakageId(text.vddc) && m_pVoltageControl != nullptr) {
        const double leakage = m_pVoltageControl->GetLeakageVDDC(text.vddc);
        if (leakage != 0) {
            text.vddc = static_cast<std::uint32_t>(leakage);
        }
    }
    return text;
}

std::string CVarrowWattmodeTable::LevelDetail(std::uint32_t mode, std::uint32_t level,
                                              std::uint32_t index, const LevelText& values)
{
    const auto line = [](const char* label, const std::string& value) {
        return std::string(label) + value + "\n";
    };
    return line("          clock state entry = ", std::to_string(level)) +
           line("          Clock Info Offset = ", std::to_string(index)) +
           line("               Engine Clock = ", std::to_string(values.engineClock)) +
           line("               Memory Clock = ", std::to_string(values.memoryClock)) +
           line("                       VDDC = ", values.vddc >= kFirstLeakageId
                                                      ? std::string("Leakage Based MAX VDDC")
                                                      : std::to_string(values.vddc)) +
           line("                      VDDCI = ", std::to_string(values.vddci)) +
           line("                   PCIE Gen = ", LinkSpeedToString(values.pcieGen)) +
           line("                  PCIE Lane = ", std::to_string(values.pcieLanes)) +
           line("                       ECLK = ", std::to_string(GetEVCLK(mode, level))) +
           line("                       VCLK = ", std::to_string(GetVCLK(mode, level))) +
           line("                       DCLK = ", std::to_string(GetDCLK(mode, level))) +
           line("                    SAM CLK = ", std::to_string(GetSAMUCLK(mode, level))) +
           line("                    ACP CLK = ", std::to_string(GetACPCLK(mode, level)));
}

std::string CVarrowWattmodeTable::ModeText(std::uint32_t mode, const std::uint8_t* state,
                                           const std::uint8_t* nonClock, std::uint32_t detail)
{
    const std::uint16_t classification = Word(nonClock + kClassification);
    const std::string summary = ModeSummary(mode, nonClock);
    ModeTexts texts{summary, summary + "\n", "", ModeHeading(mode, nonClock)};
    const bool boot = mode == GetBootWMMode();
    for (std::uint32_t level = 0; level < state[0]; ++level) {
        const LevelText values = LevelValues(mode, level);
        texts.full += LevelDetail(mode, level, state[kClockIndicesAt + level], values);
        const std::string clocks = "ENG = " + std::to_string(values.engineClock / 100) +
                                   " MHz, MEM = " + LeftJustified(values.memoryClock / 100, 4) +
                                   " MHz, VDDC = " + FixedVolts(values.vddc) +
                                   " V, VDDCI = " + FixedVolts(values.vddci) +
                                   " V, PCIE Gen= " + LinkSpeedToString(values.pcieGen) +
                                   ", PCIE Lane= " + std::to_string(values.pcieLanes) + "\n";
        texts.states += (boot         ? "             : "
                         : level == 0 ? "  Low Limit  : "
                                      : "  High Limit : ") +
                        clocks;
        if (level == 0) {
            texts.firstLevel = "  " + clocks;
        }
    }
    if (GetNonClockInfoVer() == 2 && (classification & kVideoStates) != 0) {
        AddVideoClocks(texts, Dword(nonClock + kDCLK) / 100, Dword(nonClock + kVCLK) / 100);
    }
    if (mode + 1 == m_numWMModes) {
        texts.full += Cut(VddcDependencyText(true), kDependencyTextRoom) +
                      Cut(VddciDependencyText(true), kDependencyTextRoom);
    }
    return TextOfDetail(texts, detail);
}

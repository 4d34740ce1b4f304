// The mode texts and the VDDC dependency text of the Tezlin power-state table.
#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_texts.h"
#include "pravik/families/tezlin/tezlin_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kSummaryDetail = 0;
constexpr std::uint32_t kStateLinesDetail = 1;
constexpr std::uint32_t kClockIndicesAt = 2;
// The mode text's room for the dependency text.
constexpr std::size_t kDependencyTextRoom = 4096;

// The volts of a VDDNB code.
double CodeVolts(std::uint32_t code)
{
    return 1.55 - code * 0.00625;
}

std::string DefaultNotation(double volts)
{
    std::ostringstream text;
    text << volts;
    return text.str();
}

std::string FixedNotation(double volts)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(4) << volts;
    return text.str();
}

}  // namespace

std::string CTezlinWattmodeTable::VddcDependencyText(bool inUnits)
{
    std::vector<std::uint32_t> indexes;
    GetVDDCListAll(indexes);
    std::sort(indexes.begin(), indexes.end());
    std::ostringstream text;
    text << "\nVDDNB    "
         << (inUnits ? "ECLK(MHz)  VCLK(MHz)  DCLK(MHz)  " : "QVN CLK Index  QVX CLK Index  ")
         << "SAM CLK(MHz)  ACP CLK(MHz)\n";
    for (const std::uint32_t index : indexes) {
        text << std::left << std::setw(9);
        if (inUnits) {
            text << std::fixed << std::setprecision(4) << CodeVolts(index);
        } else {
            text << index;
        }
        MultimediaColumns(text, index, inUnits, true);
        text << "\n";
    }
    return text.str();
}

bool CTezlinWattmodeTable::QueryVDDCDependencyTable(char* buffer, std::uint32_t size,
                                                    bool inVoltsAndMHz)
{
    CopyModeText(VddcDependencyText(inVoltsAndMHz), buffer, size);
    return true;
}

std::string CTezlinWattmodeTable::LevelDetail(std::uint32_t mode, std::uint32_t level,
                                              std::uint32_t index)
{
    const auto line = [](const char* label, const std::string& value) {
        return std::string(label) + value + "\n";
    };
    const std::uint32_t code = GetVDDC(mode, level);
    return line("          Clock State Entry = ", std::to_string(level)) +
           line("          Clock Info Offset = ", std::to_string(index)) +
           line("               Engine Clock = ", std::to_string(GetEngineClock(mode, level))) +
           line("                 VDDNB Code = ",
                std::to_string(code) + " ( " + DefaultNotation(GetVDDNB(mode, level)) + " V )") +
           line("                       ECLK = ", std::to_string(GetEVCLK(mode, level))) +
           line("                       VCLK = ", std::to_string(GetVCLK(mode, level))) +
           line("                       DCLK = ", std::to_string(GetDCLK(mode, level))) +
           line("                    SAM CLK = ", std::to_string(GetSAMUCLK(mode, level))) +
           line("                    ACP CLK = ", std::to_string(GetACPCLK(mode, level)));
}

std::string CTezlinWattmodeTable::ModeText(std::uint32_t mode, const std::uint8_t* state,
                                           const std::uint8_t* nonClock, std::uint32_t detail)
{
    const std::string summary = ModeSummary(mode, nonClock);
    ModeTexts texts{summary, summary + "\n", "", ModeHeading(mode, nonClock)};
    for (std::uint32_t level = 0; level < state[0]; ++level) {
        texts.states += "  STATE = " + std::to_string(level) +
                        " : ENG = " + std::to_string(GetEngineClock(mode, level) / 100) +
                        " MHz, VDDNB Value = " + FixedNotation(GetVDDNB(mode, level)) + " V \n";
        texts.full += LevelDetail(mode, level, state[kClockIndicesAt + level]);
    }
    if (GetNonClockInfoVer() == 2 && (Word(nonClock + kClassification) & kVideoStates) != 0) {
        AddVideoClocks(texts, Dword(nonClock + kDCLK) / 100, Dword(nonClock + kVCLK) / 100);
    }
    if (mode + 1 == m_numWMModes) {
        const std::string dependencies = VddcDependencyText(true);
        texts.full += dependencies.substr(0, kDependencyTextRoom - 1);
    }
    return detail == kSummaryDetail      ? texts.summary
           : detail == kStateLinesDetail ? texts.states
                                         : texts.full;
}

// The mode texts of the Gorvale power-state table.
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_texts.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kClockIndicesAt = 2;

}  // namespace

// What the texts show of one level, through the table's own reads.
struct CGVWattmodeTable::LevelText {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint32_t vddc = 0;
    std::uint32_t vddci = 0;
    std::uint32_t pcieGen = 0;
    std::uint32_t flags = 0;
};

// A leakage id the VID voltage control knows becomes its voltage in millivolts.
CGVWattmodeTable::LevelText CGVWattmodeTable::LevelValues(std::uint32_t mode, std::uint32_t level)
{
    LevelText text;
    text.engineClock = GetEngineClock(mode, level);
    text.memoryClock = GetMemoryClock(mode, level);
    text.vddc = GetVDDC(mode, level);
    text.vddci = GetVDDCI(mode, level);
    text.pcieGen = GetPCIEGen(mode, level);
    if (const std::uint8_t* record = FindStateById(mode, level)) {
        text.flags = Dword(record + kFlags);
    }
    if (IsLeakageId(text.vddc) && m_pVoltageControl != nullptr) {
        const double leakage = m_pVoltageControl->GetLeakageVDDC(text.vddc);
        if (leakage != 0) {
            text.vddc = static_cast<std::uint32_t>(leakage);
        }
    }
    return text;
}

std::string CGVWattmodeTable::ModeText(std::uint32_t mode, const std::uint8_t* state,
                                       const std::uint8_t* nonClock, std::uint32_t detail)
{
    const std::uint16_t classification = Word(nonClock + kClassification);
    const std::string summary = ModeSummary(mode, nonClock);
    std::string full = ModeHeading(mode, nonClock);
    std::string states = summary + "\n";
    std::string firstLevel;
    for (std::uint32_t level = 0; level < state[0]; ++level) {
        const LevelText values = LevelValues(mode, level);
        const std::string pcie = LinkSpeedToString(values.pcieGen);
        full += "          clock state entry = " + std::to_string(level) + "\n" +
                "          Clock Info Offset = " + std::to_string(state[kClockIndicesAt + level]) +
                "\n" + "               Engine Clock = " + std::to_string(values.engineClock) +
                "\n" + "               Memory Clock = " + std::to_string(values.memoryClock) +
                "\n" + "                       VDDC = " +
                (values.vddc >= kFirstLeakageId ? std::string("Leakage Based MAX VDDC")
                                                : std::to_string(values.vddc)) +
                "\n" + "                      VDDCI = " + std::to_string(values.vddci) + "\n" +
                "                   PCIE Gen = " + pcie + "\n" +
                "                      Flags = " + Hex(values.flags, 8) + "\n";
        const std::string clocks = "ENG = " + std::to_string(values.engineClock / 100) +
                                   " MHz, MEM = " + LeftJustified(values.memoryClock / 100, 4) +
                                   " MHz, VDDC = " + FixedVolts(values.vddc) +
                                   " V, VDDCI = " + FixedVolts(values.vddci) +
                                   " V, PCIE = " + pcie + "\n";
        states += "  STATE = " + std::to_string(level) + " : " + clocks;
        if (level == 0) {
            firstLevel = "  " + clocks;
        }
    }
    ModeTexts texts{summary, states, firstLevel, full};
    if (GetNonClockInfoVer() == 2 && (classification & kVideoStates) != 0) {
        AddVideoClocks(texts, Dword(nonClock + kDCLK) / 100, Dword(nonClock + kVCLK) / 100);
    }
    return TextOfDetail(texts, detail);
}

// A size of 0 writes nothing.
bool CGVWattmodeTable::QueryWMMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                   std::uint32_t detail)
{
    const std::uint8_t* state =
        m_pTable != nullptr && mode < m_numWMModes ? FindStateEntry(mode, m_pTable.get()) : nullptr;
    const std::uint8_t* nonClock = state != nullptr ? FindNonClockInfo(mode) : nullptr;
    if (nonClock == nullptr) {
        Line(Warning(), "::QueryWMMode() - cannot find matching mode = ") << mode << std::endl;
        return false;
    }
    CopyModeText(ModeText(mode, state, nonClock, detail), buffer, size);
    return true;
}

// The mode texts of the Glent power-state table.
#include <sstream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_texts.h"
#include "pravik/families/glent/glent_wattmode_table.h"

using namespace wattmode;

namespace {

// Any kind other than these two selects the full text.
constexpr std::uint32_t kSummaryKind = 0;
constexpr std::uint32_t kStateLinesKind = 1;
constexpr std::uint32_t kClockIndicesAt = 2;

// Stream formatting drops trailing zeros, so 0.9 gives "0.9" where std::to_string would give
// "0.900000".
std::string VoltsText(double volts)
{
    std::ostringstream text;
    text << volts;
    return text.str();
}

}  // namespace

// An edit writes clock-info records, which may hold the bytes that place the records: the
// state's levels are checked again before their records are read.
bool CGlentWattmodeTable::LevelRecordsInside(const std::uint8_t* state) const
{
    // The array header must itself lie inside the table before record offsets in that array are
    // worked out.
    if (!Inside(m_tableSize, HeaderWord(kClockArrayOffset), kVariableArrayHeader)) {
        return false;
    }
    // Byte 0 of a state entry is the level count and the clock indices start at byte 2, so a state
    // with three levels uses bytes 2 to 4. A count of 0 passes.
    for (std::uint32_t level = 0; level < state[0]; ++level) {
        if (!ClockRecordInside(VariableClockInfoOffset(state[kClockIndicesAt + level]))) {
            return false;
        }
    }
    return true;
}

// The clock-info records are taken at the array's entry size.
std::string CGlentWattmodeTable::ModeText(std::uint32_t mode, const std::uint8_t* state,
                                          const std::uint8_t* nonClock, std::uint32_t kind)
{
    const std::uint16_t classification = Word(nonClock + kClassification);
    const std::string summary = ModeSummary(mode, nonClock);
    std::string detail = ModeHeading(mode, nonClock);
    std::string states = summary + "\n";
    // All the texts are built in one pass and the wanted one is picked at the end. The records are
    // read without a bounds check here, so LevelRecordsInside must have accepted the state first.
    for (std::uint32_t level = 0; level < state[0]; ++level) {
        const std::uint32_t index = state[kClockIndicesAt + level];
        const std::uint8_t* record = m_pTable.get() + VariableClockInfoOffset(index);
        const std::uint32_t engineClock = Clock(record + kEngineClock);
        // This is the byte as stored, while the volts below come through GetVDDC, which turns an
        // index above 3 into 0.
        const std::uint32_t vid = record[kVddcIndex];
        detail += "          clock state entry = " + std::to_string(level) + "\n" +
                  "           Clock Info Index = " + std::to_string(index) + "\n" +
                  "       Non Clock Info Index = " + std::to_string(state[1]) + "\n" +
                  "               Engine Clock = " + std::to_string(engineClock) + "\n" +
                  "                  VDDNB VID = " + std::to_string(vid) + "\n";
        // The division drops the fraction, so 53333 shows as 533 MHz; the detail text keeps the
        // undivided 53333.
        states += "    STATE = " + std::to_string(level) +
                  " : ENG = " + std::to_string(engineClock / 100) + " MHz, ";
        if (m_pVoltageControl != nullptr) {
            const std::string volts = VoltsText(GetVDDNB(mode, level));
            detail += "                  VDDNB Value = " + volts + "\n";
            states += "VDDNB Value = " + volts + "\n";
        } else {
            states += "VDDNB VID = " + std::to_string(vid) + "\n";
        }
    }
    ModeTexts texts{summary, states, detail, detail};
    // The video clocks are read only from 24-byte non-clock records, and only for a mode whose
    // classification has a video bit. They are added before the pick below so that the chosen text
    // can carry them.
    if (GetNonClockInfoVer() == 2 && (classification & kVideoStates) != 0) {
        AddVideoClocks(texts, Dword(nonClock + kDCLK) / 100, Dword(nonClock + kVCLK) / 100);
    }
    return kind == kSummaryKind      ? texts.summary
           : kind == kStateLinesKind ? texts.states
                                     : texts.full;
}

bool CGlentWattmodeTable::QueryWMMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                      std::uint32_t kind)
{
    // Each check guards the next: the lookups need a table and a mode in range, and the record
    // check needs a state entry. On a false return the buffer is not written.
    if (m_pTable == nullptr) {
        return false;
    }
    if (mode >= m_numWMModes) {
        Line(Warning(), "::QueryWMMode() - requested mode invalid, mode = ") << mode << std::endl;
        return false;
    }
    const std::uint8_t* state = FindStateEntry(mode, m_pTable.get());
    // A missing state entry also leaves this null, so the one test below covers both lookups.
    const std::uint8_t* nonClock = state != nullptr ? FindNonClockInfo(mode) : nullptr;
    if (nonClock == nullptr) {
        Line(Warning(), "::QueryWMMode() - cannot find NonClockInfo") << std::endl;
        return false;
    }
    if (!LevelRecordsInside(state)) {
        Line(Error(), "::QueryWMMode() - mode = ")
            << mode << " : a clock-info record lies outside the table" << std::endl;
        return false;
    }
    CopyModeText(ModeText(mode, state, nonClock, kind), buffer, size);
    return true;
}

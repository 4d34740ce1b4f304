// The power-state table's mode names, the operational test and the texts of its modes.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_texts.h"

using namespace wattmode;

namespace wattmode {

namespace {

constexpr std::uint32_t kSummaryDetail = 0;
constexpr std::uint32_t kStateLinesDetail = 1;
constexpr std::uint32_t kFirstLevelDetail = 3;

struct NamedBit {
    std::uint32_t bit;
    const char* name;
};

constexpr std::array<NamedBit, 13> kClassificationNames = {{
    {0x0008, "BOOT_STATE"},
    {0x0010, "THERMAL_STATE"},
    {0x0020, "LIMITEDPOWERSOURCE_STATE"},
    {0x0040, "REST_STATE"},
    {0x0080, "FORCED_STATE"},
    {0x0100, "3DPERFORMANCE_STATE"},
    {0x0200, "UPRATETEMPLATE_STATE"},
    {0x0400, "QVX_STATE"},
    {0x0800, "3DLOW_STATE"},
    {0x1000, "ACPI_STATE"},
    {0x2000, "HD2_STATE"},
    {0x4000, "HD_STATE"},
    {0x8000, "SD_STATE"},
}};

constexpr std::array<NamedBit, 4> kCapsNames = {{
    {0x1000, "DISABLE_3D_LOAD_BALANCING"},
    {0x2000, "SLEEP_FOR_TIMESTAMPS"},
    {0x4000, "DISALLOW_ON_DC"},
    {0x8000, "ENABLE_GLOWTRIM"},
}};

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

std::string ClassNames(std::uint16_t classification, std::uint16_t second)
{
    std::vector<std::string> names;
    switch (classification & kUserClassMask) {
    case kBatteryClass:
        names.emplace_back("BATTERY_MODE");
        break;
    case kBalancedClass:
        names.emplace_back("BALANCED_MODE");
        break;
    case kPerformanceClass:
        names.emplace_back("PERFORMANCE_MODE");
        break;
    default:
        break;
    }
    for (const NamedBit& named : kClassificationNames) {
        if ((classification & named.bit) != 0) {
            names.emplace_back(named.name);
        }
    }
    if ((second & kULVState) != 0) {
        names.emplace_back("ULV_STATE");
    }
    if ((second & kBD3DState) != 0) {
        names.emplace_back("BD3D_STATE");
    }
    return Joined(names);
}

std::string CapsNames(std::uint32_t caps)
{
    std::vector<std::string> names;
    if ((caps & 0x1) != 0) {
        names.emplace_back("INTERNAL_DISPLAY_ONLY");
    }
    if ((caps & 0x2) != 0) {
        names.emplace_back("SUPPORTS_VIDEO_PLAYBACK");
    }
    if ((caps & 0x4) != 0) {
        names.push_back("PCIE_LINK_WIDTH = x" + std::to_string(((caps >> 3) & 0x1F) + 1));
    }
    if (((caps >> 8) & 0xF) != 0) {
        names.push_back("LIMITED_REFRESH_CODE = " + std::to_string((caps >> 8) & 0xF));
    }
    for (const NamedBit& named : kCapsNames) {
        if ((caps & named.bit) != 0) {
            names.emplace_back(named.name);
        }
    }
    return Joined(names);
}

std::string Hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Volts of a millivolt value in the stream's default floating format.
std::string Volts(std::uint32_t millivolts)
{
    std::ostringstream text;
    text << millivolts / 1000.0;
    return text.str();
}

std::string FixedVolts(std::uint32_t millivolts)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(4) << millivolts / 1000.0;
    return text.str();
}

std::string LeftJustified(std::uint32_t value, int width)
{
    std::ostringstream text;
    text << std::left << std::setw(width) << value;
    return text.str();
}

std::string ModeSummary(std::uint32_t mode, const std::uint8_t* nonClock)
{
    return "Mode = " + std::to_string(mode) + " : " +
           ClassNames(Word(nonClock + kClassification), Word(nonClock + kClassification2)) + " : " +
           CapsNames(Dword(nonClock + kCaps));
}

std::string ModeHeading(std::uint32_t mode, const std::uint8_t* nonClock)
{
    const std::uint16_t classification = Word(nonClock + kClassification);
    const std::uint32_t caps = Dword(nonClock + kCaps);
    return "Mode = " + std::to_string(mode) + "\n" + "             Classification = 0x" +
           Hex(classification, 4) + " {" +
           ClassNames(classification, Word(nonClock + kClassification2)) + "}\n" +
           "            Max Temperature = " + std::to_string(nonClock[kMaxTemperature]) + "\n" +
           "            Min Temperature = " + std::to_string(nonClock[kMinTemperature]) + "\n" +
           "          Caps and Settings = 0x" + Hex(caps, 8) + " {" + CapsNames(caps) + "}\n";
}

std::string TextOfDetail(const ModeTexts& texts, std::uint32_t detail)
{
    switch (detail) {
    case kSummaryDetail:
        return texts.summary;
    case kStateLinesDetail:
        return texts.states;
    case kFirstLevelDetail:
        return texts.firstLevel;
    default:
        return texts.full;
    }
}

void AddVideoClocks(ModeTexts& texts, std::uint32_t dclk, std::uint32_t vclk)
{
    texts.full += "                       DCLK = " + std::to_string(dclk) + " Mhz\n" +
                  "                       VCLK = " + std::to_string(vclk) + " Mhz\n";
    texts.states +=
        "    DCLK = " + std::to_string(dclk) + " Mhz, VCLK = " + std::to_string(vclk) + " Mhz\n";
}

void CopyModeText(const std::string& text, char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0) {
        return;
    }
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace wattmode

namespace {

constexpr std::uint32_t kFullTextDetail = 2;
constexpr std::size_t kModeTextBuffer = 8192;

// The keyword's condition on a non-clock record; false for a name that is no keyword.
bool KeywordNames(const std::string& keyword, const std::uint8_t* record)
{
    const std::uint16_t classification = Word(record + kClassification);
    const std::uint16_t userClass = classification & kUserClassMask;
    const bool internalOnly = (Dword(record + kCaps) & kInternalDisplayOnly) != 0;
    if (keyword == "BOOT") {
        return (classification & kBootState) != 0;
    }
    if (keyword == "PERF") {
        return userClass == kPerformanceClass;
    }
    if (keyword == "PERFINT") {
        return userClass == kPerformanceClass && internalOnly;
    }
    if (keyword == "PERFDUAL") {
        return userClass == kPerformanceClass && !internalOnly;
    }
    if (keyword == "BAT") {
        return userClass == kBatteryClass;
    }
    if (keyword == "BAL") {
        return userClass == kBalancedClass;
    }
    if (keyword == "QVX") {
        return (classification & kQVXState) != 0;
    }
    if (keyword == "3D") {
        return (classification & k3DPerformanceState) != 0;
    }
    return false;
}

}  // namespace

bool CWattmodeTable::GetWMModeFromName(const char* name, std::uint32_t* mode)
{
    const std::string given = name != nullptr ? name : "";
    std::string keyword = given;
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (std::uint32_t m = 0; m < m_numWMModes; ++m) {
        const std::uint8_t* record = FindNonClockInfo(m);
        if (record == nullptr) {
            Line(Warning(),
                 "::GetWMModeFromName() - cannot find valid non clock info table for mode = ")
                << m << std::endl;
            continue;
        }
        if (KeywordNames(keyword, record)) {
            *mode = m;
            return true;
        }
    }
    Line(Warning(), "::GetWMModeFromName() - cannot find matching wattmode mode : ")
        << given << std::endl;
    return false;
}

bool CWattmodeTable::IsOperationalWMMode(std::uint32_t mode)
{
    if (m_pTable == nullptr) {
        return false;
    }
    auto error = Error();
    if (mode >= GetNumWMModes()) {
        Line(error, "::IsOperationalWMMode() - requested mode invalid, mode = ")
            << mode << std::endl;
        return false;
    }
    const std::uint8_t* record = FindNonClockInfo(mode);
    if (record == nullptr) {
        Line(error, "::IsOperationalWMMode() - cannot find NonClockInfo") << std::endl;
        return false;
    }
    const std::uint16_t classification = Word(record + kClassification);
    const char* refusal = nullptr;
    if ((classification & kBootState) != 0) {
        refusal = "::IsOperationalWMMode() - Boot mode : ";
    } else if ((classification & kThermalState) != 0) {
        refusal = "::IsOperationalWMMode() - Thermal state : ";
    } else if ((classification & kACPIState) != 0) {
        refusal = "::IsOperationalWMMode() - ACPI state : ";
    } else if ((Word(record + kClassification2) & kULVState) != 0) {
        refusal = "::IsOperationalWMMode() - ULV state : ";
    }
    if (refusal != nullptr) {
        Line(error, refusal) << mode << std::endl;
        return false;
    }
    return true;
}

// What the texts show of one level: the record's values, the firmware's boot values for a
// boot state that qualifies, and a leakage id resolved by the voltage control.
struct CWattmodeTable::LevelText {
    std::uint32_t index = 0;
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint32_t vddc = 0;
    std::uint32_t vddci = 0;
    std::uint32_t flags = 0;
    bool resolved = false;
    bool leakageId = false;
};

CWattmodeTable::LevelText CWattmodeTable::LevelValues(std::uint32_t mode, std::uint32_t level,
                                                      bool boot)
{
    LevelText text;
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        return e.StateIndex == mode && e.DPMState == level;
    });
    text.index = entry != m_entries.end() ? entry->ClockArrayIndex : 0;
    if (const std::uint8_t* record = FindStateById(mode, level)) {
        text.engineClock = Clock(record + kEngineClock);
        text.memoryClock = Clock(record + kMemoryClock);
        text.vddc = Word(record + kVddc);
        text.vddci = Word(record + kVddci);
        text.flags = Dword(record + kFlags);
    }
    FirmwareBootValues firmware;
    if (boot && FirmwareBootValuesQualify(&firmware)) {
        Line(Debug(),
             "::QueryWMMode() - Corret TableFormatRevision and TableContentRevision for boot "
             "state patching")
            << std::endl;
        text.engineClock = firmware.engineClock;
        text.memoryClock = firmware.memoryClock;
        text.vddc = firmware.vddc;
    }
    text.leakageId = text.vddc >= kFirstLeakageId;
    if (text.leakageId && m_pVoltageControl != nullptr) {
        const double leakage = m_pVoltageControl->GetLeakageVDDC(text.vddc);
        if (leakage != 0) {
            text.vddc = static_cast<std::uint32_t>(leakage);
            text.resolved = true;
        }
    }
    return text;
}

std::string CWattmodeTable::ModeText(std::uint32_t mode, std::uint32_t detail)
{
    const std::uint8_t* record = FindNonClockInfo(mode);
    const std::uint16_t classification = Word(record + kClassification);
    const std::uint32_t caps = Dword(record + kCaps);
    const bool boot = (classification & kBootState) != 0;
    const bool newFormat = m_formatRevision >= kVddciFormatRevision;
    const std::string classNames = ClassNames(classification, Word(record + kClassification2));
    const std::string capsNames = CapsNames(caps);
    const bool videoClocks = GetNonClockInfoVer() == 2 && (classification & kVideoStates) != 0;
    // Only the long records hold the video clocks.
    const std::uint32_t dclk = videoClocks ? Dword(record + kDCLK) / 100 : 0;
    const std::uint32_t vclk = videoClocks ? Dword(record + kVCLK) / 100 : 0;
    const std::string summary =
        "Mode = " + std::to_string(mode) + " : " + classNames + " : " + capsNames;

    std::string full = ModeHeading(mode, record);
    std::string states = summary + "\n";
    std::string firstLevel;
    const auto levels = static_cast<std::uint32_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [mode](const auto& e) { return e.StateIndex == mode; }));
    for (std::uint32_t level = 0; level < levels; ++level) {
        const LevelText values = LevelValues(mode, level, boot);
        std::string vddcLine = "                       VDDC = ";
        if (!values.leakageId) {
            vddcLine += std::to_string(values.vddc);
        } else if (values.resolved) {
            vddcLine += Volts(values.vddc);
        } else {
            vddcLine += "Leakage Based MAX VDDC";
        }
        full += "          clock state entry = " + std::to_string(level) + "\n" +
                "          Clock Info Offset = " + std::to_string(values.index) + "\n" +
                "               Engine Clock = " + std::to_string(values.engineClock) + "\n" +
                "               Memory Clock = " + std::to_string(values.memoryClock) + "\n" +
                vddcLine + "\n";
        if (newFormat && values.vddci != 0) {
            full += "                      VDDCI = " + std::to_string(values.vddci) + "\n";
        }
        full += "                      Flags = " + Hex(values.flags, 8) + "\n";

        std::string clocks = "ENG = " + std::to_string(values.engineClock / 100) + " MHz, MEM = ";
        if (newFormat) {
            clocks += LeftJustified(values.memoryClock / 100, 4) +
                      " MHz, VDDC = " + FixedVolts(values.vddc) +
                      (values.vddci != 0 ? " V, VDDCI = " + FixedVolts(values.vddci) + " V" : " V");
        } else {
            clocks += std::to_string(values.memoryClock / 100) +
                      " MHz, VDDC = " + Volts(values.vddc) + " Volts";
        }
        const std::string indent = newFormat ? "  " : "    ";
        states += indent + "STATE = " + std::to_string(level) + " : " + clocks + "\n";
        if (level == 0) {
            firstLevel = indent + clocks + "\n";
        }
    }
    ModeTexts texts{summary, states, firstLevel, full};
    if (videoClocks) {
        AddVideoClocks(texts, dclk, vclk);
    }
    return TextOfDetail(texts, detail);
}

bool CWattmodeTable::QueryWMMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                 std::uint32_t detail)
{
    if (m_pTable == nullptr || buffer == nullptr || size == 0) {
        return false;
    }
    if (mode >= m_numWMModes) {
        Line(Warning(), "::QueryWMMode() - cannot find matching mode = ") << mode << std::endl;
        return false;
    }
    CopyModeText(ModeText(mode, detail), buffer, size);
    return true;
}

std::ostream& LogTable(std::ostream& stream, CWattmodeTable& table)
{
    const std::uint8_t* t = table.GetTableData();
    if (t == nullptr || table.GetTableSize() < kMinHeaderSize) {
        return stream << "ERROR in wattmode table!!" << std::endl;
    }
    const auto number = [](std::uint32_t value) { return std::to_string(value); };
    stream << "               == Wattmode Table ==\n\n                   [HEADER]\n"
           << "     size of table          = " << number(Word(t + kStructureSize)) << "\n"
           << "     Table format revision  = " << number(t[kFormatRevision]) << "\n"
           << "     Table content revision = " << number(t[kContentRevision]) << "\n\n"
           << "                     [BODY]\n"
           << "              Data Revision = " << number(t[kDataRevision]) << "\n"
           << "           Number of States = " << number(t[kNumStates]) << "\n"
           << "           State Entry Size = " << number(t[kStateEntrySize]) << "\n"
           << "            Clock Info Size = " << number(t[kClockInfoSize]) << "\n"
           << "             Non Clock Size = " << number(t[kNonClockSize]) << "\n"
           << "         State Array Offset = " << number(Word(t + kStateArrayOffset)) << "\n"
           << "    Clock Info Array Offset = " << number(Word(t + kClockArrayOffset)) << "\n"
           << "Non Clock Info Array Offset = " << number(Word(t + kNonClockArrayOffset)) << "\n"
           << "              Platform Caps = 0x" << Hex(Dword(t + kPlatformCaps), 8) << "\n"
           << "     Boot Clock Info Offset = " << number(Word(t + kBootClockInfoOffset)) << "\n"
           << " Boot Non Clock Info Offset = " << number(Word(t + kBootNonClockOffset)) << "\n\n"
           << "       [THERMAL CONTROLLER]\n"
           << "                I2C address = 0x" << Hex(t[kThermalI2CAddress], 2) << "\n"
           << "                   I2C Line = 0x" << Hex(t[kThermalI2CLine], 2) << "\n"
           << "                       Type = 0x" << Hex(t[kThermalType], 2) << "\n"
           << "                      Flags = 0x" << Hex(t[kThermalFlags], 2) << "\n";
    std::vector<char> text(kModeTextBuffer);
    for (std::uint32_t mode = 0; mode < table.GetNumWMModes(); ++mode) {
        if (table.QueryWMMode(text.data(), static_cast<std::uint32_t>(text.size()), mode,
                              kFullTextDetail)) {
            stream << text.data();
        }
    }
    return stream << std::endl;
}

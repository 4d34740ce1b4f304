#include "pravik/families/shared/apu/apu_power_levels.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"

namespace {

constexpr std::uint32_t kTopLevel = 100;
// The voltage client the level's VDDNB is forced for, and the request read as the current one.
constexpr std::uint32_t kLevelClient = 1;
constexpr std::uint32_t kCurrentVddnbRequest = 8;

std::uint32_t Millivolts(double volts)
{
    return static_cast<std::uint32_t>(volts * 1000.0);
}

}  // namespace

CApuPowerLevels::CApuPowerLevels(CGraphicsDevice* device, const ApuPowerLevelTexts& texts)
    : m_pDevice(device), m_texts(texts)
{
}

std::string CApuPowerLevels::Prefix(const char* operation, const char* separator) const
{
    return std::string(m_texts.className) + "::" + operation + "()" + separator;
}

bool CApuPowerLevels::BuildPowerLevelList()
{
    const std::string prefix = Prefix("BuildPowerLevelList", " : ");
    m_entries.clear();
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << prefix << "Cannot find valid CWattmodeTable instance." << std::endl;
        return false;
    }
    for (std::uint32_t mode = 0; mode < table->GetNumWMModes(); ++mode) {
        if (!table->IsOperationalWMMode(mode)) {
            Debug() << prefix << "wmmode = " << mode << " is not an operational "
                    << m_texts.modeWord << " mode" << std::endl;
            continue;
        }
        std::uint16_t levels = 0;
        if (!table->GetNumDPMStates(mode, &levels)) {
            Error() << prefix << "Cannot determine number of DPM levels for " << m_texts.modeWord
                    << " mode = " << mode << std::endl;
            continue;
        }
        for (std::uint32_t level = 0; level < levels; ++level) {
            AddEntry({table->GetVDDC(mode, level), table->GetEngineClock(mode, level),
                      Millivolts(table->GetVDDNB(mode, level))});
        }
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Debug() << Prefix("BuildPowerLevelList", " - ") << "Entry " << i
                << ", VDDNB = " << m_entries[i].vddnb << ", SCLK = " << m_entries[i].sclk
                << ", VID = " << m_entries[i].vid << std::endl;
    }
    return true;
}

// One entry per VDDNB, rising; a second level of the same VDDNB keeps the higher SCLK.
void CApuPowerLevels::AddEntry(const Entry& entry)
{
    const std::string prefix = Prefix("BuildPowerLevelList", " : ");
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.vddnb == entry.vddnb; });
    if (same != m_entries.end()) {
        Debug() << prefix << "Existing entry with same VDDNB found. VDDNB = " << entry.vddnb
                << ", old SCLK = " << same->sclk << ", new SCLK = " << entry.sclk;
        same->sclk = std::max(same->sclk, entry.sclk);
        Debug() << ", final SCLK = " << same->sclk << std::endl;
        return;
    }
    Debug() << prefix << "Existing entry not replaced. Looking for the correct position for "
            << "entry - VDDNB = " << entry.vddnb << ", SCLK = " << entry.sclk << std::endl;
    const auto higher = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry& e) { return e.vddnb > entry.vddnb; });
    if (higher == m_entries.end()) {
        if (!m_entries.empty()) {
            Debug() << prefix << "Appending to the list." << std::endl;
        }
        m_entries.push_back(entry);
        return;
    }
    Debug() << prefix << "Inserting into a position ahead of voltage level = " << higher->vddnb
            << std::endl;
    m_entries.insert(higher, entry);
}

// The target SCLK between the ends in signed 64 bits, so that a falling SCLK does not wrap.
bool CApuPowerLevels::GetPowerLevelEntry(std::uint32_t level, Entry& entry)
{
    if (m_entries.empty()) {
        Error() << Prefix("GetPowerLevelEntry", " - ")
                << "Cannot find the appropriate voltage and clocks for level = " << level
                << std::endl;
        return false;
    }
    const std::int64_t first = m_entries.front().sclk;
    const std::int64_t last = m_entries.back().sclk;
    const auto target = static_cast<std::uint32_t>(first + (last - first) * level / kTopLevel);
    entry = m_entries.back();
    for (std::size_t i = 0; i + 1 < m_entries.size(); ++i) {
        if (m_entries[i].sclk == target) {
            entry = m_entries[i];
            break;
        }
        if (m_entries[i].sclk < target && m_entries[i + 1].sclk >= target) {
            entry = m_entries[i + 1];
            break;
        }
    }
    entry.sclk = target;
    Debug() << Prefix("GetPowerLevelEntry", " - ") << "level = " << level
            << ", VDDNB = " << entry.vddnb << ", SCLK = " << entry.sclk << std::endl;
    return true;
}

std::optional<std::uint32_t> CApuPowerLevels::CurrentVddnb()
{
    CVoltageControl* voltage = m_pDevice->GetVoltageControl();
    std::uint32_t vid = 0;
    double volts = 0.0;
    bool forced = false;
    bool valid = false;
    if (voltage == nullptr ||
        !voltage->GetGNBVoltageRequest(kCurrentVddnbRequest, &vid, &volts, &forced, &valid)) {
        return std::nullopt;
    }
    return Millivolts(volts);
}

bool CApuPowerLevels::ApplyClock(const Entry& entry)
{
    ClockFlags flags;
    flags.FamilyFlag2 = 1;
    flags.UseDriverClocks = m_texts.driverClocks ? 1 : 0;
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    if (!m_pDevice->GetClockControl()->SetClocks(entry.sclk, &engine, 0, &memory, flags)) {
        Error() << Prefix("SetPowerLevel", " : ")
                << "Failed to apply new clock and voltage settings." << std::endl;
        return false;
    }
    return true;
}

bool CApuPowerLevels::ApplyVddnb(const Entry& entry)
{
    const std::string prefix = Prefix("SetPowerLevel", " : ");
    CVoltageControl* voltage = m_pDevice->GetVoltageControl();
    if (voltage == nullptr) {
        Error() << prefix << "Failed to override voltage through voltage control." << std::endl;
        return false;
    }
    const double volts = entry.vddnb / 1000.0;
    std::uint32_t vid = 0;
    if (!voltage->VoltToSVID(volts, &vid)) {
        Error() << prefix << "Failed to convert voltage to 8bit vid." << std::endl;
        return false;
    }
    if (!voltage->SetGNBVoltageRequest(kLevelClient, vid, 1, true)) {
        Error() << prefix << "Failed to force VDDNB = " << volts << std::endl;
        return false;
    }
    return true;
}

bool CApuPowerLevels::SetPowerLevel(std::uint32_t level)
{
    const std::string prefix = Prefix("SetPowerLevel", " : ");
    if (level > kTopLevel) {
        Error() << prefix << "power level = " << level << " is above " << kTopLevel << std::endl;
        return false;
    }
    if (!m_listBuilt) {
        BuildPowerLevelList();
        m_listBuilt = true;
    }
    if (m_entries.empty()) {
        Error() << prefix << "valid PowerLevelList not available. Cannot control PowerLevel."
                << std::endl;
        return false;
    }
    Entry entry{};
    if (!GetPowerLevelEntry(level, entry)) {
        Error() << prefix << "cannot determine correct voltage/clock combination for the given "
                << "power level = " << level << std::endl;
        return false;
    }
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << prefix << "Cannot find valid CWattmodeTable instance." << std::endl;
        return false;
    }
    if (m_pDevice->GetClockControl() == nullptr) {
        Error() << prefix << "Cannot find valid CClockControl instance." << std::endl;
        return false;
    }
    table->SetVDDCAll(static_cast<std::uint16_t>(entry.vid));
    Debug() << "Current Wattmode table.." << std::endl;
    LogTable(Debug(), *table);
    // A rising VDDNB (or one not known now) comes before the clock that needs it.
    const std::optional<std::uint32_t> current = CurrentVddnb();
    const bool rising = !current.has_value() || entry.vddnb > *current;
    const bool applied =
        rising ? ApplyVddnb(entry) && ApplyClock(entry) : ApplyClock(entry) && ApplyVddnb(entry);
    if (applied) {
        m_lastLevel = static_cast<std::int32_t>(level);
    }
    return applied;
}

bool CApuPowerLevels::GetPowerLevel(std::uint32_t* level) const
{
    if (m_lastLevel < 0) {
        return false;
    }
    *level = static_cast<std::uint32_t>(m_lastLevel);
    return true;
}

// The product of the SCLK and VDDNB fractions above the first entry, each kept within the
// list's range, in signed 64 bits: 0 to 100.
bool CApuPowerLevels::GetCurrentPowerLevel(std::uint32_t* level)
{
    const std::string prefix = Prefix("GetCurrentPowerLevel", " - ");
    CClockControl* clocks = m_pDevice->GetClockControl();
    if (m_entries.empty() || clocks == nullptr || m_pDevice->GetVoltageControl() == nullptr) {
        return false;
    }
    const std::optional<std::uint32_t> vddnb = CurrentVddnb();
    if (!vddnb.has_value()) {
        Error() << prefix << "Cannot determine current VDDNB level." << std::endl;
        return false;
    }
    std::uint32_t sclk = 0;
    if (!clocks->GetSCLK(&sclk)) {
        Error() << prefix << "Cannot determine current SCLK frequency." << std::endl;
        return false;
    }
    const Entry& first = m_entries.front();
    const Entry& last = m_entries.back();
    if (first.sclk >= last.sclk) {
        Error() << prefix << "lower end SCLK must be smaller than upper end SCLK!" << std::endl;
        return false;
    }
    if (first.vddnb >= last.vddnb) {
        Error() << prefix << "lower end VDDNB must be smaller than upper end VDDNB!" << std::endl;
        return false;
    }
    const std::int64_t sclkRange = std::int64_t{last.sclk} - first.sclk;
    const std::int64_t vddnbRange = std::int64_t{last.vddnb} - first.vddnb;
    const std::int64_t dS = std::clamp<std::int64_t>(std::int64_t{sclk} - first.sclk, 0, sclkRange);
    const std::int64_t dV =
        std::clamp<std::int64_t>(std::int64_t{*vddnb} - first.vddnb, 0, vddnbRange);
    *level = static_cast<std::uint32_t>(dS * dV * kTopLevel / (sclkRange * vddnbRange));
    return true;
}

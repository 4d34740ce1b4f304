// The DPM and CAC monitors of the Farvale SMC control: switching them with the CAC options,
// draining the SMC's history ring into the collected records, and their CSV logs.
#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/families/shared/device/control_files.h"

namespace {

// The collection-mode messages of modes 0 to 3.
constexpr std::uint32_t kCollectionModeMessages[4] = {0x7B, 0x7A, 0x7C, 0x7D};

constexpr std::size_t kHistoryWord = 9;
constexpr std::size_t kRingHeaderWords = 14;
constexpr std::uint32_t kCacRecordBytes = 44;
constexpr std::size_t kCacRecordWords = kCacRecordBytes / 4;
constexpr std::uint32_t kDpmRecordWords = smc_history::kDpmRecordBytes / 4;
constexpr int kDetailVerbosity = 3;
constexpr const char* kRingTable = "wm_fv_dpmcachisttable";

constexpr std::uint32_t kSampleSplitRegister = 0x238;
constexpr std::uint32_t kSampleSplitBit = 1u << 20;
constexpr std::uint32_t kForcedDpmState = 2;

bool Detailed()
{
    return CToolLog::Instance()->Settings().verbosity == kDetailVerbosity;
}

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...)
{
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// The collection mode of the flags; several: 0 wins, then 1, 2 and 3; none: the current one.
std::uint8_t CollectionMode(std::uint32_t flags, std::uint8_t current)
{
    if ((flags & CFVSMCControl::kCollectionMode0) != 0) {
        return 0;
    }
    if ((flags & CFVSMCControl::kCollectionMode1) != 0) {
        return 1;
    }
    if ((flags & CFVSMCControl::kCollectionMode2) != 0) {
        return 2;
    }
    return (flags & CFVSMCControl::kCollectionMode3) != 0 ? 3 : current;
}

bool Failed(const char* operation, const char* text)
{
    Error() << "CFVSMCControl::" << operation << "() - " << text << std::endl;
    return false;
}

using CacRecord = CFVSMCControl::CacHistoryRecord;

std::string CacLogHeader(std::uint8_t mode, bool split)
{
    std::string header = "timestamp,               ";
    switch (mode) {
    case 0:
        for (int region = 1; region <= 6; ++region) {
            header += "region_cac[" + std::to_string(region) + "], ";
        }
        header += split ? "GPIO, adc_high, adc_low, " : "GPIO, adc, ";
        break;
    case 1:
        header += "power,      power_lta,  cac,        GPIO, ";
        header += split ? "adc_high, adc_low, " : "adc,   ";
        break;
    case 2:
        header += "region_cac[5], ";
        break;
    default:
        header += "power, power_lta, cac, ";
        header += split ? "TSS_high, TSS_low, " : "TSS, ";
        break;
    }
    return header + "valid, current_state, currPskip, current_index, cac_max_index, cycle_count\n";
}

// The data words first to last; the columns of mode 0 three blanks wider.
std::string DataWords(const CacRecord& r, std::size_t first, std::size_t last, bool d, bool wide)
{
    std::string text;
    for (std::size_t word = first; word <= last; ++word) {
        text += Format(d ? "%10u, " : "0x%08X, ", r.data[word]) + (wide ? "   " : "");
    }
    return text;
}

// GPIO, the ADC samples and the valid bit of modes 0 and 1; the decimal sample columns of mode 0
// a blank wider.
std::string GpioAndAdc(const CacRecord& r, bool split, bool d, bool wide)
{
    const std::string pad = d && wide ? " " : "";
    std::string text = Format(d ? "%3u,  " : "0x%02X, ", unsigned{r.gpio});
    if (split) {
        text += Format(d ? "%5u,   " : "0x%04X,   ", unsigned{r.sample0}) + pad;
        text += Format(d ? "%5u,  " : "0x%04X,  ", unsigned{r.sample1}) + pad;
    } else {
        text += Format(d ? "%5u, " : "0x%04X, ", unsigned{r.sample0}) + pad;
    }
    return text + Format("%u,    ", r.status & 1u);
}

std::string CacLogColumns(std::uint8_t mode, bool split, bool d, const CacRecord& r)
{
    const unsigned valid = r.status & 1u;
    switch (mode) {
    case 0:
        return DataWords(r, 2, 7, d, true) + GpioAndAdc(r, split, d, true);
    case 1:
        return DataWords(r, 0, 2, d, false) + GpioAndAdc(r, split, d, false);
    case 2:
        return DataWords(r, 6, 6, d, false) + Format("%u,     ", valid);
    default: {
        std::string text =
            DataWords(r, 0, 2, d, false) + Format(d ? "%5u, " : "0x%04X, ", unsigned{r.sample0});
        if (split) {
            text += Format(d ? "%5u, " : "0x%04X, ", unsigned{r.sample1});
        }
        return text + Format("%u,     ", valid);
    }
    }
}

}  // namespace

bool CFVSMCControl::enable_dpm_monitor(std::uint32_t enable)
{
    if (enable == 0) {
        if (!send_cmd(kMessageDpmMonitorOff)) {
            return Failed("enable_dpm_monitor", "Failed to disable DPM Monitor");
        }
        m_dpmMonitorOn = false;
        return true;
    }
    if (!send_cmd(kMessageDpmMonitorOn)) {
        return Failed("enable_dpm_monitor", "Failed to enable DPM Monitor");
    }
    m_dpmMonitorOn = true;
    m_dpmHistory.clear();
    ResetHistory();
    return true;
}

void CFVSMCControl::ResetHistory()
{
    m_lastCycleCount = 0;
    m_firstTimestamp = 0;
}

bool CFVSMCControl::enable_cac_monitor(std::uint32_t enable, std::uint32_t flags)
{
    Debug() << "CFVSMCControl::enable_cac_monitor() - enable = " << enable << std::endl;
    ApplyCacOptions(flags);
    CWattmodeControl* powerStates = m_pDevice->GetWattmodeControl();
    if (m_cac.collectionMode == 0 && powerStates != nullptr) {
        powerStates->ForceDPMState(0, kForcedDpmState);
    }
    return enable != 0 ? EnableCacMonitor(flags) : DisableCacMonitor(flags);
}

// The option bits only ever set their option.
void CFVSMCControl::ApplyCacOptions(std::uint32_t flags)
{
    m_cac.gpioDebug |= (flags & kGpioDebug) != 0;
    m_cac.tdpClampOn |= (flags & kTdpClampOn) != 0;
    m_cac.tdpClampOff |= (flags & kTdpClampOff) != 0;
    m_cac.overrideOn |= (flags & kOverrideOn) != 0;
    m_cac.overrideClear |= (flags & kOverrideClear) != 0;
    m_cac.collectionMode = CollectionMode(flags, m_cac.collectionMode);
}

bool CFVSMCControl::ProgramCacFiles(std::uint32_t flags)
{
    if ((flags & kProgramCacWeights) != 0) {
        if (!program_cac_weights()) {
            return Failed("enable_cac_monitor", "failed to program CAC weights.");
        }
        if (!enable_gpio_debug(m_cac.gpioDebug)) {
            return Failed("enable_gpio_debug", "failed to set/clear GPIO debug mode.");
        }
    }
    if (m_cac.overrideClear && !clear_cac_override()) {
        return Failed("enable_cac_monitor", "failed to clear CAC overrides.");
    }
    if (m_cac.overrideOn && !program_cac_override()) {
        return Failed("enable_cac_monitor", "failed to program CAC overrides.");
    }
    if ((flags & kProgramCacTable) != 0) {
        if (!program_cac_table()) {
            return Failed("enable_cac_monitor", "failed to program CAC tables.");
        }
        DumpCACTable();
    }
    return true;
}

bool CFVSMCControl::EnableCacMonitor(std::uint32_t flags)
{
    if (!ProgramCacFiles(flags)) {
        return false;
    }
    if ((flags & kDpm2Table) != 0) {
        Debug() << "CFVSMCControl::enable_cac_monitor() - dpm2table is not supported on Farvale."
                << std::endl;
    }
    if (m_cac.tdpClampOn) {
        send_cmd(kMessageTdpClampOn);
    }
    if (m_cac.tdpClampOff) {
        send_cmd(kMessageTdpClampOff);
    }
    if ((flags & (kCacHistory | kCacHistoryAndWait)) != 0 && !StartCacHistory(flags)) {
        return false;
    }
    if ((flags & kCacMonitor) != 0 && !send_cmd(kMessageCacMonitorOn)) {
        return Failed("enable_cac_monitor", "Failed to enable CAC Monitor");
    }
    return true;
}

// With kCacHistoryAndWait and no CAC monitor message, waits for the CAC to come up or the
// stop file to appear.
bool CFVSMCControl::StartCacHistory(std::uint32_t flags)
{
    send_cmd(kCollectionModeMessages[m_cac.collectionMode & 3]);
    if (!send_cmd(kMessageCacHistoryOn)) {
        return Failed("enable_cac_monitor", "Failed to enable CAC history recording");
    }
    m_cacMonitorOn = true;
    m_cacHistory.clear();
    m_cacMiscData.clear();
    ResetHistory();
    const bool wait = (flags & kCacHistoryAndWait) != 0 && (flags & kCacMonitor) == 0;
    return !wait || IsCACSMCEnabled() || WaitForCacEnabled();
}

bool CFVSMCControl::DisableCacMonitor(std::uint32_t flags)
{
    if ((flags & kCacHistory) != 0) {
        if (!send_cmd(kMessageCacHistoryOff)) {
            return Failed("enable_cac_monitor", "Failed to stop CAC history logging");
        }
        m_cacMonitorOn = false;
    }
    if ((flags & kCacMonitor) != 0 && !send_cmd(kMessageCacMonitorOff)) {
        return Failed("enable_cac_monitor", "Failed to disable CAC Monitor");
    }
    return true;
}

smc_history::RingHeader CFVSMCControl::ReadRingHeader(std::uint32_t history)
{
    const std::uint32_t address = history & kBlockAddressBits;
    const auto a = smc_history::DecodeRingHeader(ReadBlock<kRingHeaderWords>(address));
    const auto b = smc_history::DecodeRingHeader(ReadBlock<kRingHeaderWords>(address));
    const auto c = smc_history::DecodeRingHeader(ReadBlock<kRingHeaderWords>(address));
    return smc_history::VoteOfCopies(kRingTable, a, b, c);
}

// A ring that advanced further than it holds since the last call loses its oldest records; the
// slots wrap at the size of the ring of the monitor that is on.
bool CFVSMCControl::get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t flags)
{
    m_cac.ignoreInvalidEntries |= (flags & kIgnoreInvalidEntries) != 0;
    const std::uint32_t history = ReadHeader()[kHistoryWord];
    const smc_history::RingHeader h = ReadRingHeader(history);
    if (Detailed()) {
        smc_history::LogRingHeader("CFVSMCControl::get_dpmcac_history_table()", kRingTable, h);
    }
    std::uint32_t n = smc_history::NewRecords(h.cycleCount, m_lastCycleCount);
    m_lastCycleCount = h.cycleCount;
    *overflow = 0;
    if ((m_cacMonitorOn && n > h.cacMaxIndex) || (m_dpmMonitorOn && n > h.dpmMaxIndex)) {
        *overflow = 1;
        Error() << "SMC buffer overflow!! cycle_count = " << h.cycleCount << ", numRecords = " << n
                << ", dpm_max_index = " << h.dpmMaxIndex << ", cac_max_index = " << h.cacMaxIndex
                << std::endl;
        n = m_cacMonitorOn ? h.cacMaxIndex : h.dpmMaxIndex;
    }
    if (n > 0 && !m_cacMonitorOn && !m_dpmMonitorOn) {
        return false;
    }
    const std::uint32_t ring = m_cacMonitorOn ? h.cacMaxIndex : h.dpmMaxIndex;
    for (std::uint32_t j = n; j >= 1; --j) {
        const std::uint32_t slot = smc_history::SlotBefore(h.currentIndex, j, ring);
        if (m_cacMonitorOn) {
            ReadCacRecord(
                history, slot, j,
                {static_cast<std::uint16_t>(slot), static_cast<std::uint16_t>(h.cacMaxIndex),
                 static_cast<std::uint16_t>(h.cycleCount - j)});
        } else {
            ReadDpmRecord(history, slot, j);
        }
    }
    return true;
}

void CFVSMCControl::ReadCacRecord(std::uint32_t history, std::uint32_t slot, std::uint32_t j,
                                  const CacMiscRecord& place)
{
    const std::uint32_t address = history + smc_history::kRecordsOffset + slot * kCacRecordBytes;
    const auto w = ReadBlock<kCacRecordWords>(address & kBlockAddressBits);
    CacHistoryRecord record;
    std::copy_n(w.begin(), record.data.size(), record.data.begin());
    record.timestamp = w[8];
    record.sample0 = static_cast<std::uint16_t>(w[9] >> 16);
    record.sample1 = static_cast<std::uint16_t>(w[9]);
    record.status = static_cast<std::uint8_t>(w[10] >> 24);
    record.currPskip = static_cast<std::uint8_t>(w[10] >> 16);
    record.gpio = static_cast<std::uint8_t>(w[10] >> 8);
    if (Detailed()) {
        Debug() << std::hex << "j = " << j << std::endl;
        Debug() << std::hex << "index = " << slot << std::endl;
        Debug() << std::hex << "offset = " << address << std::endl;
        Debug() << std::hex << "timestamp = " << record.timestamp << std::endl;
        Debug() << std::hex << "currState_valid = " << unsigned{record.status} << std::endl;
    }
    if (m_cac.ignoreInvalidEntries && (record.status & 1) == 0) {
        return;
    }
    if (m_firstTimestamp == 0) {
        m_firstTimestamp = record.timestamp;
    }
    m_cacHistory.push_back(record);
    m_cacMiscData.push_back(place);
}

void CFVSMCControl::ReadDpmRecord(std::uint32_t history, std::uint32_t slot, std::uint32_t j)
{
    const std::uint32_t address =
        history + smc_history::kRecordsOffset + slot * smc_history::kDpmRecordBytes;
    DpmMonitorRecord record =
        smc_history::DecodeDpmRecord(ReadBlock<kDpmRecordWords>(address & kBlockAddressBits));
    if (Detailed()) {
        Debug() << std::hex << "j = " << j << std::endl;
        Debug() << std::hex << "index = " << slot << std::endl;
        Debug() << std::hex << "offset = " << address << std::endl;
        smc_history::LogDpmRecord(record);
    }
    if (m_firstTimestamp == 0) {
        m_firstTimestamp = record.timestamp;
    }
    record.timestamp -= m_firstTimestamp;
    m_dpmHistory.push_back(record);
}

bool CFVSMCControl::get_dpm_monitor_log(const char* file)
{
    return smc_history::WriteDpmLog("CFVSMCControl::get_dpm_monitor_log()", file, m_dpmHistory);
}

bool CFVSMCControl::get_cac_monitor_log(const char* file, std::uint32_t flags)
{
    const char* const who = "CFVSMCControl::get_cac_monitor_log()";
    pravik::platform::OutputFile log;
    if (!control_files::OpenOutput(who, file, &log)) {
        return Failed("get_cac_monitor_log", "Failed to open file");
    }
    if (m_cacHistory.size() != m_cacMiscData.size()) {
        return Failed("get_cac_monitor_log", "m_vCACHistory.size() != m_vCACMiscData.size()");
    }
    std::uint32_t nanosecondsPerTick = 0;
    if (!NanosecondsPerTick("get_cac_monitor_log", &nanosecondsPerTick)) {
        return false;
    }
    log.Write(CacLogText((flags & kDecimalLog) != 0, nanosecondsPerTick));
    return log.Close();
}

// Each row's interval is counted from the record before it, the first from the last record of
// the previous log.
std::string CFVSMCControl::CacLogText(bool d, std::uint32_t nanosecondsPerTick)
{
    const bool split = (m_pDevice->MMRegRead32(kSampleSplitRegister) & kSampleSplitBit) != 0;
    const std::uint8_t mode = m_cac.collectionMode;
    std::string text = CacLogHeader(mode, split);
    double lowest = 4294967295.0;
    double highest = 0;
    std::uint32_t lowestAt = 0;
    std::uint32_t highestAt = 0;
    for (std::size_t i = 0; i < m_cacHistory.size(); ++i) {
        const CacHistoryRecord& r = m_cacHistory[i];
        const CacMiscRecord& place = m_cacMiscData[i];
        const double interval =
            ((r.timestamp - m_firstTimestamp) * nanosecondsPerTick * 16u) / 1000u;
        if (interval < lowest) {
            lowest = interval;
            lowestAt = r.timestamp;
        }
        if (interval > highest) {
            highest = interval;
            highestAt = r.timestamp;
        }
        m_firstTimestamp = r.timestamp;
        text += Format(d ? "%10u" : "0x%08X", r.timestamp) + Format("[%8.2f us], ", interval);
        text += CacLogColumns(mode, split, d, r);
        text += Format("%2u,             ", (r.status >> 1) & 3u);
        text += Format(d ? "%3u,       " : "0x%02X,      ", unsigned{r.currPskip});
        text += Format(d ? "%5u,         " : "0x%04X,        ", unsigned{place.index});
        text += Format(d ? "%5u,         " : "0x%04X,        ", unsigned{place.cacMaxIndex});
        text += Format(d ? "%5u\n" : "0x%04X\n", unsigned{place.cycleCount});
    }
    Debug() << "get_cac_monitor_log() - time interval lowest = " << lowest
            << ", time_stamp = " << lowestAt << std::endl;
    Debug() << "get_cac_monitor_log() - time interval higest = " << highest
            << ", time_stamp = " << highestAt << std::endl;
    return text;
}

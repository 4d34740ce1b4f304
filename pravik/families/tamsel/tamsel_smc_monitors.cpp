// The CAC and DPM monitors of the Tamsel SMC control: switching them, the records of the SMC's
// combined history ring and their CSV logs.
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/families/shared/smc/smc_history_ring.h"
#include "pravik/families/shared/smc/smc_table_files.h"

namespace {

constexpr std::size_t kHistoryWord = 9;
constexpr std::size_t kHistoryHeaderWords = 9;
constexpr std::uint32_t kCacRecordBytes = 16;

std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((high - low == 31) ? ~0u : ((1u << (high - low + 1)) - 1));
}

std::uint16_t High16(std::uint32_t value)
{
    return static_cast<std::uint16_t>(value >> 16);
}

// A CSV line of the values, in decimal or as "0x" and the field's hexadecimal digits.
std::string CsvLine(bool decimal, std::initializer_list<std::pair<std::uint32_t, int>> fields)
{
    std::string line;
    for (const auto& [value, digits] : fields) {
        line += (line.empty() ? "" : ", ") +
                (decimal ? std::to_string(value) : "0x" + smc_tables::Hex(value, digits));
    }
    return line + "\n";
}

}  // namespace

bool CTamselSMCControl::enable_cac_monitor(std::uint32_t enable, std::uint32_t options)
{
    Debug() << "CTamselSMCControl::enable_cac_monitor() - enable = " << std::dec << enable
            << std::endl;
    return enable != 0 ? EnableCacMonitor(options) : DisableCacMonitor(options);
}

bool CTamselSMCControl::EnableCacMonitor(std::uint32_t options)
{
    const auto failed = [](const char* text) {
        Error() << "CTamselSMCControl::enable_cac_monitor() - " << text << std::endl;
        return false;
    };
    if ((options & kProgramCacWeights) != 0 && !program_cac_weights()) {
        return failed("failed to program CAC weights.");
    }
    if ((options & kProgramCacTable) != 0) {
        if (!program_cac_table()) {
            return failed("failed to program CAC tables.");
        }
        DumpCACTable();
    }
    if ((options & kProgramDpm2Table) != 0) {
        if (!program_dpm2_table()) {
            return failed("failed to program dpm2table.");
        }
        DumpDPM2Table();
    }
    send_cmd((options & kMessage59) != 0 ? kMessageTdpClampOn : kMessageTdpClampOff);
    if ((options & kCacMonitor) != 0 && !send_cmd(kMessageCacMonitorOn)) {
        return failed("Failed to enable CAC Monitor");
    }
    if ((options & (kCacHistory | kCacHistoryAndWait)) != 0) {
        if (!send_cmd(kMessageCacHistoryOn)) {
            return failed("Failed to enable CAC history recording");
        }
        m_cacHistoryOn = true;
        m_vCACHistory.clear();
        m_vCACMiscData.clear();
        StartHistory();
    }
    return (options & kCacHistoryAndWait) == 0 || WaitForCacEnabled();
}

bool CTamselSMCControl::DisableCacMonitor(std::uint32_t options)
{
    send_cmd(kMessageTdpClampOff);
    if ((options & kCacHistory) != 0) {
        if (!send_cmd(kMessageCacHistoryOff)) {
            Error()
                << "CTamselSMCControl::enable_cac_monitor() - Failed to stop CAC history logging"
                << std::endl;
            return false;
        }
        m_cacHistoryOn = false;
    }
    if ((options & kCacMonitor) != 0 && !send_cmd(kMessageCacMonitorOff)) {
        Error() << "CTamselSMCControl::enable_cac_monitor() - Failed to enable CAC Monitor"
                << std::endl;
        return false;
    }
    return true;
}

void CTamselSMCControl::StartHistory()
{
    m_lastCycleCount = 0;
    m_firstTimestamp = 0;
}

bool CTamselSMCControl::enable_dpm_monitor(std::uint32_t enable)
{
    if (enable == 0) {
        if (!send_cmd(kMessageDpmMonitorOff)) {
            Error() << "CTamselSMCControl::enable_cac_monitor() - Failed to disable DPM Monitor"
                    << std::endl;
            return false;
        }
        m_dpmHistoryOn = false;
        return true;
    }
    if (!send_cmd(kMessageDpmMonitorOn)) {
        Error() << "CTamselSMCControl::enable_cac_monitor() - Failed to enable DPM Monitor"
                << std::endl;
        return false;
    }
    m_dpmHistoryOn = true;
    m_vDPMHistory.clear();
    StartHistory();
    return true;
}

std::uint32_t CTamselSMCControl::RelativeTimestamp(std::uint32_t timestamp)
{
    if (m_firstTimestamp == 0) {
        m_firstTimestamp = timestamp;
    }
    return timestamp - m_firstTimestamp;
}

bool CTamselSMCControl::ReadCacRecord(std::uint32_t history, std::uint32_t index, CacRecord* record)
{
    const std::uint64_t offset =
        std::uint64_t{history} + smc_history::kRecordsOffset + kCacRecordBytes * index;
    if (offset + kCacRecordBytes > kRamBytes) {
        return false;
    }
    const auto w = ReadBlock<4>(static_cast<std::uint32_t>(offset) & kBlockAddressBits);
    *record = {w[0],
               w[1],
               w[2],
               High16(w[3]),
               static_cast<std::uint8_t>(Bits(w[3], 15, 8)),
               static_cast<std::uint8_t>(Bits(w[3], 7, 0))};
    Debug() << std::hex << "offset = " << offset << std::endl;
    Debug() << "power = " << record->power << std::endl;
    Debug() << "cac = " << record->cac << std::endl;
    Debug() << "timestamp = " << record->timestamp << std::endl;
    Debug() << "cs_out = " << record->cs_out << std::endl;
    Debug() << "valid = " << unsigned{record->valid} << std::endl;
    Debug() << "padding = " << unsigned{record->padding} << std::endl;
    return true;
}

bool CTamselSMCControl::ReadDpmRecord(std::uint32_t history, std::uint32_t index, DpmRecord* record)
{
    const std::uint64_t offset =
        std::uint64_t{history} + smc_history::kRecordsOffset + smc_history::kDpmRecordBytes * index;
    if (offset + smc_history::kDpmRecordBytes > kRamBytes) {
        return false;
    }
    const auto w = ReadBlock<6>(static_cast<std::uint32_t>(offset) & kBlockAddressBits);
    *record = smc_history::DecodeDpmRecord(w);
    Debug() << std::hex << "offset = " << offset << std::endl;
    smc_history::LogDpmRecord(*record);
    return true;
}

// The ring of the history kind that is on wraps at that kind's size; a ring the SMC RAM cannot
// hold, or a current index outside the ring, is reported and nothing read.
bool CTamselSMCControl::get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t options)
{
    FirmwareHeader header{};
    get_firmware_header(header.data(), sizeof header);
    const std::uint32_t history = header[kHistoryWord];
    const smc_history::RingHeader h =
        smc_history::DecodeRingHeader(ReadBlock<kHistoryHeaderWords>(history & kBlockAddressBits));
    smc_history::LogRingHeader("CTamselSMCControl::get_dpmcac_history_table()",
                               "WM_Tamsel_DPMCACHISTTABLE", h);
    std::uint32_t n = smc_history::NewRecords(h.cycleCount, m_lastCycleCount);
    m_lastCycleCount = h.cycleCount;
    *overflow = 0;
    if ((m_cacHistoryOn && n > h.cacMaxIndex) || (m_dpmHistoryOn && n > h.dpmMaxIndex)) {
        *overflow = 1;
        n = m_cacHistoryOn ? h.cacMaxIndex : h.dpmMaxIndex;
    }
    if (n == 0) {
        return true;
    }
    if (!m_cacHistoryOn && !m_dpmHistoryOn) {
        return false;
    }
    const std::uint32_t ring = m_cacHistoryOn ? h.cacMaxIndex : h.dpmMaxIndex;
    if (h.currentIndex >= ring) {
        Error() << "CTamselSMCControl::get_dpmcac_history_table() - current_index " << std::dec
                << h.currentIndex << " is outside the ring of " << ring << " records" << std::endl;
        return false;
    }
    for (std::uint32_t j = n; j >= 1; --j) {
        const std::uint32_t index = smc_history::SlotBefore(h.currentIndex, j, ring);
        const auto cycle = static_cast<std::uint16_t>(h.cycleCount - j);
        Debug() << std::hex << "j = " << j << std::endl;
        Debug() << "index = " << index << std::endl;
        bool read = false;
        if (m_cacHistoryOn) {
            CacRecord record;
            read = ReadCacRecord(history, index, &record);
            if (read && ((options & kValidRecordsOnly) == 0 || (record.valid & 1) != 0)) {
                record.timestamp = RelativeTimestamp(record.timestamp);
                m_vCACHistory.push_back(record);
                m_vCACMiscData.push_back({static_cast<std::uint16_t>(index),
                                          static_cast<std::uint16_t>(h.cacMaxIndex), cycle});
            }
        } else {
            DpmRecord record;
            read = ReadDpmRecord(history, index, &record);
            if (read) {
                record.timestamp = RelativeTimestamp(record.timestamp);
                m_vDPMHistory.push_back(record);
            }
        }
        if (!read) {
            Error() << "CTamselSMCControl::get_dpmcac_history_table() - record " << std::dec
                    << index << " lies past the end of SMC RAM" << std::endl;
            return false;
        }
    }
    return true;
}

bool CTamselSMCControl::GetCACHistoryNumEntries(std::uint32_t* count)
{
    *count = static_cast<std::uint32_t>(m_vCACHistory.size());
    return true;
}

bool CTamselSMCControl::GetDPMHistoryNumEntries(std::uint32_t* count)
{
    *count = static_cast<std::uint32_t>(m_vDPMHistory.size());
    return true;
}

bool CTamselSMCControl::get_cac_monitor_log(const char* file, std::uint32_t format)
{
    const char* const who = "CTamselSMCControl::get_cac_monitor_log()";
    pravik::platform::OutputFile log;
    if (!control_files::OpenOutput(who, file, &log)) {
        Error() << who << " - Failed to open file" << std::endl;
        return false;
    }
    if (m_vCACHistory.size() != m_vCACMiscData.size()) {
        Error() << who << " - m_vCACHistory.size() != m_vCACMiscData.size()" << std::endl;
        return false;
    }
    log.Write(
        "power, cac, timestamp, cs_out, valid, padding, current_index, cac_max_index, "
        "cycle_count\n");
    const bool decimal = (format & kDecimalLog) != 0;
    for (std::size_t i = 0; i < m_vCACHistory.size(); ++i) {
        const CacRecord& r = m_vCACHistory[i];
        const CacRingPlace& p = m_vCACMiscData[i];
        log.Write(CsvLine(decimal, {{r.power, 8},
                                    {r.cac, 8},
                                    {r.timestamp, 8},
                                    {r.cs_out, 4},
                                    {r.valid, 2},
                                    {r.padding, 2},
                                    {p.index, 4},
                                    {p.cac_max_index, 4},
                                    {p.cycle_count, 4}}));
    }
    return log.Close();
}

bool CTamselSMCControl::get_dpm_monitor_log(const char* file)
{
    return smc_history::WriteDpmLog("CTamselSMCControl::get_dpm_monitor_log()", file,
                                    m_vDPMHistory);
}

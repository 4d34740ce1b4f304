// The counters, the ULV time, the status blocks and the DPM monitor's history ring of the
// Gorvale SMC control.
#include <algorithm>
#include <ostream>

#include "pravik/base/byte_swap.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/families/gorvale/gv_smc_control.h"

namespace {

// Indexes of firmware header words that hold structure addresses, for HeaderWord and
// StructureWord; each must stay below kHeaderWords.
constexpr std::size_t kFanTableWord = 5;
constexpr std::size_t kHistoryWord = 10;
constexpr std::size_t kDpmCountersWord = 11;
constexpr std::size_t kCacStatusWord = 15;
constexpr std::size_t kThermalStatusAWord = 16;
constexpr std::size_t kThermalStatusBWord = 17;
constexpr std::size_t kPpmStatusWord = 19;

// Byte offsets into the soft registers, not word indexes.
constexpr std::uint32_t kSoftCounter80 = 0x80;
constexpr std::uint32_t kUlvCount = 0x84;
constexpr std::uint32_t kSoftCounterA0 = 0xA0;
constexpr std::uint32_t kSoftCounterA4 = 0xA4;

constexpr std::uint32_t kPpmStatusOffset = 0x10;
constexpr std::uint32_t kVddcPowerOffset = 0x14;
constexpr double kMilliwattsPerWatt = 1000.0;
// The two parts lie in different blocks: the first in thermal status block A, the second in B,
// along with the valid word.
constexpr std::uint32_t kSensorFirstPart = 0x2C;
constexpr std::uint32_t kSensorSecondPart = 0x20;
constexpr std::uint32_t kSensorValid = 0x24;
constexpr double kSensorScale = 0.001;

constexpr std::size_t kFanTableWords = 9;
constexpr std::uint32_t kFanTableInUse = 1;

constexpr std::size_t kRingHeadWords = 54;
constexpr std::uint32_t kRecordsOffset = 80;
constexpr smc_history::DpmRecordShape kRecord = smc_history::kPlainDpmRecord;
constexpr std::size_t kRecordWords = kRecord.bytes / 4;
constexpr const char* kRingTable = "wm_gv_dpmcachisttable";
constexpr int kDumpVerbosity = 3;

// Returns false so that a caller can log and leave in one statement.
bool Failed(const char* text)
{
    Error() << "CGVSMCControl::enable_dpm_monitor() - " << text << std::endl;
    return false;
}

}  // namespace

// Reads the whole 64-word block to return one word. The offset is in bytes and must be a multiple
// of 4 below 256: 0xA0 is word 40.
std::uint32_t CGVSMCControl::SoftRegister(std::uint32_t offset)
{
    std::array<std::uint32_t, kSoftRegisterWords> block{};
    ReadSoftRegisters(block.data());
    return block[offset / 4];
}

bool CGVSMCControl::SoftCounter(std::uint32_t offset, std::uint32_t* value, bool clear)
{
    *value = SoftRegister(offset);
    // Clearing comes after the value is stored, since the read would otherwise return the zero.
    // The write needs the block's address, which is looked up in the header again.
    if (clear) {
        WriteSMCRAM(HeaderWord(kSoftRegistersHeaderWord) + offset, 0);
    }
    return true;
}

bool CGVSMCControl::GetSMCCounterHigh(std::uint32_t* value, bool clear)
{
    return SoftCounter(kSoftCounterA0, value, clear);
}

bool CGVSMCControl::GetSMCCounter(std::uint32_t* value, bool clear)
{
    return SoftCounter(kSoftCounterA4, value, clear);
}

bool CGVSMCControl::GetSMCStatusWord(std::uint32_t* value)
{
    return SoftCounter(kSoftCounter80, value, false);
}

// Despite the name, this reads the DPM counter table that header word 11 points to, not the header
// itself. The index is checked first because it selects from a 16-word array; on false the value
// is not written.
bool CGVSMCControl::GetFirmwareHeaderWord(std::uint32_t index, std::uint32_t* value)
{
    if (index >= kDpmCounters) {
        return false;
    }
    *value = ReadBlock<kDpmCounters>(HeaderWord(kDpmCountersWord))[index];
    return true;
}

bool CGVSMCControl::get_time_in_ulv(std::uint32_t* milliseconds)
{
    *milliseconds = UlvMilliseconds("CGVSMCControl::get_time_in_ulv", SoftRegister(kUlvCount));
    return true;
}

bool CGVSMCControl::ResetTimeInULV()
{
    const std::uint32_t softRegisters = HeaderWord(kSoftRegistersHeaderWord);
    // Clears the word that GetSMCStatusWord reports as well as the ULV count, so a reset affects
    // both readings.
    WriteSMCRAM(softRegisters + kSoftCounter80, 0);
    WriteSMCRAM(softRegisters + kUlvCount, 0);
    ResetUlvCount();
    return true;
}

bool CGVSMCControl::DumpFanTable()
{
    const std::uint32_t fanTable = HeaderWord(kFanTableWord);
    Debug() << "SMC_FIRMWARE_HEADER.FANTABLE = " << std::dec << fanTable << std::endl;
    const auto table = ReadBlock<kFanTableWords>(fanTable);
    // The first byte in SMC order is the top byte of the word as read, and the swap brings it to
    // the bottom: 0x01020304 becomes 0x04030201, whose low byte 1 means in use.
    return (ByteSwap32(table[0]) & 0xFF) == kFanTableInUse;
}

bool CGVSMCControl::GetPPMStatus(std::uint32_t* status)
{
    *status = StructureWord(kPpmStatusWord, kPpmStatusOffset);
    Debug() << "CGVSMCControl::GetPPMStatus() - WM_Gorvale_PAPMStatus" << std::hex << *status
            << std::endl;
    return true;
}

bool CGVSMCControl::GetCACVDDCPowerConsumption(float* watts)
{
    // While CAC is off the block is not read and the output keeps its old value.
    if (!IsCACSMCEnabled()) {
        return false;
    }
    *watts =
        static_cast<float>(StructureWord(kCacStatusWord, kVddcPowerOffset) / kMilliwattsPerWatt);
    return true;
}

bool CGVSMCControl::IsCACStatusBitSet()
{
    // The CAC test comes first, so the thermal block is read only while CAC is on.
    return IsCACSMCEnabled() && (StructureWord(kThermalStatusBWord, kSensorValid) & 1u) != 0;
}

bool CGVSMCControl::GetCACPowerValue(double* reading)
{
    if (!IsCACSMCEnabled()) {
        return false;
    }
    // The words are widened to double before the addition, so the sum cannot wrap at 32 bits:
    // 40000 and 25500 give 65.5. The valid bit is not looked at here; a caller gets it from
    // IsCACStatusBitSet.
    const double first = StructureWord(kThermalStatusAWord, kSensorFirstPart);
    const double second = StructureWord(kThermalStatusBWord, kSensorSecondPart);
    *reading = (first + second) * kSensorScale;
    return true;
}

bool CGVSMCControl::enable_dpm_monitor(std::uint32_t enable)
{
    // Switching off keeps the gathered records, so the log can still be written afterwards. The
    // flag changes only once the message has succeeded.
    if (enable == 0) {
        if (!send_cmd(kMessageDpmMonitorOff)) {
            return Failed("Failed to disable DPM Monitor");
        }
        m_dpmMonitorOn = false;
        return true;
    }
    if (!send_cmd(kMessageDpmMonitorOn)) {
        return Failed("Failed to enable DPM Monitor");
    }
    m_dpmMonitorOn = true;
    // Every successful enable starts a new recording, even if the monitor was already on: the old
    // records go, and the cycle count and time base return to 0.
    m_dpmHistory.clear();
    m_lastCycleCount = 0;
    m_firstTimestamp = 0;
    return true;
}

bool CGVSMCControl::GetCACHistoryNumEntries(std::uint32_t* count)
{
    *count = 0;
    return true;
}

bool CGVSMCControl::GetDPMHistoryNumEntries(std::uint32_t* count)
{
    *count = static_cast<std::uint32_t>(m_dpmHistory.size());
    return true;
}

smc_history::RingHeader CGVSMCControl::ReadRingHeader(std::uint32_t history)
{
    // Three separate reads give the vote three copies to compare; decoding one read three times
    // would leave it nothing to decide.
    const auto a = smc_history::DecodeRingHeader(ReadBlock<kRingHeadWords>(history));
    const auto b = smc_history::DecodeRingHeader(ReadBlock<kRingHeadWords>(history));
    const auto c = smc_history::DecodeRingHeader(ReadBlock<kRingHeadWords>(history));
    return smc_history::VoteOfCopies(kRingTable, a, b, c);
}

// More new records than the ring holds: only the ring's capacity is read. Slots wrap at the
// ring length cac_max_index.
bool CGVSMCControl::get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t /*flags*/)
{
    // With the monitor off, neither the overflow flag nor the history is touched.
    if (!m_dpmMonitorOn) {
        return false;
    }
    const std::uint32_t history = HeaderWord(kHistoryWord);
    const smc_history::RingHeader h = ReadRingHeader(history);
    if (CToolLog::Instance()->Settings().verbosity == kDumpVerbosity) {
        smc_history::LogRingHeader("CGVSMCControl::get_dpmcac_history_table()", kRingTable, h,
                                   false);
    }
    std::uint32_t n = smc_history::NewRecords(h.cycleCount, m_lastCycleCount);
    // Moves on even after an overflow, so records that were skipped are not counted as new in the
    // next call.
    m_lastCycleCount = h.cycleCount;
    *overflow = 0;
    if (n > h.dpmMaxIndex) {
        *overflow = 1;
        Error() << std::dec << "SMC buffer overflow!! cycle_count = " << h.cycleCount
                << ", numRecords = " << n << ", dpm_max_index = " << h.dpmMaxIndex
                << ", cac_max_index = " << h.cacMaxIndex << std::endl;
        // With 70 new records and a dpm_max_index of 64, the flag is set and only the newest 64
        // are read; the 6 oldest are lost.
        n = h.dpmMaxIndex;
    }
    // j counts back from the current index, so going down from n appends the oldest record first.
    // Stopping at 1 keeps the unsigned j from wrapping, and n of 0 reads nothing.
    for (std::uint32_t j = n; j >= 1; --j) {
        ReadDpmRecord(history, smc_history::SlotBefore(h.currentIndex, j, h.cacMaxIndex), j);
    }
    return true;
}

void CGVSMCControl::ReadDpmRecord(std::uint32_t history, std::uint32_t slot, std::uint32_t j)
{
    const std::uint32_t address = history + kRecordsOffset + slot * kRecord.bytes;
    smc_history::DpmRecord record =
        smc_history::DecodeDpmRecord(ReadBlock<kRecordWords>(address), kRecord);
    Debug() << std::hex << "j = " << j << std::endl;
    Debug() << std::hex << "index = " << slot << std::endl;
    Debug() << std::hex << "offset = " << address << std::endl;
    // Logged before the time base is subtracted, so the Debug lines show the SMC's own timestamp.
    smc_history::LogDpmRecord(record, kRecord);
    // The first record after an enable sets the time base, with 0 meaning that none is set yet.
    // Timestamps 5000 and 5030 are stored as 0 and 30.
    if (m_firstTimestamp == 0) {
        m_firstTimestamp = record.timestamp;
    }
    record.timestamp -= m_firstTimestamp;
    m_dpmHistory.push_back(record);
}

// Writes what earlier get_dpmcac_history_table calls gathered and fetches no new records, so that
// call has to come first. The record shape is the one used for decoding.
bool CGVSMCControl::get_dpm_monitor_log(const char* file)
{
    return smc_history::WriteDpmLog("CGVSMCControl::get_dpm_monitor_log()", file, m_dpmHistory,
                                    kRecord);
}

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pravik/families/shared/smc/smc_history_ring.h"
#include "pravik/families/shared/smc/smc_mailbox_control.h"

// The SMC of Gorvale-family GPUs: its RAM through the pair 0x82/0x83 (moving on by a word per
// access while bit 8 of 0x8A is set), messages in 0x8B answered in 0x8C, a 20-word firmware
// header at SMC address 0x10000 and halted bits at 0x80000000/4. Besides messages and RAM it
// switches CAC and Loadtrim, reads and sets the TDP limits, programs the switching delay and
// range, reads the DPM level table of the state table, and reads the counters, the ULV time and
// the DPM monitor's history ring the firmware keeps.
class CGVSMCControl : public CSMCMailboxControl {
public:
    static constexpr std::uint32_t kHeaderWords = 20;
    static constexpr std::uint32_t kHeaderBytes = kHeaderWords * 4;
    static constexpr std::uint32_t kSoftRegisterWords = 64;
    // The header word with the soft registers' address.
    static constexpr std::size_t kSoftRegistersHeaderWord = 3;
    static constexpr std::uint32_t kStateTableWords = 753;
    static constexpr std::uint32_t kDpmCounters = 16;
    // The highest DPM level whose fields lie inside the state table.
    static constexpr std::uint32_t kLastDpmLevel = 15;

    explicit CGVSMCControl(CGraphicsDevice* device);

    // ---- Mailbox, header, switches, limits and levels (gv_smc_control.cpp) ----
    // Running while the halted bit 0 of neither SMC word 0x80000000 nor 0x80000004 is set.
    bool IsSMCRunning() override;
    bool IsSMCAvailable() override { return !IsSMCRunning(); }
    // Bit 0 of register 0x190.
    bool IsCACSMCEnabled() override;
    // Bit 0 of the word at the header's dpm2Status.
    bool IsSMCFeatureEnabled() override;
    bool IsCACMonitorAvailable() override { return IsCACSMCEnabled(); }
    // The 20 header words as read; false for a buffer under kHeaderBytes.
    bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) override;
    // Major and minor version.
    bool GetUcodeVersion(std::uint32_t* major, std::uint32_t* minor) override;
    // Off with the state saved; a restore sends the message that brings the saved state back.
    bool SaveAndDisableCAC() override;
    bool RestoreCAC() override;
    bool SaveAndDisableLoadtrim() override;
    bool RestoreLoadtrim() override;
    // The delay in reference-clock ticks to register 0x221; unit 3 s, 4 ms, 5 us.
    bool ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit) override;
    bool ProgramSwitchingRange(std::uint32_t first, std::uint32_t second) override;
    bool GetTdpLimit(std::uint32_t* limit) override;
    bool SetTdpLimit(std::uint32_t limit) override;
    bool GetNearTdpLimit(std::uint32_t* limit) override;
    // 80 % of the limit with message 0x91, then the limit with 0x90.
    bool SetNearTdpLimit(std::uint32_t limit) override;
    bool IsDpmInfoAvailable() override { return IsSMCRunning(); }
    bool GetDpmLevelCount(std::uint32_t* count) override;
    // The four fields of a level below the count (and at most kLastDpmLevel).
    bool GetDpmLevelValue0(std::uint32_t level, std::uint32_t* value) override;
    bool GetDpmLevelValue1(std::uint32_t level, std::uint32_t* value) override;
    bool GetDpmLevelValue2(std::uint32_t level, std::uint32_t* value) override;
    bool GetDpmLevelValue3(std::uint32_t level, std::uint32_t* value) override;
    bool IsPPMStatusAvailable() override { return true; }
    // The state table, each word byte-reversed: its bytes in SMC order.
    std::array<std::uint32_t, kStateTableWords> ReadStateTable();

    // ---- Counters, ULV and the DPM monitor (gv_smc_control_monitors.cpp) ----
    // Word index (below kDpmCounters) of the DPM counter table.
    bool GetFirmwareHeaderWord(std::uint32_t index, std::uint32_t* value) override;
    // Soft registers 0xA0 and 0xA4, cleared after the read when clear is set; 0x80.
    bool GetSMCCounterHigh(std::uint32_t* value, bool clear) override;
    bool GetSMCCounter(std::uint32_t* value, bool clear) override;
    bool GetSMCStatusWord(std::uint32_t* value) override;
    bool get_time_in_ulv(std::uint32_t* milliseconds) override;
    bool ResetTimeInULV() override;
    // Whether the fan table's first byte is 1.
    bool DumpFanTable() override;
    bool GetPPMStatus(std::uint32_t* status) override;
    // The CAC status block's VDDC power in watts (its milliwatts / 1000); false while CAC is off.
    bool GetCACVDDCPowerConsumption(float* watts) override;
    // The on-die sensor of the two thermal status blocks; false while CAC is off.
    bool IsCACStatusBitSet() override;
    bool GetCACPowerValue(double* reading) override;
    bool enable_cac_monitor(std::uint32_t, std::uint32_t) override { return false; }
    bool get_cac_monitor_log(const char*, std::uint32_t) override { return false; }
    bool enable_dpm_monitor(std::uint32_t enable) override;
    // Appends the records the SMC wrote since the last call, oldest first.
    bool get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t flags) override;
    bool GetCACHistoryNumEntries(std::uint32_t* count) override;
    bool GetDPMHistoryNumEntries(std::uint32_t* count) override;
    bool get_dpm_monitor_log(const char* file) override;

    // The clock control's DPM monitor: the DPM counters, soft registers 0xA0, 0xA4 and 0x80; a
    // restart clears the ULV counters.
    bool GetDPMStatusField(std::uint32_t index, std::uint32_t* value) override
    {
        return GetFirmwareHeaderWord(index, value);
    }

private:
    // Header words: structure addresses.
    std::uint32_t HeaderWord(std::size_t word);
    std::uint32_t SoftRegister(std::uint32_t offset);
    bool SoftCounter(std::uint32_t offset, std::uint32_t* value, bool clear);
    // The word at the offset of the header structure, one access.
    std::uint32_t StructureWord(std::size_t word, std::uint32_t offset);
    // A big-endian field of the state table (bytes wide) at the byte offset.
    std::uint32_t StateTableField(std::uint32_t offset, std::uint32_t bytes);
    bool DpmLevelField(std::uint32_t level, std::uint32_t offset, std::uint32_t bytes,
                       std::uint32_t* value);
    // Sends the message that brings a switch back to its saved state.
    bool Restore(bool saved, bool now, std::uint32_t on, std::uint32_t off);
    smc_history::RingHeader ReadRingHeader(std::uint32_t history);
    void ReadDpmRecord(std::uint32_t history, std::uint32_t slot, std::uint32_t j);

    bool m_savedCac = false;
    bool m_savedLoadtrim = false;
    bool m_dpmMonitorOn = false;
    std::uint32_t m_lastCycleCount = 0;
    std::uint32_t m_firstTimestamp = 0;
    std::vector<smc_history::DpmRecord> m_dpmHistory;
};

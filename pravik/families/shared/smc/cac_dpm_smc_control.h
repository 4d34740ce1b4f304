#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pravik/families/shared/smc/smc_history_ring.h"
#include "pravik/families/shared/smc/smc_mailbox_control.h"

// The SMC of Tamsel-family GPUs: a 13-word firmware header, 41 soft registers, the CAC status
// bit in register 554. The one path to the SMC of the family's other controls.
class CTamselSMCControl : public CSMCMailboxControl {
public:
    static constexpr std::uint32_t kHeaderWords = 13;
    static constexpr std::uint32_t kSoftRegisterWords = 41;

    explicit CTamselSMCControl(CGraphicsDevice* device);

    bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) override;

    // What this family's SMC does not offer: false, writing at most a 0.
    bool IsSMCFeatureEnabled() override { return false; }
    bool IsSMCAvailable() override { return false; }
    bool GetFirmwareHeaderWord(std::uint32_t, std::uint32_t*) override { return false; }
    bool GetSMCCounterHigh(std::uint32_t*, bool) override { return false; }
    bool GetSMCCounter(std::uint32_t*, bool) override { return false; }
    bool GetSMCStatusWord(std::uint32_t*) override { return false; }
    bool get_time_in_ulv(std::uint32_t* time) override { return Zero(time); }
    bool ResetTimeInULV() override { return false; }
    bool SaveAndDisableCAC() override { return false; }
    bool RestoreCAC() override { return false; }
    bool SaveAndDisableLoadtrim() override { return false; }
    bool RestoreLoadtrim() override { return false; }
    bool GetCACVDDCPowerConsumption(float* watts) override
    {
        *watts = 0;
        return false;
    }
    // The DPM monitor's parameters and value, which this SMC does not give: 0 and false.
    bool AccessDPMMonitorParam1(std::uint32_t* value, bool /*write*/) override
    {
        return Zero(value);
    }
    bool AccessDPMMonitorParam2(std::uint32_t* value, bool /*write*/) override
    {
        return Zero(value);
    }
    bool GetDPMMonitorValue(std::uint32_t* value) override { return Zero(value); }
    bool RestartDPMMonitor() override { return false; }

    // Word 6 + index of the soft registers (the DPM status fields), index 0 to 2.
    bool GetDPMStatusField(std::uint32_t index, std::uint32_t* value) override;

    // ---- The CAC and DPM monitors and their history (tamsel_smc_monitors.cpp) ----
    // A record of the CAC history, its place in the SMC's ring, and one of the DPM history;
    // timestamps are counted from the first record since the history was switched on.
    struct CacRecord {
        std::uint32_t power = 0;
        std::uint32_t cac = 0;
        std::uint32_t timestamp = 0;
        std::uint16_t cs_out = 0;
        std::uint8_t valid = 0;
        std::uint8_t padding = 0;
    };
    struct CacRingPlace {
        std::uint16_t index = 0;
        std::uint16_t cac_max_index = 0;
        std::uint16_t cycle_count = 0;
    };
    using DpmRecord = smc_history::DpmRecord;
    static constexpr std::uint32_t kProgramCacWeights = 0x40;
    static constexpr std::uint32_t kProgramCacTable = 0x80;
    static constexpr std::uint32_t kProgramDpm2Table = 0x200;
    static constexpr std::uint32_t kMessage59 = 0x4;
    static constexpr std::uint32_t kCacMonitor = 0x10;
    static constexpr std::uint32_t kCacHistory = 0x20;
    static constexpr std::uint32_t kCacHistoryAndWait = 0x10000;
    static constexpr std::uint32_t kValidRecordsOnly = 0x2;
    static constexpr std::uint32_t kDecimalLog = 0x800;

    bool enable_cac_monitor(std::uint32_t enable, std::uint32_t options) override;
    bool enable_dpm_monitor(std::uint32_t enable) override;
    // Appends the records the SMC wrote since the last call, oldest first.
    bool get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t options) override;
    bool GetCACHistoryNumEntries(std::uint32_t* count) override;
    bool GetDPMHistoryNumEntries(std::uint32_t* count) override;
    bool get_cac_monitor_log(const char* file, std::uint32_t format) override;
    bool get_dpm_monitor_log(const char* file) override;
    const std::vector<CacRecord>& CacHistory() const { return m_vCACHistory; }
    const std::vector<DpmRecord>& DpmHistory() const { return m_vDPMHistory; }

    // ---- The CAC and DPM2 tables (tamsel_smc_tables.cpp) ----
    // The files lie in the working directory; a link at their name is refused. A loader writes
    // nothing unless its whole file reads cleanly and fits its table.
    // "cactable.txt" (57 or 58 values) into the CAC table.
    bool program_cac_table();
    // "dpm2table.txt" (73 values) into the DPM2 table, but for its words 0 and 4 to 8.
    bool program_dpm2_table();
    // Each line of "cac_config.txt" as a register expression, once every line names a
    // register of the register database.
    bool program_cac_weights();
    void DumpCACTable();
    void DumpDPM2Table();

private:
    static bool Zero(std::uint32_t* value)
    {
        *value = 0;
        return false;
    }
    // Single-word writes of the values from the address on, but for the words whose bits are
    // set in leftAlone (words 0 to 31); false with an Error line of who when they do not fit in
    // SMC RAM.
    bool WriteTable(const char* who, std::uint32_t address,
                    const std::vector<std::uint32_t>& values, std::uint32_t leftAlone = 0);
    bool EnableCacMonitor(std::uint32_t options);
    bool DisableCacMonitor(std::uint32_t options);
    void StartHistory();
    // The record of the ring at the index; false when the ring does not fit in SMC RAM.
    bool ReadCacRecord(std::uint32_t history, std::uint32_t index, CacRecord* record);
    bool ReadDpmRecord(std::uint32_t history, std::uint32_t index, DpmRecord* record);
    std::uint32_t RelativeTimestamp(std::uint32_t timestamp);

    std::uint32_t m_lastCycleCount = 0;
    std::uint32_t m_firstTimestamp = 0;
    bool m_cacHistoryOn = false;
    bool m_dpmHistoryOn = false;
    std::vector<CacRingPlace> m_vCACMiscData;
    std::vector<CacRecord> m_vCACHistory;
    std::vector<DpmRecord> m_vDPMHistory;

    // Whether every line names a register; false with a Warning line for the first that does not.
    bool CacWeightsResolve(const std::vector<std::string>& lines);
};

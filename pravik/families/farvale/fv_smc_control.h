#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/farvale/fv_smc_control_cac_text.h"
#include "pravik/families/shared/smc/smc_history_ring.h"
#include "pravik/families/shared/smc/smc_mailbox_control.h"

// The SMC of Farvale-family GPUs: the Tamsel mailbox with a 14-word firmware header and 39 soft
// registers, CAC status in bit 21 of register 0x223 (Morvane only). Besides messages and SMC
// RAM it reads the DPM, soft and ULV counters, converts the TDP limits, records the DPM and
// CAC monitors' history ring, programs CAC from text files and dumps SMC RAM.
class CFVSMCControl : public CSMCMailboxControl {
public:
    static constexpr std::uint32_t kHeaderWords = 14;
    static constexpr std::uint32_t kSoftRegisterWords = 39;
    static constexpr std::uint32_t kCacTableWords = 288;

    explicit CFVSMCControl(CGraphicsDevice* device);

    // ---- Mailbox, RAM and counters (fv_smc_control.cpp) ----
    bool IsCACSMCEnabled() override;
    bool IsSMCFeatureEnabled() override { return false; }
    bool IsSMCAvailable() override { return false; }
    bool GetFirmwareHeaderWord(std::uint32_t, std::uint32_t*) override { return false; }
    // The halves of soft register 0x94; clear: the register is written 0 after the read.
    bool GetSMCCounterHigh(std::uint32_t* value, bool clear) override;
    bool GetSMCCounter(std::uint32_t* value, bool clear) override;
    // The ULV counter (soft register 0x84); 0 on Morvane.
    bool GetSMCStatusWord(std::uint32_t* value) override;
    // Milliseconds in ULV, counting the roll-overs of the 32-bit tick counter; 0 on Morvane.
    bool get_time_in_ulv(std::uint32_t* milliseconds) override;
    // Clears the ULV counters and the roll-over count; false on Morvane.
    bool ResetTimeInULV() override;
    bool SaveAndDisableCAC() override { return true; }
    bool RestoreCAC() override { return true; }
    bool SaveAndDisableLoadtrim() override { return true; }
    bool RestoreLoadtrim() override { return true; }
    bool IsCACMonitorAvailable() override { return IsCACSMCEnabled(); }
    // The CAC table's average TDP power in watts, unrounded.
    bool GetCACVDDCPowerConsumption(float* watts) override;
    bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) override;
    // unit 3 seconds, 4 milliseconds, 5 microseconds.
    bool ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit) override;
    bool GetTdpLimit(std::uint32_t* limit) override;
    bool SetTdpLimit(std::uint32_t limit) override;
    bool GetNearTdpLimit(std::uint32_t* limit) override;
    bool SetNearTdpLimit(std::uint32_t limit) override;
    // DPM counter 0 to 15, the big-endian 16-bit counters of the header's dpmCounters.
    bool GetDPMCounter(std::uint32_t index, std::uint32_t* value);
    // The clock control's DPM monitor: the DPM counters, the halves of the soft counter, the
    // ULV counter; a restart clears the ULV counters.
    bool GetDPMStatusField(std::uint32_t index, std::uint32_t* value) override
    {
        return GetDPMCounter(index, value);
    }
    void prepare_start() { SetSMCControlBit0(); }
    void start() { StartSMC(); }
    // Sets or clears the GPIO debug bit 16 of soft register 0x6C.
    bool enable_gpio_debug(bool on);

    // ---- Monitors and history (fv_smc_control_monitors.cpp) ----
    // Flags of enable_cac_monitor, get_dpmcac_history_table and get_cac_monitor_log.
    static constexpr std::uint32_t kIgnoreInvalidEntries = 0x2;
    static constexpr std::uint32_t kTdpClampOn = 0x4;
    static constexpr std::uint32_t kTdpClampOff = 0x8;
    static constexpr std::uint32_t kCacMonitor = 0x10;
    static constexpr std::uint32_t kCacHistory = 0x20;
    static constexpr std::uint32_t kProgramCacWeights = 0x40;
    static constexpr std::uint32_t kProgramCacTable = 0x80;
    static constexpr std::uint32_t kOverrideOn = 0x100;
    static constexpr std::uint32_t kDpm2Table = 0x200;
    static constexpr std::uint32_t kGpioDebug = 0x400;
    static constexpr std::uint32_t kDecimalLog = 0x800;
    static constexpr std::uint32_t kCollectionMode1 = 0x1000;
    static constexpr std::uint32_t kCollectionMode0 = 0x2000;
    static constexpr std::uint32_t kCollectionMode2 = 0x4000;
    static constexpr std::uint32_t kCollectionMode3 = 0x8000;
    static constexpr std::uint32_t kCacHistoryAndWait = 0x10000;
    static constexpr std::uint32_t kOverrideClear = 0x20000;

    // A record of the CAC history and its place in the ring, and one of the DPM history, with
    // their fields in SMC order.
    struct CacHistoryRecord {
        std::array<std::uint32_t, 8> data{};
        std::uint32_t timestamp = 0;
        std::uint16_t sample0 = 0;
        std::uint16_t sample1 = 0;
        std::uint8_t status = 0;
        std::uint8_t currPskip = 0;
        std::uint8_t gpio = 0;
    };
    struct CacMiscRecord {
        std::uint16_t index = 0;
        std::uint16_t cacMaxIndex = 0;
        std::uint16_t cycleCount = 0;
    };
    using DpmMonitorRecord = smc_history::DpmRecord;

    bool enable_cac_monitor(std::uint32_t enable, std::uint32_t flags) override;
    bool enable_dpm_monitor(std::uint32_t enable) override;
    // Appends the records the SMC wrote since the last call, oldest first.
    bool get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t flags) override;
    bool GetCACHistoryNumEntries(std::uint32_t* count) override;
    bool GetDPMHistoryNumEntries(std::uint32_t* count) override;
    bool get_cac_monitor_log(const char* file, std::uint32_t flags) override;
    bool get_dpm_monitor_log(const char* file) override;

    // ---- CAC from text files (fv_smc_control_cac_files.cpp) ----
    // The master file "CAC_Master_cf.txt" of the working directory: file names and options.
    void ReadMasterConfigFile();
    // The firmware table file word by word into the CAC table, the SMC halted meanwhile.
    bool program_cac_table();
    // The input files' named values through their mapping files as register writes.
    bool program_cac_weights();
    bool program_cac_override();
    // Every register the override mapping file names written 0.
    bool clear_cac_override();

    // ---- Dumps (fv_smc_control_dumps.cpp) ----
    // The CAC table to "cactable_dump_raw.log" and, as named fields, "cactable_dump.log".
    void DumpCACTable();

protected:
    // The SMC of this family never reports itself halted.
    bool HaltConfirmed() override { return false; }

private:
    struct TdpConversion {
        std::uint32_t divisor;
        std::uint32_t nanosecondsPerTick;
    };
    // The divisor of register 0x223 bits 13:0; false with an Error line when it is 0.
    bool PowerDivisor(const char* who, std::uint32_t* divisor);
    // The nanoseconds per reference-clock tick from the EDC control; false with an Error line
    // when there is none or it is 0.
    bool NanosecondsPerTick(const char* who, std::uint32_t* nanoseconds);
    bool Conversion(const char* who, TdpConversion* conversion);
    bool GetLimit(const char* who, std::uint32_t offset, std::uint32_t* limit);
    bool SetLimit(const char* who, std::uint32_t offset, std::uint32_t limit);
    std::uint32_t SoftRegister(std::uint32_t offset);
    bool SoftCounterHalf(unsigned shift, std::uint32_t* value, bool clear);
    // count words of SMC RAM from the address on, as the data register returns them.
    std::vector<std::uint32_t> ReadTable(std::uint32_t address, std::size_t count);

    bool EnableCacMonitor(std::uint32_t flags);
    bool DisableCacMonitor(std::uint32_t flags);
    void ApplyCacOptions(std::uint32_t flags);
    bool ProgramCacFiles(std::uint32_t flags);
    bool StartCacHistory(std::uint32_t flags);
    void ResetHistory();
    // The three copies' vote of the ring header at the address.
    smc_history::RingHeader ReadRingHeader(std::uint32_t history);
    void ReadCacRecord(std::uint32_t history, std::uint32_t slot, std::uint32_t j,
                       const CacMiscRecord& place);
    void ReadDpmRecord(std::uint32_t history, std::uint32_t slot, std::uint32_t j);
    // The log text of the collected CAC records, ticks of the length given.
    std::string CacLogText(bool decimal, std::uint32_t nanosecondsPerTick);

    // One input/mapping file pair as register writes once every line maps; the input's kind
    // ("weights", "override") in the read failure's text.
    bool ProgramMappedValues(const char* operation, const char* kind, const std::string& inputFile,
                             const std::string& mappingFile);
    // The whole file as lines of at most fv_cac::kLongestLine characters; false with an Error
    // line after who.
    bool ReadLines(const std::string& who, const std::string& file, const std::string& readFailure,
                   std::vector<std::string>* lines);

    std::uint32_t m_lastCycleCount = 0;
    std::uint32_t m_firstTimestamp = 0;
    bool m_cacMonitorOn = false;
    bool m_dpmMonitorOn = false;
    std::vector<CacHistoryRecord> m_cacHistory;
    std::vector<DpmMonitorRecord> m_dpmHistory;
    std::vector<CacMiscRecord> m_cacMiscData;
    // File names and options, from the master file or the flags of enable_cac_monitor.
    fv_cac::CacSettings m_cac;
};

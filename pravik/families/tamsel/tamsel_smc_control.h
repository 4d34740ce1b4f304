#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/smc_control.h"

// The SMC of Tamsel-family GPUs, the power-management microcontroller, through four registers:
// the SMC RAM address (128: byte address in bits 15:0, bit 16 a single access; without it
// successive data reads return successive words), the SMC RAM data (129), the SMC control
// (130: running while bits 0 and 11 are set) and the message register (131: message in bits
// 7:0, the SMC's response in bits 15:8, 1 or 2 for success). The firmware header lies at SMC
// address 0x100; structures it points to hold their words byte-reversed against the data
// register. The one path to the SMC of the family's other controls.
class CTamselSMCControl : public CSMCControl {
public:
    static constexpr std::uint32_t kHeaderWords = 13;
    static constexpr std::uint32_t kSoftRegisterWords = 41;
    using FirmwareHeader = std::array<std::uint32_t, kHeaderWords>;

    using CSMCControl::CSMCControl;

    bool ReadSMCRAM(std::uint32_t address, std::uint32_t* value) override;
    bool WriteSMCRAM(std::uint32_t address, std::uint32_t value) override;
    // Messages 16 to 255, to a running SMC; waits up to 3000 polls 100 us apart.
    bool send_cmd(std::uint32_t message) override;
    bool IsCACSMCEnabled() override;
    bool IsSMCRunning() override;
    bool DumpFanTable() override;
    bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) override;
    bool GetUcodeVersion(std::uint32_t* low, std::uint32_t* high) override;

    // What this family's SMC does not offer, and the CAC and DPM monitors and history logs,
    // which this control does not drive yet: false, writing at most a 0.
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
    bool get_cac_monitor_log(const char*, std::uint32_t) override { return false; }
    bool get_dpm_monitor_log(const char*) override { return false; }
    bool get_dpmcac_history_table(std::uint32_t*, std::uint32_t) override { return false; }
    bool enable_cac_monitor(std::uint32_t, std::uint32_t) override { return false; }
    bool enable_dpm_monitor(std::uint32_t) override { return false; }
    bool GetCACHistoryNumEntries(std::uint32_t*) override { return false; }
    bool GetDPMHistoryNumEntries(std::uint32_t*) override { return false; }
    bool GetCACVDDCPowerConsumption(std::uint32_t* value) override { return Zero(value); }

    // Word 6 + index of the soft registers (the DPM status fields), index 0 to 2.
    bool GetDPMStatusField(std::uint32_t index, std::uint32_t* value);
    // Halts a running SMC and clears its run bits.
    void stop();
    void StartSMC();
    void SetSMCControlBit0();
    // The first kSoftRegisterWords words of the soft-register block, as read.
    void ReadSoftRegisters(std::uint32_t* buffer);

private:
    static bool Zero(std::uint32_t* value)
    {
        *value = 0;
        return false;
    }
    // Successive words of SMC RAM from the address on.
    template <std::size_t count>
    std::array<std::uint32_t, count> ReadBlock(std::uint32_t address);
    FirmwareHeader ReadHeader();
};

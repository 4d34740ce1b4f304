#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/device_control.h"

// The system management controller of a device: its mailbox (messages are u32 codes), its RAM
// (u32 byte addresses), monitors and history logs, CAC and loadtrim, DPM levels and TDP
// limits. The base refuses what a family does not supply (false, output untouched); the order
// of the operations is fixed.
class CSMCControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool ReadSMCRAM(std::uint32_t address, std::uint32_t* value) = 0;
    virtual bool WriteSMCRAM(std::uint32_t address, std::uint32_t value) = 0;
    virtual bool send_cmd(std::uint32_t /*message*/, std::uint32_t /*argument*/,
                          std::uint32_t* /*response*/)
    {
        return false;
    }
    virtual bool send_cmd(std::uint32_t message) = 0;
    virtual bool IsCACSMCEnabled() = 0;
    virtual bool IsSMCFeatureEnabled() = 0;
    virtual bool IsSMCRunning() = 0;
    virtual bool IsSMCAvailable() = 0;
    virtual bool DumpFanTable() = 0;
    // Words 0 to 16 of the firmware header.
    virtual bool GetFirmwareHeaderWord(std::uint32_t index, std::uint32_t* value) = 0;
    virtual bool GetSMCCounterHigh(std::uint32_t* value, bool clear) = 0;
    virtual bool GetSMCCounter(std::uint32_t* value, bool clear) = 0;
    virtual bool GetSMCStatusWord(std::uint32_t* value) = 0;
    virtual bool get_time_in_ulv(std::uint32_t* time) = 0;
    virtual bool ResetTimeInULV() = 0;
    virtual bool SaveAndDisableCAC() = 0;
    virtual bool RestoreCAC() = 0;
    virtual bool SaveAndDisableLoadtrim() = 0;
    virtual bool RestoreLoadtrim() = 0;
    virtual bool get_cac_monitor_log(const char* file, std::uint32_t flags) = 0;
    virtual bool get_dpm_monitor_log(const char* file) = 0;
    // Sets *overflow to 1 when the history ring advanced further than it holds since the last
    // call, else 0.
    virtual bool get_dpmcac_history_table(std::uint32_t* overflow, std::uint32_t flags) = 0;
    virtual bool enable_cac_monitor(std::uint32_t enable, std::uint32_t flags) = 0;
    virtual bool enable_dpm_monitor(std::uint32_t enable) = 0;
    virtual bool GetCACHistoryNumEntries(std::uint32_t* count) = 0;
    virtual bool GetDPMHistoryNumEntries(std::uint32_t* count) = 0;
    virtual bool IsCACMonitorAvailable() { return false; }
    virtual bool GetCACVDDCPowerConsumption(float* watts) = 0;
    virtual bool IsCACStatusBitSet() { return false; }
    virtual bool GetCACPowerValue(double* /*value*/) { return false; }
    virtual bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) = 0;
    virtual bool GetUcodeVersion(std::uint32_t* first, std::uint32_t* second) = 0;
    virtual bool ProgramSwitchingDelay(std::uint32_t /*first*/, std::uint32_t /*second*/)
    {
        return false;
    }
    virtual bool ProgramSwitchingRange(std::uint32_t /*first*/, std::uint32_t /*second*/)
    {
        return false;
    }
    virtual bool IsPPMStatusAvailable() { return false; }
    virtual bool GetPPMStatus(std::uint32_t* /*status*/) { return false; }
    virtual bool GetTdpLimit(std::uint32_t* /*limit*/) { return false; }
    virtual bool SetTdpLimit(std::uint32_t /*limit*/) { return false; }
    virtual bool GetNearTdpLimit(std::uint32_t* /*limit*/) { return false; }
    virtual bool SetNearTdpLimit(std::uint32_t /*limit*/) { return false; }
    virtual bool IsDpmInfoAvailable() { return false; }
    virtual bool GetDpmLevelCount(std::uint32_t* /*count*/) { return false; }
    virtual bool GetDpmLevelValue0(std::uint32_t /*level*/, std::uint32_t* /*value*/)
    {
        return false;
    }
    virtual bool GetDpmLevelValue1(std::uint32_t /*level*/, std::uint32_t* /*value*/)
    {
        return false;
    }
    virtual bool GetDpmLevelValue2(std::uint32_t /*level*/, std::uint32_t* /*value*/)
    {
        return false;
    }
    virtual bool GetDpmLevelValue3(std::uint32_t /*level*/, std::uint32_t* /*value*/)
    {
        return false;
    }

protected:
    // What the families' monitor logs collect.
    std::vector<std::uint32_t> m_monitorLog;
};

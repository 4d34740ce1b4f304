#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/refusing_mc_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/wattmode_control.h"

// Controls of a family that has none of the operations the interfaces leave to the families:
// each refuses (false, 0, nothing written) or, where a family without the operation throws,
// throws std::runtime_error "not implemented". Tests derive from them what they need.
namespace pravik::test {

class CRefusingWattmodeControl : public CWattmodeControl {
public:
    using CWattmodeControl::CWattmodeControl;

    bool GetWMMode(std::uint32_t*) override { return false; }
    bool SetWMMode(std::uint32_t) override { return false; }
    bool QueryWattmodeMode(char*, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return false;
    }
    void DumpWattmodeTable(std::ostream&) override {}
    bool QueryDPMStatusReport(char*, std::uint32_t, std::uint32_t) override { return false; }
    std::uint32_t ForceDPMState(std::uint32_t, std::uint32_t) override { return 1; }
    std::uint32_t UnForceDPMState(std::uint32_t) override { return 1; }
    std::uint32_t IsForcedDPMState(std::uint32_t) override { return 0; }
    std::uint32_t GetDPMStatus(std::uint32_t) override { return 2; }
    bool IsDPMEnabled(std::uint32_t) override { return false; }
    bool EnableDPM(std::uint32_t, bool) override { return false; }
    std::uint32_t GetCurrentDPMState(std::uint32_t) override { return 0; }
    std::uint32_t GetMaxNumDPMStates(std::uint32_t) override { return maxStates; }
    bool GetDPMStateDescription(std::uint32_t, std::uint32_t, char*, std::uint32_t) override
    {
        return false;
    }

    std::uint32_t maxStates = 0;
};

class CRefusingMcControl : public ::CRefusingMcControl {
public:
    using ::CRefusingMcControl::CRefusingMcControl;

    std::unique_ptr<CMcControl> Clone() override { return nullptr; }
    bool Help(std::uint32_t) override { return false; }
    bool DisplaySettings() override { return false; }
    bool DisplayAcParams(std::uint32_t) override { return false; }
    bool Gddr5Functions(std::uint32_t, std::uint32_t*, char*) override { return false; }
    bool MiscFunctions(std::uint32_t, std::uint32_t*, std::uint32_t*) override { return false; }
};

class CRefusingSMCControl : public CSMCControl {
public:
    using CSMCControl::CSMCControl;

    bool ReadSMCRAM(std::uint32_t, std::uint32_t*) override { return false; }
    bool WriteSMCRAM(std::uint32_t, std::uint32_t) override { return false; }
    bool send_cmd(std::uint32_t) override { return false; }
    bool IsCACSMCEnabled() override { return false; }
    bool IsSMCFeatureEnabled() override { return false; }
    bool IsSMCRunning() override { return false; }
    bool IsSMCAvailable() override { return false; }
    bool DumpFanTable() override { return false; }
    bool GetFirmwareHeaderWord(std::uint32_t, std::uint32_t*) override { return false; }
    bool GetSMCCounterHigh(std::uint32_t*, bool) override { return false; }
    bool GetSMCCounter(std::uint32_t*, bool) override { return false; }
    bool GetSMCStatusWord(std::uint32_t*) override { return false; }
    bool get_time_in_ulv(std::uint32_t*) override { return false; }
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
    bool GetCACVDDCPowerConsumption(float*) override { return false; }
    bool get_firmware_header(std::uint32_t*, std::uint32_t) override { return false; }
    bool GetUcodeVersion(std::uint32_t*, std::uint32_t*) override { return false; }
};

class CRefusingEDCControl : public CEDCControl {
public:
    using CEDCControl::CEDCControl;

    const std::string& GetMCTileName(std::uint32_t) override { return m_none; }
    std::uint8_t GetCounterProperty(std::uint32_t, std::uint32_t) override { return 0; }
    const std::string& GetCounterName(std::uint32_t, std::uint32_t) override { return m_none; }
    const std::string& GetCounterEventName(std::uint32_t, std::uint32_t) override { return m_none; }
    const std::string& GetErrorRateFieldName(std::uint32_t, std::uint32_t) override
    {
        return m_none;
    }
    bool SetEventID(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    bool GetEventID(std::uint32_t, std::uint32_t, std::uint32_t*) override { return false; }
    bool ResetCounters(std::uint32_t) override { return false; }
    bool LatchCounters(std::uint32_t) override { return false; }
    std::uint64_t ReadCounter(std::uint32_t, std::uint32_t) override { return 0; }
    double ReadErrorRateField(std::uint32_t, std::uint32_t) override { return 0.0; }
    bool MaxTrainigTimeReset() override { return false; }
    bool HasEDCHardwareCountBug() override { return false; }
    bool GetMaxTrainigTime(std::uint32_t*, std::uint32_t*) override { return false; }
    std::uint32_t GetMCChannels() override { return 0; }
    std::string GetMCChannelName(std::uint32_t) override { NotImplemented(); }
    bool SetMCQualityCheckSize(std::uint32_t, std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCQualityCheckSize(std::uint32_t) override { NotImplemented(); }
    bool SetQualityCheckControl(std::uint32_t, std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetQualityCheckControl(std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCTrainCount(std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCRetrainCount(std::uint32_t) override { NotImplemented(); }
    bool ResetTrainingCount(std::uint32_t) override { NotImplemented(); }
    bool ResetRetrainingCount(std::uint32_t) override { NotImplemented(); }
    std::string GetMCSubChannelName(std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCDataFailureBits(std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCEDCFailureBits(std::uint32_t) override { NotImplemented(); }
    std::uint32_t GetMCDBIFailureBits(std::uint32_t) override { NotImplemented(); }
    bool ResetMCQualityCheckFailureCount(std::uint32_t) override { NotImplemented(); }
    bool ResetMCDataFailureBits(std::uint32_t) override { NotImplemented(); }
    bool ResetMCEDCFailureBits(std::uint32_t) override { NotImplemented(); }
    bool ResetMCDBIFailureBits(std::uint32_t) override { NotImplemented(); }
    bool GetEDCReadErrorInjection(std::uint32_t*, std::uint32_t*) override { return false; }
    bool SetEDCReadErrorInjection(std::uint32_t, std::uint32_t) override { return false; }
    bool GetEDCWriteErrorInjection(std::uint32_t*, std::uint32_t*) override { return false; }
    bool SetEDCWriteErrorInjection(std::uint32_t, std::uint32_t) override { return false; }

private:
    [[noreturn]] static void NotImplemented() { throw std::runtime_error("not implemented"); }

    std::string m_none;
};

}  // namespace pravik::test

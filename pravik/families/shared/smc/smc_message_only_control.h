#pragma once

#include <cstdint>

#include "pravik/families/shared/smc/smc_mailbox_control.h"

// An SMC reached only by messages (the Varrow GPUs and the Calvik APU): no monitors, history
// tables, counters or CAC there; those operations answer false and write nothing.
class CSMCMessageOnlyControl : public CSMCMailboxControl {
public:
    using CSMCMailboxControl::CSMCMailboxControl;

    // Any id, with the old answer cleared; waits up to the layout's polls 100 us apart. The old
    // answer is cleared so that one left from a message that timed out is never taken for this
    // one's.
    bool send_cmd(std::uint32_t message) override
    {
        return AnswerAccepted(message, Exchange(message));
    }

    bool IsCACSMCEnabled() override { return false; }
    bool IsSMCFeatureEnabled() override { return false; }
    bool GetFirmwareHeaderWord(std::uint32_t, std::uint32_t*) override { return false; }
    bool GetSMCCounterHigh(std::uint32_t*, bool) override { return false; }
    bool GetSMCCounter(std::uint32_t*, bool) override { return false; }
    bool ResetTimeInULV() override { return false; }
    bool get_cac_monitor_log(const char*, std::uint32_t) override { return false; }
    bool get_dpm_monitor_log(const char*) override { return false; }
    bool get_dpmcac_history_table(std::uint32_t*, std::uint32_t) override { return false; }
    bool enable_cac_monitor(std::uint32_t, std::uint32_t) override { return false; }
    bool enable_dpm_monitor(std::uint32_t) override { return false; }
    bool GetCACHistoryNumEntries(std::uint32_t*) override { return false; }
    bool GetDPMHistoryNumEntries(std::uint32_t*) override { return false; }
    bool GetCACVDDCPowerConsumption(float*) override { return false; }
    bool GetDPMStatusField(std::uint32_t, std::uint32_t*) override { return false; }
    bool AccessDPMMonitorParam1(std::uint32_t*, bool) override { return false; }
    bool AccessDPMMonitorParam2(std::uint32_t*, bool) override { return false; }
    bool GetDPMMonitorValue(std::uint32_t*) override { return false; }
    bool RestartDPMMonitor() override { return false; }
};

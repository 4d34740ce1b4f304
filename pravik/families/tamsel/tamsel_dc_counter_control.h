#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/dc_counter_control.h"

// The display-controller counters of Tamsel-family GPUs. Each enabled display controller
// (enable bit 0 of 7068, 7836, 16796, 17564, 18332, 19100) has four counters from its sticky
// status bits (data and request underflow, scaler underflow, DIG FIFO level error); four common
// counters (DC-MC latency maximum and minimum, DMIF underflow, FBC decompress error) follow one
// source controller. In hardware mode a counter reads its status bit; in software-counter mode
// the refresh calls count the status bits that are set and clear them. Controller ids are
// positions among the enabled controllers, found at construction. Ids out of range throw
// std::range_error.
class CTamselDCCounterControl : public CDCCounterControl {
public:
    static constexpr std::uint32_t kCounters = 4;

    explicit CTamselDCCounterControl(CGraphicsDevice* device);

    const std::string& GetCounterName(std::uint32_t counter) override;
    bool RefreshCounters(std::uint32_t controller) override;
    std::uint32_t ReadCounter(std::uint32_t controller, std::uint32_t counter) override;
    bool ResetCounter(std::uint32_t controller) override;
    // Bookkeeping of the caller's; no register is written.
    bool EnableCounter(std::uint32_t controller, bool enable) override;
    std::uint32_t GetCounterStatus(std::uint32_t controller) override;
    const std::string& GetCommonCounterName(std::uint32_t counter) override;
    bool RefreshCommonCounters() override;
    std::uint32_t ReadCommonCounter(std::uint32_t counter) override;
    bool ResetCommonCounter() override;
    bool EnableCommonCounter(bool enable) override;
    bool GetCommonCounterStatus() override;
    // Keeps the software counts.
    bool SetSWCounterStatus(bool status) override;
    bool SetCommonCounterSource(std::uint32_t controller) override;
    bool SetCommonCounterUrgentOnly(bool urgentOnly) override;
    std::uint32_t GetCommonCounterUrgentOnly() override;

private:
    struct Controller {
        std::uint32_t number;
        std::uint32_t underflowStatus;
        std::uint32_t scalerStatus;
        std::uint32_t digStatus;
    };
    struct Status {
        std::uint32_t underflow;
        std::uint32_t scaler;
        std::uint32_t dig;
    };
    using NameTable = std::array<std::string, kCounters>;

    void EnumerateControllers();
    const Controller& ControllerAt(std::uint32_t controller, const char* operation) const;
    static void CheckCounter(std::uint32_t counter, const char* operation);
    Status ReadStatus(const Controller& controller);
    void ClearStatus(const Controller& controller, const Status& status);
    bool SoftwareMode() const { return m_swCounterStatus != 0; }

    bool m_bCommonCountersEnabled = false;
    std::vector<Controller> m_controllers;
    std::array<NameTable, 2> m_commonNames;  // hardware mode, software mode
    std::array<NameTable, 2> m_counterNames;
    std::array<std::uint32_t, kCounters> m_commonCounts{};
    std::vector<std::uint32_t> m_counts;  // controller * kCounters + counter
    std::vector<bool> m_enabled;
};

#pragma once

#include <array>
#include <cstdint>

#include "pravik/families/shared/display/dc_status_counter_control.h"

// The display-controller counters of Tamsel-family GPUs. Each enabled display controller
// (enable bit 0 of 7068, 7836, 16796, 17564, 18332, 19100) has four counters from its sticky
// status bits (data and request underflow, scaler underflow, DIG FIFO level error); four common
// counters (DC-MC latency maximum and minimum, DMIF underflow, FBC decompress error) follow one
// source controller. Controller ids are positions among the enabled controllers, found at
// construction.
class CTamselDCCounterControl : public CDCStatusCounterControl {
public:
    explicit CTamselDCCounterControl(CGraphicsDevice* device);

    // Software-counter mode: counts the DMIF underflow and FBC error bits and clears them.
    bool RefreshCommonCounters() override;
    // Software-counter mode: zeroes the counts; else restarts the latency counter and clears
    // the DMIF underflow and FBC error bits.
    bool ResetCommonCounter() override;
    // The controller (its number) the common counters follow, with the counters stopped and
    // started again around the change.
    bool SetCommonCounterSource(std::uint32_t controller) override;

protected:
    std::uint32_t ReadOwnCommonCounter(std::uint32_t counter) override;

private:
    void ClearCommonStatus(std::uint32_t control, std::uint32_t fbc);

    std::array<std::uint32_t, 4> m_commonCounts{};  // by common counter
};

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pravik/families/shared/display/dc_status_counter_control.h"

// The display-controller counters of Varrow GPUs. Each enabled display controller (enable bit 0
// of 0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C) has two counters from its sticky status
// bits (DIG FIFO level error, blender underflow); seven common counters: the DMIF read latency
// maximum and minimum (0x312/0x313) of the source controller, the MCIF write latency maximum
// and minimum (0x316/0x317), the DMIF underflow, FBC decompress error and XDMA cache buffer
// underflow bits. Latency counting runs from bit 16 of 0x2F7 and bit 30 of 0x314.
class CVarrowDCCounterControl : public CDCStatusCounterControl {
public:
    // A common counter of a status bit: its names, the register and bits it reads and the bit
    // that clears them.
    struct CommonStatus {
        const char* statusName;
        const char* counterName;
        std::uint32_t reg;
        std::uint32_t bits;
        std::uint32_t clear;
    };

    explicit CVarrowDCCounterControl(CGraphicsDevice* device);

    // Software-counter mode: counts the common status bits and clears them.
    bool RefreshCommonCounters() override;
    // Software-counter mode: zeroes the counts; else restarts both latency counters and clears
    // the common status bits.
    bool ResetCommonCounter() override;
    bool EnableCommonCounter(bool enable) override;
    // The controller (its number) the DMIF latency follows, the counting stopped and started
    // again around the change.
    bool SetCommonCounterSource(std::uint32_t controller) override;
    // Urgent requests only, on both latency counters; set only when both are.
    bool SetCommonCounterUrgentOnly(bool urgentOnly) override;
    std::uint32_t GetCommonCounterUrgentOnly() override;

protected:
    // The first controllers of the Varrow layout and, after its four latency counters, the
    // common status counters given; the range errors under the class name given.
    CVarrowDCCounterControl(CGraphicsDevice* device, const char* className, std::size_t controllers,
                            std::span<const CommonStatus> statuses);
    // The Varrow status counters: DMIF underflow, FBC decompress error, XDMA cache buffer
    // underflow.
    static std::span<const CommonStatus> VarrowCommonStatuses();

    std::uint32_t ReadOwnCommonCounter(std::uint32_t counter) override;

private:
    std::vector<std::uint32_t> m_commonCounts;
    std::vector<CommonStatus> m_statuses;  // the status bits among the common counters
};

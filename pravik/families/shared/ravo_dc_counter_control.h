#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/dc_counter_control.h"

// The underflow counters of the Ravo chips' two display controllers (mode data, mode request
// and scaler underflow): the hardware's sticky status bits, or in software-counter mode counts
// that each refresh adds the set bits to (and clears them); and the display-to-memory
// latency maximum and minimum as the common counters. Ids out of range throw std::range_error.
// The Sorlen GPUs have the same controllers with their latency counter at other registers.
class CRavoDCCounterControl : public CDCCounterControl {
public:
    explicit CRavoDCCounterControl(CGraphicsDevice* device);

    const std::string& GetCounterName(std::uint32_t counter) override;
    bool RefreshCounters(std::uint32_t controller) override;
    std::uint32_t ReadCounter(std::uint32_t controller, std::uint32_t counter) override;
    bool ResetCounter(std::uint32_t controller) override;
    bool EnableCounter(std::uint32_t controller, bool enable) override;
    std::uint32_t GetCounterStatus(std::uint32_t controller) override;
    const std::string& GetCommonCounterName(std::uint32_t counter) override;
    bool RefreshCommonCounters() override;
    std::uint32_t ReadCommonCounter(std::uint32_t counter) override;
    bool ResetCommonCounter() override;
    bool EnableCommonCounter(bool enable) override;
    bool GetCommonCounterStatus() override;
    bool SetSWCounterStatus(bool status) override;
    bool SetCommonCounterSource(std::uint32_t source) override;
    bool SetCommonCounterUrgentOnly(bool urgentOnly) override;
    std::uint32_t GetCommonCounterUrgentOnly() override;

protected:
    // Where a family keeps its latency counter.
    struct Layout {
        const char* className;       // of the range errors' texts
        std::uint32_t latencyIndex;  // written with the latency counter's index on enable
        std::uint32_t latencyData;
        bool selectOnRead;            // each read writes the index first, before the id is checked
        std::uint32_t urgentOnlyBit;  // of the common control register; 0: none
    };

    CRavoDCCounterControl(CGraphicsDevice* device, const Layout& layout);

private:
    static constexpr std::uint32_t kControllers = 2;
    static constexpr std::uint32_t kCounters = 3;

    [[noreturn]] void OutOfRange(const char* operation, const char* id) const;
    void CheckController(std::uint32_t controller, const char* operation) const;
    void ClearStatus(std::uint32_t controller, std::uint32_t underflow, std::uint32_t scaler);

    Layout m_layout;
    std::vector<std::string> m_commonNames;
    std::vector<std::string> m_statusNames;
    std::vector<std::string> m_counterNames;
    std::array<std::uint32_t, kControllers * kCounters> m_counts{};
    std::array<bool, kControllers> m_enabled{};
    bool m_commonEnabled = false;
};

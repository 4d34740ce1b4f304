#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pravik/device/controls/dc_counter_control.h"

// Where a family's display controllers keep their sticky status bits and its latency counter.
struct DCStatusCounterLayout {
    static constexpr std::size_t kMaxStatusRegisters = 3;

    // A display controller: its enable register (bit 0; 0 for a controller always present) and
    // its status registers.
    struct Controller {
        std::uint32_t enable;
        std::array<std::uint32_t, kMaxStatusRegisters> status;
    };
    // A per-controller counter: the status register it reads (an index of Controller::status)
    // and its bit.
    struct Counter {
        unsigned source;
        std::uint32_t bit;
    };
    // When the latency counter's index is written: on enable only, or also before each read,
    // before or after the counter id is checked.
    enum class LatencySelect { kOnEnable, kBeforeCheck, kAfterCheck };

    const char* className;  // of the range errors' texts
    std::span<const Controller> controllers;
    // The bits that clear each status register: written set, then clear.
    std::span<const std::uint32_t> clearBits;
    std::span<const Counter> counters;
    // The names, hardware mode and software-counter mode: copied at construction, so that they
    // need not outlive it.
    std::span<const char* const> statusNames;
    std::span<const char* const> counterNames;
    std::span<const char* const> commonStatusNames;
    std::span<const char* const> commonCounterNames;
    std::uint32_t commonControl;
    std::uint32_t commonEnable;
    std::uint32_t urgentOnlyBit;  // of the common control register; 0: none
    std::uint32_t latencyIndex;
    std::uint32_t latencyData;  // bits 31:16 maximum, bits 15:0 minimum
    std::uint32_t latencySelect;
    LatencySelect latencySelectWhen;
};

// The display-controller counters of a family's layout. Each present controller (enable bit 0
// set, found at construction) has counters from its sticky status bits: in hardware mode a
// counter reads its bit, in software-counter mode the refresh counts the bits that are set and
// clears them. The first two common counters are the DC-MC latency maximum and minimum; a
// family adds its own after them. Ids out of range throw std::range_error
// "<class>::<operation>() - <id> out of range".
class CDCStatusCounterControl : public CDCCounterControl {
public:
    CDCStatusCounterControl(CGraphicsDevice* device, const DCStatusCounterLayout& layout);

    const std::string& GetCounterName(std::uint32_t counter) override;
    bool RefreshCounters(std::uint32_t controller) override;
    std::uint32_t ReadCounter(std::uint32_t controller, std::uint32_t counter) override;
    // The status registers are read first in either mode.
    bool ResetCounter(std::uint32_t controller) override;
    // Bookkeeping of the caller's; no register is written.
    bool EnableCounter(std::uint32_t controller, bool enable) override;
    std::uint32_t GetCounterStatus(std::uint32_t controller) override;
    const std::string& GetCommonCounterName(std::uint32_t counter) override;
    bool RefreshCommonCounters() override;
    std::uint32_t ReadCommonCounter(std::uint32_t counter) override;
    // The common enable bit written clear, then set.
    bool ResetCommonCounter() override;
    bool EnableCommonCounter(bool enable) override;
    bool GetCommonCounterStatus() override;
    // Keeps the software counts.
    bool SetSWCounterStatus(bool status) override;
    bool SetCommonCounterSource(std::uint32_t source) override;
    bool SetCommonCounterUrgentOnly(bool urgentOnly) override;
    std::uint32_t GetCommonCounterUrgentOnly() override;

protected:
    bool SoftwareMode() const { return m_swCounterStatus != 0; }
    // The controller's place among the layout's controllers.
    std::uint32_t ControllerNumber(std::uint32_t controller, const char* operation) const;
    [[noreturn]] void OutOfRange(const char* operation, const char* id) const;
    // The common control register's value with its enable bit written clear, then set.
    void PulseCommonEnable(std::uint32_t control);
    // 1 when any of the bits is set in the value, else 0.
    static std::uint32_t Bit(std::uint32_t value, std::uint32_t bits);
    // The register's value written with the clear bit set, then clear.
    void PulseClearBit(std::uint32_t reg, std::uint32_t value, std::uint32_t clear);
    // The controller's number into the source field of the common control register, with the
    // common counters disabled around the change.
    void SelectCommonSource(std::uint32_t controller, unsigned shift, std::uint32_t field);
    // The list of the enabled controllers among the layout's first ones, counts and enables
    // started afresh.
    void EnumerateControllers(std::size_t controllers);
    // A family's common counter after the latency counters, with the latency just read.
    virtual std::uint32_t ReadOwnCommonCounter(std::uint32_t counter);

private:
    struct Controller {
        std::uint32_t number;
        std::span<const std::uint32_t> status;
    };
    using Names = std::array<std::vector<std::string>, 2>;  // hardware mode, software mode

    const Controller& ControllerAt(std::uint32_t controller, const char* operation) const;
    const std::vector<std::string>& NamesOf(const Names& names) const;
    std::vector<std::uint32_t> ReadStatus(const Controller& controller);
    void ClearStatus(const Controller& controller, const std::vector<std::uint32_t>& status);

    DCStatusCounterLayout m_layout;
    Names m_counterNames;
    Names m_commonNames;
    std::vector<Controller> m_controllers;
    std::vector<std::uint32_t> m_counts;  // controller * counters + counter
    std::vector<bool> m_enabled;
    bool m_commonEnabled = false;
};

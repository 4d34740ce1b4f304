#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/clock_observation_control.h"

// A signal the clock test pins can carry: its source group (mode) and select, its
// memory-channel select (-1 none), and whether the frequency counter measures it.
struct ObservableClock {
    std::string name;
    std::uint32_t mode;
    std::uint32_t select;
    std::int32_t channel;
    bool measurable;
};

// Where a chip's clock generator keeps the pins' routing and its frequency counter: register
// addresses are MM dword indices, or SMC addresses where smcRegisters says so.
struct ClkTestObservationLayout {
    const char* owner;  // the class the log lines name
    bool smcRegisters;
    // The mode field of the routing register, and the bits CLKTESTA sets for the top mode and
    // for the others.
    std::uint32_t modeControl;
    std::uint32_t modeBits;
    std::uint32_t topMode;
    std::uint32_t topModeOnA;
    std::uint32_t lowModeOnA;
    // CLKTESTA's select in bits 7:0, CLKTESTB's in 15:8, the shared channel select in bit 27.
    std::uint32_t selectControl;
    // The counter: the clock's select field, the bits cleared with it, the period bits set, the
    // start bit cleared to start and the channel bit; the count in bits 31:17 of countRegister.
    std::uint32_t counterControl;
    std::uint32_t countRegister;
    std::uint32_t counterSelectBits;
    std::uint32_t counterClearBits;
    std::uint32_t counterPeriod;
    std::uint32_t counterStart;
    unsigned counterChannelBit;
};

// The clock test pins of the chips from Gorvale on (control 3 CLKTESTA, control 4 CLKTESTB):
// the scopable signals routed through the mode field and the pin's select, the two pins sharing
// one memory-channel select mode; and the frequency counter, which measures the measurable
// signals in 10 kHz units.
class CClkTestObservationControl : public CClockObservationControl {
public:
    CClkTestObservationControl(CGraphicsDevice* device, const ClkTestObservationLayout& layout,
                               std::vector<ObservableClock> signals);

    bool SetCGClockOutputPinControl(std::uint32_t control, std::uint32_t signalId) override;
    // The pin is not used.
    bool GetCGOutputClockDescription(std::uint32_t pin, std::uint32_t signalId,
                                     std::string& text) override;
    bool QueryCapability() override { return true; }
    bool QueryClockCounterCapability() override { return true; }
    std::uint32_t GetClockCounterCount() override;
    bool GetClockCounterName(std::uint32_t counterId, char* name) override;
    // False after the Error line when the count has not settled within 100,000 reads.
    bool GetClockMeasured(std::uint32_t counterId, std::uint32_t* clock) override;

private:
    std::uint32_t Read(std::uint32_t reg);
    void Write(std::uint32_t reg, std::uint32_t value);
    void RouteSignal(std::uint32_t control, const ObservableClock& signal);
    void StartCount(const ObservableClock& counter);
    // Bits 31:17 of the count register once two reads agree.
    bool SettledCount(std::uint32_t* count);

    const ClkTestObservationLayout& m_layout;
    std::vector<ObservableClock> m_signals;
    std::vector<ObservableClock> m_counters;
    std::int32_t m_clkTestAChannel = -1;
    std::int32_t m_clkTestBChannel = -1;
};

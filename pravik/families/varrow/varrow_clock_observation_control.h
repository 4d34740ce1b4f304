#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/clock_observation_control.h"

// The clock test pins of Varrow GPUs (control 3 CLKTESTA, control 4 CLKTESTB): 35 scopable
// signals routed through the mode field of SMC 0xC050014C and the pin's select of 0xC05001B0,
// the two pins sharing one memory-channel select mode; and the frequency counter
// 0xC05001C0/0xC05001C4, which measures the 23 measurable signals in 10 kHz units.
class CVarrowClockObservationControl : public CClockObservationControl {
public:
    explicit CVarrowClockObservationControl(CGraphicsDevice* device);

    bool SetCGClockOutputPinControl(std::uint32_t control, std::uint32_t signalId) override;
    // The pin is not used.
    bool GetCGOutputClockDescription(std::uint32_t pin, std::uint32_t signalId,
                                     std::string& text) override;
    bool QueryCapability() override { return true; }
    bool QueryClockCounterCapability() override { return true; }
    std::uint32_t GetClockCounterCount() override;
    bool GetClockCounterName(std::uint32_t counterId, char* name) override;
    // False after the Error line when the count has not settled within 100,000,000 reads.
    bool GetClockMeasured(std::uint32_t counterId, std::uint32_t* clock) override;

    // A scopable signal: its mode and select, its memory-channel select (-1 none), and whether
    // the counter measures it.
    struct ObservableClock {
        std::string name;
        std::uint32_t mode;
        std::uint32_t select;
        std::int32_t channel;
        bool measurable;
    };

private:
    void RouteSignal(std::uint32_t control, const ObservableClock& signal);
    // Bits 31:17 of the count register once two reads agree.
    bool SettledCount(std::uint32_t* count);

    std::vector<ObservableClock> m_signals;
    std::vector<ObservableClock> m_counters;
    std::int32_t m_clkTestAChannel = -1;
    std::int32_t m_clkTestBChannel = -1;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/clock_observation_control.h"

// The clock test pins of Gorvale GPUs (control 3 CLKTESTA, control 4 CLKTESTB): 41 scopable
// signals routed through the group field of 0x183 and the pin's select of 0x207, the two pins
// sharing one memory-channel select mode; and the clock generator's counter 0x19A, which
// measures the 20 countable signals in 10 kHz units.
class CGVClockObservationControl : public CClockObservationControl {
public:
    explicit CGVClockObservationControl(CGraphicsDevice* device);

    bool SetCGClockOutputPinControl(std::uint32_t control, std::uint32_t signalId) override;
    // The pin is not used.
    bool GetCGOutputClockDescription(std::uint32_t pin, std::uint32_t signalId,
                                     std::string& text) override;
    bool QueryCapability() override { return true; }
    bool QueryClockCounterCapability() override { return true; }
    std::uint32_t GetClockCounterCount() override;
    bool GetClockCounterName(std::uint32_t counterId, char* name) override;
    // False after the Error line when the counter has not settled within 100,000,000 reads.
    bool GetClockMeasured(std::uint32_t counterId, std::uint32_t* clock) override;

    // A scopable signal: its group and select, its memory-channel select (-1 none), and
    // whether the counter measures it.
    struct CGOutputClock {
        std::string name;
        std::uint32_t group;
        std::uint32_t select;
        std::int32_t channel;
        bool countable;
    };

private:
    // Whether the pin may take the channel select while the other pin holds its own.
    bool SelectModeAgrees(std::int32_t channel, std::int32_t otherPin) const;
    void RouteSignal(std::uint32_t control, const CGOutputClock& signal);
    // Bits 17-31 of the counter once two reads agree.
    bool SettledCount(std::uint32_t* count);

    std::vector<CGOutputClock> m_signals;
    std::vector<CGOutputClock> m_counters;
    std::int32_t m_clkTestASelect = -1;
    std::int32_t m_clkTestBSelect = -1;
};

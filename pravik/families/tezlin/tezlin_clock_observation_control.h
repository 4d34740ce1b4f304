#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/clock_observation_control.h"

// The GNB clock counters of the Tezlin APU's SMU: twelve clocks by name (filled up with spaces to
// 27 characters). LCLK and SCLK count on the dedicated counter 0xC020003C, the others on the
// general counters 0xC0500400 (control) and 0xC0500404 + 4 x index (counts).
class CTezlinClockObservationControl : public CClockObservationControl {
public:
    struct ObservedClock {
        std::string name;
        std::uint32_t index;
        std::uint32_t counterRegister;
        bool measurable;
    };

    explicit CTezlinClockObservationControl(CGraphicsDevice* device);

    bool QueryCapability() override { return true; }
    bool QueryClockCounterCapability() override { return true; }
    std::uint32_t GetClockCounterCount() override;
    // The padded name and its terminator (28 bytes).
    bool GetClockCounterName(std::uint32_t counterId, char* name) override;
    bool GetClockMeasured(std::uint32_t counterId, std::uint32_t* measured) override;

private:
    // The clock's record; null with an Error line naming the operation for an id past the table.
    const ObservedClock* Find(std::uint32_t counterId, const char* operation) const;
    bool MeasureOnDedicatedCounter(std::uint32_t source, std::uint32_t* measured);
    bool MeasureOnGeneralCounter(const ObservedClock& clock, std::uint32_t* measured);

    std::vector<ObservedClock> m_clocks;
};

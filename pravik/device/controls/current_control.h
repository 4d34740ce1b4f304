#pragma once

#include <cstdint>

// The current monitors of a board's regulators (amperes); the board-chip drivers implement it.
class CCurrentControl {
public:
    CCurrentControl() = default;
    virtual ~CCurrentControl() = default;

    CCurrentControl(const CCurrentControl&) = delete;
    CCurrentControl& operator=(const CCurrentControl&) = delete;

    // The current of a source: 0 VDDC, 1 its second telemetry channel, 2 VDDCI, 3 its second
    // channel; 0.0 in the base.
    virtual double GetCurrent(std::uint32_t /*source*/) { return 0.0; }
};

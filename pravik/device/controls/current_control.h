#pragma once

// The current monitors of a board's regulators (amperes); the board-chip drivers implement it.
class CCurrentControl {
public:
    CCurrentControl() = default;
    virtual ~CCurrentControl() = default;

    CCurrentControl(const CCurrentControl&) = delete;
    CCurrentControl& operator=(const CCurrentControl&) = delete;
};

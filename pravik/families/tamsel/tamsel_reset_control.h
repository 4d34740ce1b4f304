#pragma once

#include <cstdint>

#include "pravik/device/controls/reset_control.h"

// Soft resets of the graphics engine's blocks on Tamsel-family GPUs (reset type 1 only): a
// branch mask pulses the blocks' bits of 8200; the engine's busy and clean bits (8196, and 8197
// and 8198 for the two shader engines) are read by name.
class CTamselResetControl : public CResetControl {
public:
    static constexpr std::uint32_t kGraphicsEngine = 1;

    using CResetControl::CResetControl;

    bool IsResetTypeSupported(std::uint32_t type) override { return type == kGraphicsEngine; }
    // Mask bits 0 to 11 are the branches; bits above are ignored.
    bool ResetDevice(std::uint32_t type, std::uint32_t branchMask) override;
    std::uint32_t GetControlBranchCount(std::uint32_t type) override;
    // The name with its terminator, at most 4 bytes.
    bool GetControlBranchName(std::uint32_t type, std::uint32_t branch, char* name) override;
    std::uint32_t GetStatusCount(std::uint32_t type) override;
    // The name with its terminator, at most 18 bytes.
    bool GetStatusName(std::uint32_t type, std::uint32_t index, char* name) override;
    bool GetStatus(std::uint32_t type, std::uint32_t index, std::uint32_t* value) override;
};

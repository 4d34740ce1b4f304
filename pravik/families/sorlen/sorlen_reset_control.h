#pragma once

#include <cstdint>

#include "pravik/device/controls/reset_control.h"

// The graphics engine's soft reset of the Sorlen GPUs (reset type 1): twelve blocks chosen by
// a mask, spread onto the soft-reset register 8200, and the 49 status bits of the engine's two
// status registers (8196, 8197) with their names.
class CSorlenResetControl : public CResetControl {
public:
    static constexpr std::uint32_t kBranchCount = 12;
    static constexpr std::uint32_t kStatusCount = 49;

    using CResetControl::CResetControl;

    bool IsResetTypeSupported(std::uint32_t type) override;
    // Mask bit i resets block i; bits past the blocks are dropped. The reset bits are written
    // and released at once.
    bool ResetDevice(std::uint32_t type, std::uint32_t branchMask) override;
    std::uint32_t GetControlBranchCount(std::uint32_t type) override;
    // name: room for 4 bytes.
    bool GetControlBranchName(std::uint32_t type, std::uint32_t branch, char* name) override;
    std::uint32_t GetStatusCount(std::uint32_t type) override;
    // name: room for 18 bytes.
    bool GetStatusName(std::uint32_t type, std::uint32_t index, char* name) override;
    // Status 0 is a 4-bit field, the others one bit.
    bool GetStatus(std::uint32_t type, std::uint32_t index, std::uint32_t* value) override;
};

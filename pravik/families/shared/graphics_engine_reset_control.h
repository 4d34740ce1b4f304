#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/controls/reset_control.h"

// Where a family's graphics engine takes its soft reset and shows its busy and clean bits.
struct GraphicsEngineResetLayout {
    // A control branch: its name and the bit of the soft-reset register it pulses.
    struct Branch {
        const char* name;
        unsigned bit;
    };
    // A status item: its name, its status register (an index of statusRegisters) and its bits.
    struct Status {
        const char* name;
        unsigned source;
        unsigned lowBit;
        unsigned bits;
    };

    std::uint32_t softReset;
    std::span<const Branch> branches;
    std::span<const std::uint32_t> statusRegisters;
    std::span<const Status> statuses;
};

// The twelve blocks of the engine's soft-reset register 8200 that these generations share.
inline constexpr GraphicsEngineResetLayout::Branch kGraphicsEngineBranches[] = {
    {"CP", 0}, {"CB", 1},  {"DB", 3},  {"PA", 5},  {"SC", 6},  {"SPI", 8},
    {"SH", 9}, {"SX", 10}, {"TC", 11}, {"TA", 12}, {"VC", 13}, {"VGT", 14}};

// Soft resets of the graphics engine's blocks (reset type 1 only): mask bit i pulses branch i's
// bit of the soft-reset register (bits past the branches are ignored), written and released at
// once; the status items are read by name, every status register on each read.
class CGraphicsEngineResetControl : public CResetControl {
public:
    static constexpr std::uint32_t kGraphicsEngine = 1;

    CGraphicsEngineResetControl(CGraphicsDevice* device, const GraphicsEngineResetLayout& layout);

    bool IsResetTypeSupported(std::uint32_t type) override { return type == kGraphicsEngine; }
    bool ResetDevice(std::uint32_t type, std::uint32_t branchMask) override;
    std::uint32_t GetControlBranchCount(std::uint32_t type) override;
    // The name with its terminator; name has room for the longest.
    bool GetControlBranchName(std::uint32_t type, std::uint32_t branch, char* name) override;
    std::uint32_t GetStatusCount(std::uint32_t type) override;
    // The name with its terminator; name has room for the longest.
    bool GetStatusName(std::uint32_t type, std::uint32_t index, char* name) override;
    // An index past the items reads the registers but no value.
    bool GetStatus(std::uint32_t type, std::uint32_t index, std::uint32_t* value) override;

private:
    const GraphicsEngineResetLayout& m_layout;
};

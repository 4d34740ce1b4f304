#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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
    // An item without a name holds an index that no status is assigned to.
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

// Status items that the Tamsel and Farvale generations share: the engine-wide register's
// first nine and its busy bits from VGT_BUSY on (source 0), and the clean and busy bits of the
// two shader engines (sources 1 and 2).
inline constexpr GraphicsEngineResetLayout::Status kEngineStatusHead[] = {
    {"CMDFIFO_AVAIL", 0, 0, 4}, {"SRBM_RQ_PENDING", 0, 5, 1}, {"CF_RQ_PENDING", 0, 7, 1},
    {"PF_RQ_PENDING", 0, 8, 1}, {"GRBM_EE_BUSY", 0, 10, 1},   {"SX_CLEAN", 0, 11, 1},
    {"DB_CLEAN", 0, 12, 1},     {"CB_CLEAN", 0, 13, 1},       {"TA_BUSY", 0, 14, 1},
};
inline constexpr GraphicsEngineResetLayout::Status kEngineStatusBusy[] = {
    {"VGT_BUSY", 0, 17, 1}, {"SX_BUSY", 0, 20, 1},           {"SH_BUSY", 0, 21, 1},
    {"SPI_BUSY", 0, 22, 1}, {"SC_BUSY", 0, 24, 1},           {"PA_BUSY", 0, 25, 1},
    {"DB_BUSY", 0, 26, 1},  {"CP_COHERENCY_BUSY", 0, 28, 1}, {"CP_BUSY", 0, 29, 1},
    {"CB_BUSY", 0, 30, 1},  {"GUI_ACTIVE", 0, 31, 1},
};
inline constexpr GraphicsEngineResetLayout::Status kShaderEngine0Status[] = {
    {"SX_CLEAN (SE0)", 1, 0, 1}, {"DB_CLEAN (SE0)", 1, 1, 1}, {"CB_CLEAN (SE0)", 1, 2, 1},
    {"TA_BUSY (SE0)", 1, 25, 1}, {"SX_BUSY (SE0)", 1, 26, 1}, {"SPI_BUSY (SE0)", 1, 27, 1},
    {"SH_BUSY (SE0)", 1, 28, 1}, {"SC_BUSY (SE0)", 1, 29, 1}, {"DB_BUSY (SE0)", 1, 30, 1},
    {"CB_BUSY (SE0)", 1, 31, 1},
};
inline constexpr GraphicsEngineResetLayout::Status kShaderEngine1Status[] = {
    {"SX_CLEAN (SE1)", 2, 0, 1}, {"DB_CLEAN (SE1)", 2, 1, 1}, {"CB_CLEAN (SE1)", 2, 2, 1},
    {"TA_BUSY (SE1)", 2, 25, 1}, {"SX_BUSY (SE1)", 2, 26, 1}, {"SPI_BUSY (SE1)", 2, 27, 1},
    {"SH_BUSY (SE1)", 2, 28, 1}, {"SC_BUSY (SE1)", 2, 29, 1}, {"DB_BUSY (SE1)", 2, 30, 1},
    {"CB_BUSY (SE1)", 2, 31, 1},
};

// The status items of the parts one after the other.
template <std::size_t... N>
constexpr auto JoinStatuses(const GraphicsEngineResetLayout::Status (&... parts)[N])
{
    std::array<GraphicsEngineResetLayout::Status, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(std::begin(parts), std::end(parts), at)), ...);
    return all;
}

// Soft resets of the graphics engine's blocks (reset type 1 only): mask bit i pulses branch i's
// bit of the soft-reset register (bits past the branches are ignored), written and released at
// once; the status items are read by name, every status register on each read.
class CGraphicsEngineResetControl : public CResetControl {
public:
    static constexpr std::uint32_t kGraphicsEngine = 1;
    static constexpr std::uint32_t kAllBranches = 0xFFFFFFFF;

    CGraphicsEngineResetControl(CGraphicsDevice* device, const GraphicsEngineResetLayout& layout);

    bool IsResetTypeSupported(std::uint32_t type) override { return type == kGraphicsEngine; }
    bool ResetDevice(std::uint32_t type, std::uint32_t branchMask) override;
    std::uint32_t GetControlBranchCount(std::uint32_t type) override;
    // The name with its terminator; name has room for the longest.
    bool GetControlBranchName(std::uint32_t type, std::uint32_t branch, char* name) override;
    std::uint32_t GetStatusCount(std::uint32_t type) override;
    // The name with its terminator; name has room for the longest.
    bool GetStatusName(std::uint32_t type, std::uint32_t index, char* name) override;
    // An index past the items, or one without a status, reads the registers but no value.
    bool GetStatus(std::uint32_t type, std::uint32_t index, std::uint32_t* value) override;

protected:
    // The soft-reset bits of the branches a mask names.
    std::uint32_t BranchPulse(std::uint32_t branchMask) const;
    // Writes the bits to the soft-reset register, reads it back and releases it.
    void PulseSoftReset(std::uint32_t pulse);
    // A reset of type 1: the pulse, without the spared bits when the mask names every branch
    // (all ones), with the register kept read before it and written back after it.
    bool ResetKeeping(std::uint32_t type, std::uint32_t branchMask, std::uint32_t pulse,
                      std::uint32_t sparedOnAll, std::uint32_t kept);

private:
    const GraphicsEngineResetLayout& m_layout;
};

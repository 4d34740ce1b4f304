#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/processwmtables.h"

class CGraphicsDevice;

// The steps of a power-state mode change through the power-state manager that the Sorlen, Ulmar
// and Tamsel controls take alike. Where a step logs, owner is the control's class name, which
// starts its lines ("<owner>::SetWMMode - ...").
namespace pravik::power_manager {

// A requested state whose classification is exactly this is followed by disabling dynamic
// state management.
inline constexpr std::uint32_t kDisablesDPMClassification = 1;

// The manager's table entries, each a generic record followed by the back end's part, read on
// construction and logged to the Debug stream ("No of WM entries = ", one "Entry = " line each).
class PowerStateRecords {
public:
    explicit PowerStateRecords(ZYM_HwMgr* manager);

    ZYM_PowerState* At(std::uint32_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(m_records[index].data());
    }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_records.size()); }
    // Whether the manager filled every record (a record it failed to fill stays zeroed).
    bool Complete() const { return m_complete; }

private:
    std::vector<std::vector<std::uint8_t>> m_records;
    bool m_complete = true;
};

// The bus parameters and the lane count logged, and the lanes changed to target when they
// differ; false when the manager fails the change.
bool ChangePCIeLanes(ZYM_HwMgr* manager, std::uint32_t target);

// Dynamic state management disabled with the first entry, its result logged; false when the
// manager fails it.
bool DisableDynamicStates(ZYM_HwMgr* manager, ZYM_PowerState* first);

// Any of the video-decoder classification bits set.
bool IsVideoDecoderState(const ZYM_PowerState& state);

// The widest link of the port above the device's GPU, logged; none when the GPU is not in the
// device tree, its port is missing (an Error line) or the port's capability cannot be read.
std::optional<std::uint32_t> MaxLinkWidthAbove(CGraphicsDevice& device, const std::string& owner);

// The decoder clocks of a video-decoder state set through the device's decoder PLL control
// (nothing to do when either clock is 0); false with an Error line when there is no control or
// it refuses the clocks (failedText, after "<owner>::SetWMMode - ").
bool SetDecoderClocks(CGraphicsDevice& device, const ZYM_PowerState& state,
                      const std::string& owner, const char* failedText);

// Bits 7:0 of the scratch register set to the mode, with the valid bit 31; the other bits kept.
void RecordScratchMode(CGraphicsDevice& device, std::uint32_t scratch, std::uint32_t mode);

// The mode recorded in the device's scratch register; false with the Error line "<prefix>Valid
// scratch register not found. PRAVIK cannot store WMLIB init status." when it has none.
bool StoreScratchMode(CGraphicsDevice& device, std::uint32_t mode, std::string_view prefix);

}  // namespace pravik::power_manager

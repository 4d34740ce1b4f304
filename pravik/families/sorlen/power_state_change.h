#pragma once

#include <cstdint>
#include <vector>

#include "pravik/powerstate/hardwaremanager.h"
#include "pravik/powerstate/processwmtables.h"

class CGraphicsDevice;

// The steps of a power-state mode change through the power-state manager that the Sorlen and
// Ulmar controls take alike.
namespace pravik::sorlen {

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

private:
    std::vector<std::vector<std::uint8_t>> m_records;
};

// The bus parameters and the lane count logged, and the lanes changed to target when they
// differ; false when the manager fails the change.
bool ChangePCIeLanes(ZYM_HwMgr* manager, std::uint32_t target);

// Dynamic state management disabled with the first entry, its result logged; false when the
// manager fails it.
bool DisableDynamicStates(ZYM_HwMgr* manager, ZYM_PowerState* first);

// Bits 7:0 of the scratch register set to the mode, with the valid bit 31; the other bits kept.
void RecordScratchMode(CGraphicsDevice& device, std::uint32_t scratch, std::uint32_t mode);

}  // namespace pravik::sorlen

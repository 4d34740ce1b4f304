/*
 * Reads and logs the power-state table, changes the PCIe lane count, turns off dynamic states and
 * records a mode in a scratch register. The functions share no state but the Debug stream, whose
 * number base carries over from one to the next. The caller chooses their order. A failed lane
 * change or disable is logged and returned as false.
 */
#include "pravik/families/sorlen/power_state_change.h"

#include <ostream>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/powerstate/wmpciebus.h"
#include "pravik/powerstate/zym_frontend.h"

namespace pravik::sorlen {

namespace {

constexpr std::uint32_t kModeValid = 1u << 31;
constexpr std::uint32_t kModeBits = 0xFF;

std::ostream& Debug()
{
    return CToolLog::Instance()->Debug;
}

}  // namespace

// The numbers follow the Debug stream's base as the earlier lines left it; the entry lines
// switch it to hexadecimal.
PowerStateRecords::PowerStateRecords(ZYM_HwMgr* manager)
{
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(manager);
    Debug() << "No of WM entries = " << count << std::endl;
    const std::size_t size = sizeof(ZYM_PowerState) + ZYM_GetPowerStateSize(manager);
    for (std::uint32_t index = 0; index < count; ++index) {
        // The record is appended zeroed before At(index) is taken, because At points into it and
        // the manager is given that pointer to fill.
        m_records.emplace_back(size, 0);
        ZYM_GetWattmodeTableEntry(manager, index, At(index));
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const ZYM_PowerState* state = At(index);
        // The first index prints in the base found on entry; after that hexadecimal holds, so a
        // table index of 10 shows as a.
        Debug() << "Entry = " << index << ", classification = 0x" << std::hex
                << state->classification << ", id = 0x" << state->callerWords[0]
                << ", bios index = " << state->tableIndex << std::endl;
    }
}

bool ChangePCIeLanes(ZYM_HwMgr* manager, std::uint32_t target)
{
    ZYM_BusParameters bus{};
    const WM_Result busResult = ZYM_GetBusParameters(manager, &bus);
    // std::dec undoes the hexadecimal left by the entry lines. The bus result is only logged: bus
    // starts zeroed, and the decision below rests on the lane width query instead.
    Debug() << std::dec << "ZYM_GetBusParameters() result = " << busResult << std::endl;
    Debug() << "ZYM_GetBusParameters() current bus lanes = " << bus.currentWidth << std::endl;
    Debug() << "ZYM_GetBusParameters() current bus speed = " << bus.linkSpeed << std::endl;
    Debug() << "ZYM_GetBusParameters() maximum bus lanes = " << bus.maximumWidth << std::endl;
    const std::uint32_t lanes = ZYM_GetPCIeLaneWidth(manager);
    Debug() << "ZYM_GetPCIeLaneWidth() current lanes = " << lanes << std::endl;
    Debug() << "ZYM_GetPCIeLaneWidth() target lanes = " << target << std::endl;
    if (lanes == target) {
        return true;
    }
    const WM_Result changed = ZYM_SetPCIeLaneWidth(manager, target);
    Debug() << "ZYM_SetPCIeLaneWidth() result = " << changed << std::endl;
    // The width is read back before the result is tested, so the log shows the lanes after a
    // failed change too.
    Debug() << "ZYM_GetPCIeLaneWidth() new bus lanes = " << ZYM_GetPCIeLaneWidth(manager)
            << std::endl;
    if (changed != WM_Result_OK) {
        Debug() << "ZYM_GetPCIeLaneWidth() : returned failure." << std::endl;
        return false;
    }
    return true;
}

bool DisableDynamicStates(ZYM_HwMgr* manager, ZYM_PowerState* first)
{
    Debug() << "Disable DPM : ZYM_DisableDynamicStateManagement " << std::endl;
    const WM_Result disabled = ZYM_DisableDynamicStateManagement(manager, first);
    Debug() << "Disable DPM : ZYM_DisableDynamicStateManagement = " << disabled << std::endl;
    if (disabled != WM_Result_OK) {
        Debug() << "ZYM_DisableDynamicStateManagement() : ZYM call returned failure." << std::endl;
        return false;
    }
    return true;
}

void RecordScratchMode(CGraphicsDevice& device, std::uint32_t scratch, std::uint32_t mode)
{
    const std::uint32_t value = device.MMRegRead32(scratch);
    // Only the low byte of mode is taken: 0x12345678 with mode 0x105 becomes 0x92345605.
    device.MMRegWrite32(scratch, (value & ~kModeBits) | kModeValid | (mode & kModeBits));
}

}  // namespace pravik::sorlen

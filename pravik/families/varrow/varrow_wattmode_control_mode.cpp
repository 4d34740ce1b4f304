// The mode change of the Varrow Wattmode control: through the display driver when it runs the
// power states, else through the power-state manager from the current to the target entry.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr std::uint32_t kModeArgumentBits = 0xFFFF;
// A target with this classification bit leaves dynamic state management afterwards.
constexpr std::uint32_t kLeavesDynamicStates = 0x1;
constexpr std::uint32_t kNoDisplayMessage = 0x5D;

}  // namespace

// The dump reads a Gorvale-shaped part: a shorter back-end part is read as if padded with
// zeros, never past its end.
void CVarrowWattmodeControl::DumpManagerState(ZYM_PowerState* state)
{
    std::vector<std::uint8_t> copy(sizeof(ZYM_PowerState) + sizeof(ZylGorvalePowerState), 0);
    std::memcpy(
        copy.data(), state,
        sizeof(ZYM_PowerState) + std::min(sizeof(ZylGorvalePowerState), ManagerStateBytes()));
    Dump_WM_PowerState(static_cast<const ZYM_PowerState*>(static_cast<const void*>(copy.data())));
}

void CVarrowWattmodeControl::ResetSMIOStatus()
{
    Debug() << "CFVWattmodeControl::ResetSMIOStatus - not required anymore." << std::endl;
}

bool CVarrowWattmodeControl::SetWMMode(std::uint32_t mode)
{
    if (bool changed = false; DriverChangesMode(mode, &changed)) {
        return changed;
    }
    if (!InitializeHardwareManager()) {
        return false;
    }
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << "CVarrowWattmodeControl::SetWMMode() - failed to obtain valid CWattmodeTable "
                   "instance."
                << std::endl;
        return false;
    }
    if (GetManagerInstance() == nullptr) {
        Error() << "CVarrowWattmodeControl::SetWMMode() - wminstance is NULL." << std::endl;
        return false;
    }
    ZYM_HwMgr* manager = GetManagerInstance()->hwMgr;
    if (manager == nullptr) {
        Error() << "CVarrowWattmodeControl::SetWMMode() - wminstance->hwMgr is NULL." << std::endl;
        return false;
    }
    Debug() << std::dec;
    pravik::power_manager::PowerStateRecords records(manager);
    const std::uint32_t target = mode & kModeArgumentBits;
    if (target >= records.Count()) {
        if (CStaticMemoryPoolManager* pool = CStaticMemoryPoolManager::Instance(
                m_pDevice->GetBusNumber(), m_pDevice->GetDevFn())) {
            pool->BlockSave();
        }
        return false;
    }
    if (!records.Complete()) {
        Error() << "CVarrowWattmodeControl::SetWMMode() - the manager failed to give its WM "
                   "entries."
                << std::endl;
        return false;
    }
    Debug() << std::dec << "CVarrowWattmodeControl::SetWMMode() WM mode = " << mode
            << " is valid !!" << std::endl;
    std::uint32_t current = 0;
    GetWMMode(&current);
    if (current >= records.Count()) {
        // A stale or foreign mode names no entry to change from.
        Error() << std::dec << "CVarrowWattmodeControl::SetWMMode() - current WM mode = " << current
                << " is not one of the " << records.Count() << " WM entries." << std::endl;
        return false;
    }
    const std::uint32_t boot = table->GetBootWMMode();
    if (current == boot && target == boot) {
        Debug() << std::dec << "CVarrowWattmodeControl::SetWMMode() - Target mode = " << mode
                << " is boot state and current Wattmode mode is also boot state. No action "
                   "taken."
                << std::endl;
        return true;
    }
    bool result = ChangeManagerState(manager, records, current, target, mode);
    return FinishModeChange(records, target, boot) && result;
}

bool CVarrowWattmodeControl::ChangeManagerState(ZYM_HwMgr* manager,
                                                pravik::power_manager::PowerStateRecords& records,
                                                std::uint32_t current, std::uint32_t target,
                                                std::uint32_t mode)
{
    const std::uint32_t boot = m_pDevice->GetWattmodeTable()->GetBootWMMode();
    WM_Result ready = WM_Result_OK;
    if (current == boot) {
        ready = ZYM_EnableDynamicStateManagement(manager, records.At(current));
        Debug() << std::dec << "ZYM_EnableDynamicStateManagement : result = " << ready << std::endl;
    }
    Debug() << std::dec << "CURRENT WM MODE = " << current << std::endl;
    if (pravik::power_manager::IsVideoDecoderState(*records.At(current))) {
        Debug() << "CVarrowWattmodeControl::SetWMMode - QVX state detected as current state.. "
                   "putting UPLL into sleep"
                << std::endl;
    }
    if (ready != WM_Result_OK) {
        Error() << "CVarrowWattmodeControl::SetWMMode - not ready to set new WM mode!!"
                << std::endl;
        return false;
    }
    Debug() << std::dec << "ZYM_SetPowerState : from = " << current << ", to = " << mode
            << std::endl;
    Debug() << "ZYM_SetPowerState : vpAdjustedPowerStates[wmmode] before adjustment" << std::endl;
    DumpManagerState(records.At(target));
    Debug() << "ZYM_ApplyStateAdjustRules : result = " << 1 << std::endl;
    Debug() << "ZYM_SetPowerState : vpAdjustedPowerStates[wmmode] after adjustment" << std::endl;
    DumpManagerState(records.At(target));
    if (ZYM_DisplayConfigurationChanged(manager) != WM_Result_OK) {
        Warning() << "ZYM_DisplayConfigurationChanged() : returned failure." << std::endl;
    }
    const WM_Result set = ZYM_SetPowerState(manager, records.At(current), records.At(target));
    Debug() << std::dec << "ZYM_SetPowerState : result = " << set << std::endl;
    bool switched = set == WM_Result_OK;
    if ((records.At(target)->classification & kLeavesDynamicStates) != 0) {
        // Both the change and leaving dynamic state management must succeed.
        switched = pravik::power_manager::DisableDynamicStates(manager, records.At(0)) && switched;
    }
    if (!switched) {
        Error() << "CVarrowWattmodeControl::SetWMMode - error during setting new WM mode!!"
                << std::endl;
        return false;
    }
    bool result = pravik::power_manager::StoreScratchMode(*m_pDevice, mode, "");
    if (target != boot) {
        if (CSMCControl* smc = m_pDevice->GetSMCControl()) {
            smc->send_cmd(kNoDisplayMessage);
        }
        result = true;
    }
    return result;
}

bool CVarrowWattmodeControl::FinishModeChange(pravik::power_manager::PowerStateRecords& records,
                                              std::uint32_t target, std::uint32_t boot)
{
    if (target == boot) {
        ResetSMIOStatus();
    }
    if (pravik::power_manager::IsVideoDecoderState(*records.At(target))) {
        Debug() << "CVarrowWattmodeControl::SetWMMode - QVX state detected.. attempting to set "
                   "QVX clocks"
                << std::endl;
    }
    if (target != boot) {
        return true;
    }
    Debug() << "CVarrowWattmodeControl::SetWMMode() : target WM mode is 0, deinitializing "
               "hardware manager."
            << std::endl;
    if (DeinitializeHardwareManager()) {
        return true;
    }
    Error() << "CVarrowWattmodeControl::SetWMMode() : target WM mode is 0 but failed to "
               "deinitialize hardware manager."
            << std::endl;
    return false;
}

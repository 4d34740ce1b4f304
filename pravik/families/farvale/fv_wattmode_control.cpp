#include "pravik/families/farvale/fv_wattmode_control.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr std::uint32_t kBootClassification = 0x1;
constexpr std::uint32_t kLeaveBootModeMessage = 0x5E;
constexpr std::uint32_t kTargetAndCurrentState = 0x19B;
constexpr std::uint32_t kDefaultClock = 10000;

}  // namespace

CFVWattmodeControl::CFVWattmodeControl(CGraphicsDevice* device) : CTamselWattmodeControl(device)
{
    Debug() << "CFVWattmodeControl::CFVWattmodeControl()" << std::endl;
    std::uint32_t bootMemoryClock = kDefaultClock;
    if (CWattmodeTable* table = device->GetWattmodeTable()) {
        bootMemoryClock = table->GetClockInfoMemoryClock();
    }
    Warning() << "CFVWattmodeControl::CFVWattmodeControl() - workaround to patch all memory "
                 "clocks to boot memory clock enabled = "
              << std::dec << bootMemoryClock << std::endl;
}

// The boot mode from itself is left as it is.
bool CFVWattmodeControl::ChangeState(CWattmodeTable& table,
                                     pravik::power_manager::PowerStateRecords& records,
                                     std::uint32_t current, std::uint32_t target)
{
    const std::uint32_t boot = table.GetBootWMMode();
    if (current == boot && target == boot) {
        Debug() << std::dec << "CFVWattmodeControl::SetWMMode() - Target mode = " << target
                << " is boot state and current Wattmode mode is also boot state. No action "
                   "taken."
                << std::endl;
        return true;
    }
    return ChangeFromTo(GetManagerInstance()->hwMgr, records, current, target, boot);
}

bool CFVWattmodeControl::ChangeFromTo(ZYM_HwMgr* manager,
                                      pravik::power_manager::PowerStateRecords& records,
                                      std::uint32_t current, std::uint32_t target,
                                      std::uint32_t boot)
{
    const WM_Result ready = LeaveCurrentState(records, current, boot);
    bool result = false;
    if (ready != WM_Result_OK) {
        Error() << "CFVWattmodeControl::SetWMMode - not ready to set new WM mode!!" << std::endl;
    } else {
        result = SwitchState(manager, records, current, target, boot);
        ReportBus(records, target);
    }
    if (target == boot) {
        ResetSMIOStatus();
    }
    const ZYM_PowerState& next = *records.At(target);
    if (pravik::power_manager::IsVideoDecoderState(next)) {
        result = pravik::power_manager::SetDecoderClocks(*m_pDevice, next, Owner(),
                                                         "Failed to set VUV clocks!!") &&
                 result;
    }
    if (target == boot) {
        result = FinishAtBootMode() && result;
    }
    return result;
}

bool CFVWattmodeControl::SwitchState(ZYM_HwMgr* manager,
                                     pravik::power_manager::PowerStateRecords& records,
                                     std::uint32_t current, std::uint32_t target,
                                     std::uint32_t boot)
{
    Debug() << std::dec << "ZYM_SetPowerState : from = " << current << ", to = " << target
            << std::endl;
    Debug() << "ZYM_SetPowerState : vpAdjustedPowerStates[wmmode] before adjustment" << std::endl;
    dump_ZylJostra_PowerState(records.At(target));
    Debug() << "ZYM_ApplyStateAdjustRules : result = " << 1 << std::endl;
    Debug() << "ZYM_SetPowerState : vpAdjustedPowerStates[wmmode] after adjustment" << std::endl;
    dump_ZylJostra_PowerState(records.At(target));
    if (ZYM_DisplayConfigurationChanged(manager) != WM_Result_OK) {
        Warning() << "ZYM_DisplayConfigurationChanged() : returned failure." << std::endl;
    }
    const WM_Result set = ZYM_SetPowerState(manager, records.At(current), records.At(target));
    Debug() << std::dec << "ZYM_SetPowerState : result = " << set << std::endl;
    bool switched = set == WM_Result_OK;
    if ((records.At(target)->classification & kBootClassification) != 0) {
        switched = pravik::power_manager::DisableDynamicStates(manager, records.At(0));
    }
    if (!switched) {
        Error() << "CFVWattmodeControl::SetWMMode - error during setting new WM mode!!"
                << std::endl;
        return false;
    }
    bool result = pravik::power_manager::StoreScratchMode(*m_pDevice, target, "");
    if (target != boot) {
        if (CSMCControl* smc = m_pDevice->GetSMCControl()) {
            smc->send_cmd(kLeaveBootModeMessage);
        }
        result = true;
    }
    return result;
}

bool CFVWattmodeControl::FinishAtBootMode()
{
    Debug() << "CFVWattmodeControl::SetWMMode() : target WM mode is 0, deinitializing hardware "
               "manager."
            << std::endl;
    if (DeinitializeHardwareManager()) {
        return true;
    }
    Error() << "CFVWattmodeControl::SetWMMode() : target WM mode is 0 but failed to deinitialize "
               "hardware manager."
            << std::endl;
    return false;
}

std::size_t CFVWattmodeControl::ManagerStateBytes()
{
    const WM_Instance* instance = GetManagerInstance();
    return instance != nullptr && instance->hwMgr != nullptr
               ? ZYM_GetPowerStateSize(instance->hwMgr)
               : 0;
}

std::uint32_t CFVWattmodeControl::GetCurrentDPMState(std::uint32_t domain)
{
    return domain != 0 ? 0 : (m_pDevice->MMRegRead32(kTargetAndCurrentState) >> 4) & 0xF;
}

std::uint32_t CFVWattmodeControl::GetMaxNumDPMStates(std::uint32_t domain)
{
    if (domain != 0) {
        return 0;
    }
    return kDPMStates;
}

bool CFVWattmodeControl::QueryInferredStatesGeneration()
{
    return !pravik::toolroot::Environment()->isDriverWattmodeControlSupported(m_pDevice);
}

bool CFVWattmodeControl::OverrideParam(std::uint32_t displays)
{
    KIVO_SetDisplayConfigOverride(displays, 0, 0);
    return true;
}

namespace {

void DumpLevel(std::ostream& debug, const char* name, const ZylJostraPerformanceLevel& level)
{
    const std::string prefix = std::string("dump_ZylJostra_PowerState() - ") + name;
    debug << prefix << ".backbias    = " << level.backbias << std::endl;
    debug << prefix << ".engineClock = " << level.engineClock << std::endl;
    debug << prefix << ".lowPower    = " << level.lowPower << std::endl;
    debug << prefix << ".memoryClock = " << level.memoryClock << std::endl;
    debug << prefix << ".pcieGen2    = " << level.pcieGen2 << std::endl;
    debug << prefix << ".vddc        = " << level.vddc << std::endl;
    debug << prefix << ".vddci       = " << level.vddci << std::endl;
}

}  // namespace

// Read as the Jostra-shaped record whichever back end made the state; a shorter back-end
// part reads 0 past its end.
void CFVWattmodeControl::dump_ZylJostra_PowerState(ZYM_PowerState* state)
{
    auto debug = Debug();
    if (!debug) {
        return;
    }
    ZylJostraPowerState read{};
    std::memcpy(&read, ZYM_BackEndPartOf(state), std::min(sizeof read, ManagerStateBytes()));
    const ZylJostraPowerState* part = &read;
    debug << std::dec << "dump_ZylJostra_PowerState() - magic = " << part->magic << std::endl;
    DumpLevel(debug, "high", part->high);
    DumpLevel(debug, "medium", part->medium);
    DumpLevel(debug, "low", part->low);
    debug << "dump_ZylJostra_PowerState() - dcCompatible = " << part->dcCompatible << std::endl;
    debug << "dump_ZylJostra_PowerState() - QvxClocks.DCLK = " << part->QvxClocks.DCLK << std::endl;
    debug << "dump_ZylJostra_PowerState() - QvxClocks.VCLK = " << part->QvxClocks.VCLK << std::endl;
}

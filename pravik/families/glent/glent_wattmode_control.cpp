#include "pravik/families/glent/glent_wattmode_control.h"

#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/power/pooled_power_manager.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr const char* kOwner = "CGlentWattmodeControl";
constexpr std::uint32_t kModeArgumentBits = 0xFFFF;
// Decoder clocks of a video-decode state that is left: 100 MHz.
constexpr std::uint32_t kSleepDecoderClock = 10000;
constexpr std::uint32_t kDecoderClockSettable = 0x2;

using pravik::power_manager::PowerStateRecords;

}  // namespace

CGlentWattmodeControl::CGlentWattmodeControl(CGraphicsDevice* device) : CWattmodeControl(device)
{
    m_modeFlags = 1;
    Debug() << "CGlentWattmodeControl::CGlentWattmodeControl()" << std::endl;
    if (CWattmodeTable* table = device->GetWattmodeTable()) {
        m_bootMode = table->GetBootWMMode();
    } else {
        Error() << "CGlentWattmodeControl::CGlentWattmodeControl() - failed to obtain valid "
                   "CWattmodeTable instance. Assuming boot mode = 0"
                << std::endl;
    }
}

// A mode that cannot be read leaves the save file as it is.
CGlentWattmodeControl::~CGlentWattmodeControl()
{
    if (pravik::toolroot::Environment()->isDriverWattmodeControlSupported(m_pDevice) ||
        GetWattmodeModeFlags() == 0) {
        return;
    }
    std::uint32_t mode = 0;
    if (CGlentWattmodeControl::GetWMMode(&mode)) {
        pravik::power_manager::KeepPoolForNextProcess(*m_pDevice, mode == m_bootMode);
    }
}

bool CGlentWattmodeControl::GetWMMode(std::uint32_t* mode)
{
    return pravik::power_manager::ReadScratchMode(*m_pDevice, kOwner, mode);
}

CWattmodeTable* CGlentWattmodeControl::TableFor(const char* operation)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << "CGlentWattmodeControl::" << operation
                << "() - cannot obtain valid CWattmodeTable instance." << std::endl;
    }
    return table;
}

std::uint32_t CGlentWattmodeControl::CurrentModeOrBoot(CWattmodeTable& table)
{
    std::uint32_t mode = 0;
    return GetWMMode(&mode) ? mode : table.GetBootWMMode();
}

bool CGlentWattmodeControl::QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                              std::uint32_t detail)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        return false;
    }
    DumpWattmodeTable(Debug());
    return table->QueryWMMode(buffer, size, mode, detail);
}

void CGlentWattmodeControl::DumpWattmodeTable(std::ostream& stream)
{
    if (CWattmodeTable* table = m_pDevice->GetWattmodeTable()) {
        LogTable(stream, *table);
    }
}

// The SCLK is lowered and given back around the RLC load on every call; the RLC is not
// loaded when the clock could not be lowered.
bool CGlentWattmodeControl::InitializeHardwareManager()
{
    CWattmodeTable* table = TableFor("InitializeHardwareManager");
    if (table == nullptr) {
        return false;
    }
    if (SaveSCLK()) {
        LoadRLCMicroCode(false);
    }
    RestoreSCLK();
    if (m_bInitialized) {
        return true;
    }
    const auto restoreWanted = [this, table] {
        return CurrentModeOrBoot(*table) != table->GetBootWMMode() && GetWattmodeModeFlags() != 0;
    };
    const pravik::power_manager::BringUp how =
        pravik::power_manager::BringUpManager(*m_pDevice, restoreWanted, kOwner, &m_pInstance);
    m_bInitialized = how != pravik::power_manager::BringUp::kFailed;
    // A fresh manager does not know the state the hardware is in.
    m_bManagerInSync = how == pravik::power_manager::BringUp::kRestored;
    return m_bInitialized;
}

// A mode that cannot be read counts as one other than the boot mode: the manager stays up.
bool CGlentWattmodeControl::DeinitializeHardwareManager()
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << "CSorlenWattmodeControl::DeinitializeHardwareManager() - cannot obtain valid "
                   "CWattmodeTable instance."
                << std::endl;
        return false;
    }
    const pravik::power_manager::ShutDown done = pravik::power_manager::ShutDownManager(
        *m_pDevice, *table, m_pInstance, m_bInitialized, GetWattmodeModeFlags() != 0,
        [this](std::uint32_t* mode) { return GetWMMode(mode); }, kOwner,
        "failed to uninitialize wattmode via WM_UnInitialize().");
    if (done == pravik::power_manager::ShutDown::kDone) {
        m_bInitialized = false;
        m_bManagerInSync = false;
    }
    return done != pravik::power_manager::ShutDown::kRefused;
}

std::optional<std::uint32_t> CGlentWattmodeControl::ModeToChangeFrom(std::uint32_t count)
{
    std::uint32_t current = 0;
    if (!GetWMMode(&current)) {
        current = 0;
    }
    if (current < count) {
        return current;
    }
    if (UnknownModeIsBoot()) {
        Warning() << std::dec << ModeOwner() << "::SetWMMode() - current mode " << current
                  << " names none of the " << count << " table entries: taken as the boot mode "
                  << m_bootMode << "." << std::endl;
        return m_bootMode < count ? std::optional(m_bootMode) : std::nullopt;
    }
    Error() << std::dec << ModeOwner() << "::SetWMMode() - current mode " << current
            << " names none of the " << count << " table entries." << std::endl;
    return std::nullopt;
}

// A current mode that names no entry of the table is unknown: nothing changes and the result
// is false (unless the control takes it as the boot mode).
bool CGlentWattmodeControl::SetWMMode(std::uint32_t mode)
{
    if (!InitializeHardwareManager()) {
        return false;
    }
    CWattmodeTable* table = nullptr;
    ZYM_HwMgr* manager =
        pravik::power_manager::ModeChangeManager(*m_pDevice, m_pInstance, ModeOwner(), &table);
    if (manager == nullptr) {
        return false;
    }
    PowerStateRecords records(manager);
    const std::uint32_t target = mode & kModeArgumentBits;
    if (target >= records.Count()) {
        if (CStaticMemoryPoolManager* pool = pravik::power_manager::DevicePool(*m_pDevice)) {
            pool->BlockSave();
        }
        return false;
    }
    Debug() << std::dec << ModeOwner() << "::SetWMMode() WM mode = " << target << " is valid !!"
            << std::endl;
    const std::optional<std::uint32_t> from = ModeToChangeFrom(records.Count());
    if (!from) {
        return false;
    }
    const std::uint32_t current = *from;
    if (current == m_bootMode && target == m_bootMode) {
        Debug() << ModeOwner() << "::SetWMMode() - Target mode = " << target
                << " is boot state and current Wattmode mode is also boot state. No action taken."
                << std::endl;
        return true;
    }
    const bool ready = PrepareFrom(records, current);
    Debug() << std::dec << "CURRENT WM MODE = " << current << std::endl;
    SleepDecoderClocks(*records.At(current));
    bool result = false;
    if (!ready) {
        Debug() << "PRAVIK_ERROR : " << ModeOwner()
                << "::SetWMMode - not ready to set new WM mode!!" << std::endl;
    } else {
        AdjustTarget(manager, records, target);
        result = ChangeState(records, current, target);
    }
    result = SetDecoderClocks(*records.At(target)) && result;
    return (target != m_bootMode || FinishAtBootMode()) && result;
}

bool CGlentWattmodeControl::PrepareFrom(PowerStateRecords& records, std::uint32_t current)
{
    ZYM_HwMgr* manager = m_pInstance->hwMgr;
    ZYM_PowerState* state = records.At(current);
    if (current != m_bootMode) {
        if (GetWattmodeModeFlags() != 0 && m_bManagerInSync) {
            return true;
        }
        Debug() << "ZYM_DisableDynamicStateManagement : " << std::endl;
        const WM_Result disabled = ZYM_DisableDynamicStateManagement(manager, state);
        Debug() << "ZYM_DisableDynamicStateManagement : " << disabled << std::endl;
    }
    const WM_Result enabled = ZYM_EnableDynamicStateManagement(manager, state);
    Debug() << "ZYM_EnableDynamicStateManagement : result = " << enabled << std::endl;
    return enabled == WM_Result_OK;
}

bool CGlentWattmodeControl::ChangeState(PowerStateRecords& records, std::uint32_t current,
                                        std::uint32_t target)
{
    ZYM_HwMgr* manager = m_pInstance->hwMgr;
    Debug() << "ZYM_SetPowerState : from = " << current << ", to = " << target << std::endl;
    WM_Result set = ZYM_SetPowerState(manager, records.At(current), records.At(target));
    Debug() << "ZYM_SetPowerState : result = " << set << std::endl;
    if (records.At(target)->classification == pravik::power_manager::kDisablesDPMClassification) {
        Debug() << "Disable DPM : ZYM_DisableDynamicStateManagement " << std::endl;
        set = ZYM_DisableDynamicStateManagement(manager, records.At(0));
        Debug() << "Disable DPM : ZYM_DisableDynamicStateManagement = " << set << std::endl;
        if (set != WM_Result_OK) {
            Debug() << "ZYM_DisableDynamicStateManagement() : ZYM call returned failure."
                    << std::endl;
        }
    }
    if (set != WM_Result_OK) {
        Debug() << "PRAVIK_ERROR : " << ModeOwner()
                << "::SetWMMode - error during setting new WM mode!!" << std::endl;
        return false;
    }
    // The manager now holds the state the hardware is in.
    m_bManagerInSync = true;
    return pravik::power_manager::StoreScratchMode(*m_pDevice, target,
                                                   std::string(ModeOwner()) + "::SetWMMode() - ");
}

void CGlentWattmodeControl::SleepDecoderClocks(const ZYM_PowerState& state)
{
    if (!pravik::power_manager::IsVideoDecoderState(state)) {
        return;
    }
    Debug() << ModeOwner()
            << "::SetWMMode - QVX state detected as current state.. "
               "putting UPLL into sleep"
            << std::endl;
    CClockControl* clocks = m_pDevice->GetClockControl();
    if (clocks == nullptr) {
        Error() << ModeOwner() << "::SetWMMode - Failed to find method to turn UPLL off!!"
                << std::endl;
        return;
    }
    if ((clocks->QueryVCLK() & kDecoderClockSettable) == 0 ||
        (clocks->QueryDCLK() & kDecoderClockSettable) == 0) {
        Error() << ModeOwner() << "::SetWMMode - reset QVX clocks to 100Mhz!!" << std::endl;
        return;
    }
    if (!clocks->SetVCLK(kSleepDecoderClock, ClockFlags{})) {
        Error() << ModeOwner() << "::SetWMMode - Failed to reset VCLK to 100Mhz!!" << std::endl;
    }
    if (!clocks->SetDCLK(kSleepDecoderClock, ClockFlags{})) {
        Error() << ModeOwner() << "::SetWMMode - Failed to reset DCLK to 100Mhz!!" << std::endl;
    }
}

bool CGlentWattmodeControl::SetDecoderClocks(const ZYM_PowerState& state)
{
    if (!pravik::power_manager::IsVideoDecoderState(state)) {
        return true;
    }
    Debug() << ModeOwner()
            << "::SetWMMode - QVX state detected.. attempting to set QVX "
               "clocks"
            << std::endl;
    const std::uint32_t vclk = state.extraClock1;
    const std::uint32_t dclk = state.extraClock2;
    if (vclk == 0 || dclk == 0) {
        return true;
    }
    CClockControl* clocks = m_pDevice->GetClockControl();
    if (clocks == nullptr) {
        Error() << ModeOwner() << "::SetWMMode - Failed to find method to turn UPLL off!!"
                << std::endl;
        return false;
    }
    if ((clocks->QueryVCLK() & kDecoderClockSettable) == 0 ||
        (clocks->QueryDCLK() & kDecoderClockSettable) == 0) {
        Error() << ModeOwner() << "::SetWMMode - failed to set QVX clocks!" << std::endl;
        return false;
    }
    bool result = true;
    if (!clocks->SetVCLK(vclk, ClockFlags{})) {
        Error() << std::dec << ModeOwner() << "::SetWMMode - Failed to set VCLK to " << vclk / 100
                << std::endl;
        result = false;
    }
    if (!clocks->SetDCLK(dclk, ClockFlags{})) {
        Error() << std::dec << ModeOwner() << "::SetWMMode - Failed to set DCLK to " << dclk / 100
                << std::endl;
        result = false;
    }
    return result;
}

/*
 * Keeps a device's power-state manager usable across processes by holding it in a static memory
 * pool that can be saved to a file and restored. BringUpManager takes back a saved manager or
 * starts a new one, ModeChangeManager checks that one is ready for a mode change, and
 * KeepPoolForNextProcess or ShutDownManager settles what becomes of the save file. The current
 * mode comes from the driver or from a scratch register, and the table's boot mode decides whether
 * shutting down is allowed.
 */
#include "pravik/families/shared/power/pooled_power_manager.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/host/device_host.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/wattmode.h"

namespace pravik::power_manager {

namespace {

// The valid bit tells a recorded mode 0 from a register that holds no mode: 0x80000002 means mode
// 2, while 0x00000002 counts as empty.
constexpr std::uint32_t kModeValid = 1u << 31;
constexpr std::uint32_t kModeBits = 0xFF;

// The instance is taken to lie at the very start of the pool, so it must remain the first
// allocation after a reset. Its host context is bound again because the device object belongs to
// this process, not to the one that saved the pool.
WM_Instance* RestoreManager(CGraphicsDevice& device, CStaticMemoryPoolManager& pool)
{
    if (!pool.Restore()) {
        return nullptr;
    }
    auto* instance = static_cast<WM_Instance*>(pool.GetBufferAddress());
    pravik::powerstate::BindDevice(instance->hostContext, &device);
    return instance;
}

bool StartManager(CGraphicsDevice& device, CStaticMemoryPoolManager& pool, const char* owner,
                  WM_Instance** instance)
{
    void* block = nullptr;
    if (!pool.ResetAndAllocate(sizeof(WM_Instance), &block)) {
        return false;
    }
    *instance = static_cast<WM_Instance*>(block);
    **instance = WM_Instance{};
    // Binding has to follow the assignment above, which would wipe it, and come before
    // WM_Initialize, which works on the bound instance.
    pravik::powerstate::BindDevice((*instance)->hostContext, &device);
    const std::uint32_t result = WM_Initialize(*instance, 0);
    Debug() << std::dec << owner << "::InitializeHardwareManager() - WM_Initialize() = " << result
            << std::endl;
    // The hardware is set up only if WM_Initialize answered 1. On failure *instance already points
    // into the pool, so the return value, not the pointer, tells whether the manager is usable.
    return result == 1 && ZYM_SetupAsic((*instance)->hwMgr) == WM_Result_OK;
}

}  // namespace

CStaticMemoryPoolManager* DevicePool(CGraphicsDevice& device)
{
    return CStaticMemoryPoolManager::Instance(device.GetBusNumber(), device.GetDevFn());
}

bool ReadScratchMode(CGraphicsDevice& device, const char* owner, std::uint32_t* mode)
{
    CEnvironment* environment = pravik::toolroot::Environment();
    // When the driver is in charge its answer is final: neither the scratch register nor the table
    // is consulted.
    if (environment->isDriverWattmodeControlSupported(&device)) {
        return environment->GetCurrentWMState(&device, mode);
    }
    const std::uint32_t scratch = device.GetStatusScratchRegister();
    if (scratch == 0) {
        Error() << owner
                << "::GetWMMode() - Valid scratch register not found. PRAVIK cannot determine "
                   "current WM mode."
                << std::endl;
        return false;
    }
    const std::uint32_t value = device.MMRegRead32(scratch);
    if ((value & kModeValid) != 0) {
        *mode = value & kModeBits;
    } else {
        CWattmodeTable* table = device.GetWattmodeTable();
        if (table == nullptr) {
            Error() << owner << "::GetWMMode() - cannot obtain valid CWattmodeTable instance."
                    << std::endl;
            return false;
        }
        *mode = table->GetBootWMMode();
        // Recording the boot mode lets later reads take it from the register instead of the table.
        RecordScratchMode(device, scratch, *mode);
    }
    Debug() << owner << "::GetWMMode() - mode = " << *mode << std::endl;
    return true;
}

// The pool must exist before restoreWanted is even asked. A refused restore is not fatal: it logs
// an Error line and falls through to a fresh start, so kFailed means that there was no pool or
// that the start itself failed.
BringUp BringUpManager(CGraphicsDevice& device, const std::function<bool()>& restoreWanted,
                       const char* owner, WM_Instance** instance)
{
    CStaticMemoryPoolManager* pool = DevicePool(device);
    if (pool == nullptr) {
        Error() << owner << "::InitializeHardwareManager() - no memory pool for the device."
                << std::endl;
        return BringUp::kFailed;
    }
    // The manager, started or taken back, reaches the device through the host over the device
    // its instance names.
    pravik::powerstate::InstallDeviceHost();
    if (restoreWanted()) {
        *instance = RestoreManager(device, *pool);
        if (*instance != nullptr) {
            return BringUp::kRestored;
        }
        Error() << owner
                << "::InitializeHardwareManager() - presistent storage restore failed!!, "
                   "reverting to reinitialize."
                << std::endl;
    }
    return StartManager(device, *pool, owner, instance) ? BringUp::kStarted : BringUp::kFailed;
}

// The checks run from cheapest to irreversible: initialised, at boot mode, pool kept, and only
// then WM_UnInitialize. kKept means that shutdown was permitted but the manager was left
// untouched; kRefused also covers a failed WM_UnInitialize, in which case the save file stays.
ShutDown ShutDownManager(CGraphicsDevice& device, CWattmodeTable& table, WM_Instance* instance,
                         bool initialized, bool keepsPool,
                         const std::function<bool(std::uint32_t*)>& readMode, const char* owner,
                         const char* failure)
{
    if (!initialized) {
        Debug() << owner
                << "::DeinitializeHardwareManager() : deinitialization of hardware manager was "
                   "not necessary as hardware manager has not been initialized."
                << std::endl;
        return ShutDown::kRefused;
    }
    std::uint32_t mode = 0;
    // The mode is compared only after a successful read; otherwise the initial 0 could pass for a
    // boot mode of 0.
    if (!readMode(&mode) || mode != table.GetBootWMMode()) {
        Error() << owner
                << "::DeinitializeHardwareManager() : current mode is not zero and "
                   "deinitialization of hardware manager requested."
                << std::endl;
        return ShutDown::kRefused;
    }
    if (!keepsPool) {
        return ShutDown::kKept;
    }
    if (WM_UnInitialize(instance) != 1) {
        Error() << owner << "::DeinitializeHardwareManager() : " << failure << std::endl;
        return ShutDown::kRefused;
    }
    CStaticMemoryPoolManager* pool = DevicePool(device);
    // A missing pool or a failed deletion drops only the Debug line; the manager is already down,
    // so the result is still kDone.
    if (pool != nullptr && pool->DeleteSaveFile()) {
        Debug() << owner
                << "::DeinitializeHardwareManager() : deinitialization of hardware manager "
                   "completed successfully."
                << std::endl;
    }
    return ShutDown::kDone;
}

// A null return means that the mode change cannot go ahead. *table is written only once the
// instance and its hwMgr are known to exist, so on the first two failures it keeps the caller's
// value.
ZYM_HwMgr* ModeChangeManager(CGraphicsDevice& device, WM_Instance* instance, const char* owner,
                             CWattmodeTable** table)
{
    if (instance == nullptr) {
        Debug() << owner << "::SetWMMode() - wminstance is NULL." << std::endl;
        return nullptr;
    }
    if (instance->hwMgr == nullptr) {
        Debug() << owner << "::SetWMMode() - wminstance->hwMgr is NULL." << std::endl;
        return nullptr;
    }
    *table = device.GetWattmodeTable();
    if (*table == nullptr) {
        Debug() << owner << "::SetWMMode() - cannot obtain valid CWattmodeTable instance."
                << std::endl;
        return nullptr;
    }
    return instance->hwMgr;
}

void KeepPoolForNextProcess(CGraphicsDevice& device, bool atBootMode)
{
    CStaticMemoryPoolManager* pool = DevicePool(device);
    if (pool == nullptr) {
        return;
    }
    // Deleting at the boot mode keeps an older save from being restored later; in another mode the
    // manager's state has to outlive this process.
    if (atBootMode) {
        pool->DeleteSaveFile();
    } else {
        pool->Save();
    }
}

}  // namespace pravik::power_manager

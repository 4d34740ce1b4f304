#pragma once

#include <cstdint>
#include <functional>

class CGraphicsDevice;
class CStaticMemoryPoolManager;
class CWattmodeTable;
struct WM_Instance;
struct ZYM_HwMgr;

// The power-state manager of a control that keeps it in the device's static memory pool, and
// the current mode in the device's scratch register (bits 7:0, valid bit 31), as the Sorlen
// and APU controls do. owner is the control's class name, which starts the log lines.
namespace pravik::power_manager {

// The device's pool; null for a device beyond the pools.
CStaticMemoryPoolManager* DevicePool(CGraphicsDevice& device);

// The driver's state when the driver serves the device; else the scratch register's mode, the
// table's boot mode recorded there when it holds none. False with an Error line without a
// scratch register, or without a table when one is needed.
bool ReadScratchMode(CGraphicsDevice& device, const char* owner, std::uint32_t* mode);

// How a pooled manager came up.
enum class BringUp {
    kFailed,
    kRestored,  // taken back from the pool's save file, bound to the device
    kStarted,   // fresh at the pool's start, bound to the device, initialised and set up
};

// The manager taken back from the pool's save file when restoreWanted says an earlier
// process's manager is in charge (the pool refusing the file gives an Error line), else, or
// then, started afresh (kFailed when WM_Initialize or the setup does not answer 1). kFailed
// with an Error line when the device has no pool. *instance is the manager's record.
BringUp BringUpManager(CGraphicsDevice& device, const std::function<bool()>& restoreWanted,
                       const char* owner, WM_Instance** instance);

// What the shut-down of a pooled manager did.
enum class ShutDown {
    kRefused,  // not running, not at the boot mode, or WM_UnInitialize failed
    kKept,     // the mode flags are clear: the manager stays up
    kDone,     // uninitialised, the pool's save file deleted
};

// The manager shut down when it runs (else a Debug line) and the mode that readMode gives is
// the table's boot mode (else, or when it cannot be read, an Error line), only while
// keepsPool (the mode flags) is set; a failing WM_UnInitialize gives an Error line after
// "<owner>::DeinitializeHardwareManager() : " with failure.
ShutDown ShutDownManager(CGraphicsDevice& device, CWattmodeTable& table, WM_Instance* instance,
                         bool initialized, bool keepsPool,
                         const std::function<bool(std::uint32_t*)>& readMode, const char* owner,
                         const char* failure);

// The running manager's hardware manager and the device's table for a mode change; null with
// a Debug line after "<owner>::SetWMMode() - " when either is missing.
ZYM_HwMgr* ModeChangeManager(CGraphicsDevice& device, WM_Instance* instance, const char* owner,
                             CWattmodeTable** table);

// The pool saved for the next process when the device is not at its boot mode, its save file
// deleted when it is.
void KeepPoolForNextProcess(CGraphicsDevice& device, bool atBootMode);

}  // namespace pravik::power_manager

#pragma once

#include <cstdint>
#include <functional>

class CGraphicsDevice;
class CStaticMemoryPoolManager;
class CWattmodeTable;
struct WM_Instance;

// The power-state manager of a control that keeps it in the device's static memory pool, and
// the current mode in the device's scratch register (bits 7:0, valid bit 31), as the Sorlen
// and APU controls do. owner is the control's class name, which starts the log lines.
namespace pravik::sorlen {

// The device's pool; null for a device beyond the pools.
CStaticMemoryPoolManager* DevicePool(CGraphicsDevice& device);

// The driver's state when the driver serves the device; else the scratch register's mode, the
// table's boot mode recorded there when it holds none. False with an Error line without a
// scratch register, or without a table when one is needed.
bool ReadScratchMode(CGraphicsDevice& device, const char* owner, std::uint32_t* mode);

// The manager an earlier process left in the pool's save file, bound to the device; null when
// the pool refuses the file.
WM_Instance* RestoreManager(CGraphicsDevice& device, CStaticMemoryPoolManager& pool);

// A fresh manager at the pool's start, bound to the device (*instance), initialised and its
// hardware set up; true when both answer 1.
bool StartManager(CGraphicsDevice& device, CStaticMemoryPoolManager& pool, const char* owner,
                  WM_Instance** instance);

// Whether the manager may be shut down: it runs (else a Debug line) and the mode that
// readMode gives is the table's boot mode (else, or when it cannot be read, an Error line).
bool ManagerMayShutDown(CWattmodeTable& table, bool initialized,
                        const std::function<bool(std::uint32_t*)>& readMode, const char* owner);

// WM_UnInitialize (an Error line after "<owner>::DeinitializeHardwareManager() : " with
// failure when it does not answer 1), then the pool's save file deleted.
bool ShutDownManager(CGraphicsDevice& device, WM_Instance* instance, const char* owner,
                     const char* failure);

// The pool saved for the next process when the device is not at its boot mode, its save file
// deleted when it is.
void KeepPoolForNextProcess(CGraphicsDevice& device, bool atBootMode);

}  // namespace pravik::sorlen

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/base/byte_swap.h"
#include "pravik/frame/pravik_types.h"

class CDeviceAccess;
class CEnvironment;
class CGraphicsDevice;

// The library's root: finds the graphics devices on the PCI bus, owns one device object per
// supported device, hands out the handles that name them and remembers the active device.
// The exports may come from one thread after another: the active device is handed over
// between them without a lock.
//
// A handle is a token of this object, never an address: a non-zero 32-bit value issued when a
// device enters the device list and never issued again, so a handle kept past the device's
// life names no device instead of another one.
class CTool {
public:
    // The first call builds the tool, a later one costs a load.
    static CTool& Instance()
    {
        CTool* tool = IfBuilt();
        return tool != nullptr ? *tool : Build();
    }
    // The tool, or null before the first Instance().
    static CTool* IfBuilt() { return m_instance.load(std::memory_order_acquire); }

    // Releases what Release releases, unless the hardware service's teardown did already.
    ~CTool();
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    void SetActiveDevice(CGraphicsDevice* device)
    {
        m_activeDevice.store(device, std::memory_order_release);
    }
    CGraphicsDevice* GetActiveDevice() const
    {
        return m_activeDevice.load(std::memory_order_acquire);
    }
    CEnvironment* GetEnvironment() const { return m_pEnvironment.get(); }
    std::uint32_t GetDeviceCount() const { return static_cast<std::uint32_t>(m_Devices.size()); }
    // Number of display-class functions (function 0) the last PCI walk saw.
    std::uint32_t GetVGADeviceCount() const { return m_nVGADeviceCount; }

    // Checked access by list position: std::out_of_range outside the list.
    CGraphicsDevice* GetDevice(std::uint32_t index) const;
    // The handle of the device at a list position (checked like GetDevice).
    DeviceHandle GetDeviceHandle(std::uint32_t index) const;
    // The device a handle names, or null for 0 (never issued) and for a handle that names no
    // device. A machine holds a few devices: a scan costs less than a search.
    CGraphicsDevice* FindDeviceByHandle(DeviceHandle handle) const
    {
        const DeviceHandle* const first = m_DeviceHandles.data();
        const DeviceHandle* const last = first + m_DeviceHandles.size();
        for (const DeviceHandle* entry = first; entry != last; ++entry) {
            if (*entry == handle) {
                return m_Devices[static_cast<std::size_t>(entry - first)].get();
            }
        }
        return nullptr;
    }

    void EnumerateDevices();
    CGraphicsDevice* DetectDevice(std::uint8_t bus, std::uint8_t devfn);
    bool SearchDeviceAt(std::uint8_t bus, std::uint8_t devfn, std::uint32_t* index);
    void Deinitialize();
    // False, with a line, for a value above 256.
    bool SetEndOfBusNo(std::uint32_t busCount);

    bool GetReadROMFailedList(std::uint32_t* handles, std::uint32_t* count);
    bool GetROMReadFromFileList(std::uint32_t* handles, std::uint32_t* count);
    bool GetULPSEnabledList(std::uint32_t* indices, std::uint32_t* count);

private:
    CTool();
    [[gnu::noinline]] static CTool& Build();
    // The hardware service's teardown hook: the built tool releases its devices while the
    // service still serves their last accesses.
    static void ReleaseAtExit();
    // Deletes the devices, the environment and the system access object, and frees the memory
    // pools; once.
    void Release();

    void CountVGADevices(std::uint8_t bus, std::uint8_t devfn);
    void WalkPCIFunctions();
    void DetectAPUSystem();
    bool AppendAndInitialize(CGraphicsDevice* device, bool mayPark);
    void DropLastDevice(bool mayPark);
    void DeleteDevice(std::unique_ptr<CGraphicsDevice> device);
    void ReleaseParkedDevices();
    void DeleteAllDevices();

    std::vector<std::unique_ptr<CGraphicsDevice>> m_Devices;
    // Handle of each entry of m_Devices; ascending, since handles only grow and entries are
    // only appended or removed at the end.
    std::vector<DeviceHandle> m_DeviceHandles;
    // Devices refused while the display driver keeps them in the ultra-low-power state; they
    // are released when the next enumeration empties the list.
    std::vector<std::unique_ptr<CGraphicsDevice>> m_ULPSEnabledDevices;
    std::atomic<CGraphicsDevice*> m_activeDevice = nullptr;
    std::unique_ptr<CEnvironment> m_pEnvironment;
    std::unique_ptr<CDeviceAccess> m_pSystemAccess;
    std::uint32_t m_nVGADeviceCount = 0;
    bool m_bEnumerated = false;
    bool m_bReleased = false;
    DeviceHandle m_NextHandle = 1;
    static inline std::atomic<CTool*> m_instance = nullptr;
};

#pragma once

#include <atomic>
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
    static CTool& Instance();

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
    // The device a handle names, or null for 0 and for a handle that names no device.
    CGraphicsDevice* FindDeviceByHandle(DeviceHandle handle) const;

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
    DeviceHandle m_NextHandle = 1;
};


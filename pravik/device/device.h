#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDeviceAccess;

// One PCI function of a graphics device: where it sits, what the system gave it, its identity,
// its video BIOS image buffer and the access object every hardware access of it goes through.
class CDevice {
public:
    static constexpr std::size_t kVBIOSImageSize = 131072;
    static constexpr std::uint32_t kDefaultReferenceClock = 2700;

    CDevice(std::uint8_t bus, std::uint8_t devfn, std::uint64_t registerAperture,
            std::uint64_t memoryAperture, std::uint16_t ioBase);

    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    virtual std::uint32_t SetReferenceClock(std::uint32_t clock);
    virtual ~CDevice();
    virtual std::uint64_t GetRegisterAperture();
    virtual std::uint64_t GetMemoryAperture();
    virtual std::uint16_t GetIOBase();
    virtual std::uint8_t GetBusNumber();
    virtual std::uint8_t GetDevFn();
    virtual std::uint16_t GetDeviceID();
    virtual std::uint16_t GetVendorID();
    virtual std::uint16_t GetSubsystemID();
    virtual std::string& GetDeviceIDString();
    virtual std::uint32_t& GetDeviceIndex();
    virtual std::uint32_t GetLeakageID();
    virtual float GetLeakageCurrentValue();
    virtual std::uint64_t GetChipValue64();
    virtual std::vector<std::uint32_t>& GetVDDCList();
    virtual std::uint32_t GetVDDCListSize();
    virtual std::uint32_t GetReferenceClock();
    virtual bool PostASICIfNeeded() = 0;
    virtual std::uint32_t ReadIOReg32(std::uint16_t offset);
    virtual std::uint16_t ReadIOReg16(std::uint16_t offset);
    virtual std::uint8_t ReadIOReg8(std::uint16_t offset);
    virtual bool WriteIOReg32(std::uint16_t offset, std::uint32_t value);
    virtual bool WriteIOReg16(std::uint16_t offset, std::uint16_t value);
    virtual bool WriteIOReg8(std::uint16_t offset, std::uint8_t value);
    virtual std::uint32_t ReadPCIReg32(std::uint32_t reg);
    virtual std::uint16_t ReadPCIReg16(std::uint32_t reg);
    virtual std::uint8_t ReadPCIReg8(std::uint32_t reg);
    virtual bool WritePCIReg32(std::uint32_t reg, std::uint32_t value);
    virtual bool WritePCIReg16(std::uint32_t reg, std::uint16_t value);
    virtual bool WritePCIReg8(std::uint32_t reg, std::uint8_t value);
    virtual std::uint32_t ReadPCIExtReg32(std::uint32_t reg);
    virtual bool WritePCIExtReg32(std::uint32_t reg, std::uint32_t value);
    virtual void MicroSecondDelay(std::uint32_t microseconds);
    virtual std::uint8_t FindPCIExpressCapability();
    virtual void SaveDeviceState();
    virtual void RestoreDeviceState();
    virtual std::uint32_t GetDeviceInitializationStatus(std::uint32_t* status);
    virtual bool StopDisplayControllers();
    virtual bool RestoreDisplayControllers();
    virtual bool IsDeviceOperational();
    virtual void DeleteControls() = 0;

    void SetDeviceIndex(std::uint32_t index) { m_DeviceIndex = index; }
    // The access object every hardware access of the device goes through; configuration
    // space of any function and physical memory too.
    CDeviceAccess& GetDeviceAccess() { return *m_pDeviceAccess; }

    // Set by a family's initialisation when the display driver keeps the device in its
    // ultra-low-power state; the device discovery parks such devices.
    bool IsULPSEnabledDevice() const { return m_bULPSEnabled; }

protected:
    CDeviceAccess& Access() { return *m_pDeviceAccess; }

    std::unique_ptr<CDeviceAccess> m_pDeviceAccess;
    std::uint8_t m_BusNumber;
    std::uint8_t m_DevFn;
    std::uint64_t m_RegisterAperture;
    std::uint64_t m_MemoryAperture;
    std::uint16_t m_IOBase;
    std::uint32_t m_ImageSourceAddress = 0;
    std::array<std::uint8_t, kVBIOSImageSize> m_VBIOSImage{};
    std::uint32_t m_MethodImageSize = 0;
    std::uint16_t m_DeviceID = 0;
    std::uint16_t m_VendorID = 0;
    std::uint16_t m_SubsystemID = 0;
    bool m_bRegisterAccessThroughIO = false;
    std::uint32_t m_DeviceIndex = 0;
    std::string m_DeviceIDString;
    std::uint64_t m_ChipValue = 0;
    std::uint32_t m_LeakageID = 0;
    float m_LeakageCurrentValue = 0.0f;
    bool m_bULPSEnabled = false;
    bool m_bInitialized = false;
    std::vector<std::uint32_t> m_VDDCList;
    bool m_bReferenceClockKnown = false;
    std::uint32_t m_ReferenceClock = kDefaultReferenceClock;
    bool m_bIndirectRegisterBusy = false;
    std::uint32_t m_ImageSize = 0;
    std::uint32_t m_InitializationStatus = 0;

private:
    std::uint16_t ReadIdentityWord(std::uint32_t reg);
    void BuildDeviceIDString();
};

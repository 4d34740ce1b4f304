#pragma once

#include <cstdint>
#include <memory>

#include "pravik/device/device.h"

class CBacoControl;
class CNexilControl;

// The device class every ASIC family derives from: register access, initialisation and the
// controls of the device, which it owns.
class CGraphicsDevice : public CDevice {
public:
    CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint64_t registerAperture,
                    std::uint64_t memoryAperture, std::uint16_t ioBase);
    // The form the family factories call: apertures as low and high halves.
    CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                    std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                    std::uint32_t memoryApertureHigh, std::uint16_t ioBase);
    ~CGraphicsDevice() override;

    void DeleteControls() override;

    // Brings the device up; false means the device cannot be used. May throw.
    virtual bool Initialize() = 0;
    virtual CBacoControl* GetBacoControl();
    virtual CNexilControl* GetNexilControl();
    virtual std::uint32_t MMRegRead32(std::uint32_t index);
    virtual void MMRegWrite32(std::uint32_t index, std::uint32_t value);
    virtual bool GetDeviceStatusFlag(bool* flag);
    virtual bool IsInBaco(bool* inBaco);
    virtual bool GetDeviceStatusValue(double* value);

    std::uint32_t ReadMMReg32(std::uint32_t offset);
    void WriteMMReg32(std::uint32_t offset, std::uint32_t value);

    // Dword index of the scratch register that records the ASIC initialisation; 0 for none.
    std::uint32_t GetStatusScratchRegister() const { return m_StatusScratchRegister; }
    bool IsROMReadFromFile() const { return m_bROMReadFromFile; }

protected:
    static constexpr std::uint32_t kMMIndexOffset = 0;
    static constexpr std::uint32_t kMMDataOffset = 4;
    // Registers from this byte offset on are reached through the index/data pair.
    static constexpr std::uint32_t kDirectRegisterLimit = 0x10000;

    std::uint32_t m_StatusScratchRegister = 0;
    bool m_bROMReadFromFile = false;
    std::unique_ptr<CBacoControl> m_pBacoControl;
    std::unique_ptr<CNexilControl> m_pNexilControl;
    bool m_bNexilControlTried = false;
};

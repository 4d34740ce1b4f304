#pragma once

#include <cstdint>

class CGraphicsDevice;

// Bus-active-chip-off of a device: the chip is powered down while its bus link stays up.
class CBacoControl {
public:
    explicit CBacoControl(CGraphicsDevice* device) : m_pDevice(device) {}
    virtual ~CBacoControl() = default;

    CBacoControl(const CBacoControl&) = delete;
    CBacoControl& operator=(const CBacoControl&) = delete;

    virtual bool Enable2(std::uint32_t /*a*/, std::uint32_t /*b*/, std::uint32_t /*c*/)
    {
        return false;
    }
    virtual bool Enable() = 0;
    virtual bool Disable() = 0;
    virtual bool DisableWithChipInit() = 0;
    virtual bool Capable() = 0;
    // True while the device is in BACO.
    virtual bool Status() = 0;
    virtual std::uint32_t GetTimeElaspedAfterFREnON() { return 0; }

protected:
    CGraphicsDevice* m_pDevice;
};

#pragma once

#include <cstdint>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/display/display_pause.h"

// The device object of the oldest family, built by the tool root's device detection for the
// maker's devices 0x7100-0x72FF that no family registers. It reaches registers through the
// byte-offset accessors, has PLL (2/3) and memory-controller (28/29) index spaces and builds
// three controls of its own: the hardware I2C engine and the video BIOS clock and voltage
// controls.
class CMekkoGraphicsDevice : public CGraphicsDevice {
public:
    CMekkoGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                         std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                         std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    bool PostASICIfNeeded() override;
    bool TestRegAperture() override;
    // Once; a constructor that throws reaches the caller.
    bool Initialize() override;
    std::uint32_t ReadPCIEReg32(std::uint32_t index) override;
    virtual void WritePCIEReg32(std::uint32_t index, std::uint32_t value);
    // Reads 64 KB through the expansion-ROM BAR with the ROM clock on.
    bool ReadVBIOSFromROM(std::uint32_t flags) override;
    void DisableDisplays() override;
    void EnableDisplays() override;
    bool IsGUIIdle() override;
    bool CheckMCIdle() override;
    virtual std::uint32_t ReadPLLReg32(std::uint32_t index);
    virtual void WritePLLReg32(std::uint32_t index, std::uint32_t value);
    virtual std::uint32_t ReadMCReg32(std::uint32_t index);
    virtual void WriteMCReg32(std::uint32_t index, std::uint32_t value);

private:
    std::uint32_t Reg(std::uint32_t index) { return ReadMMReg32(index * 4); }
    void SetReg(std::uint32_t index, std::uint32_t value) { WriteMMReg32(index * 4, value); }
    bool InitializeDevice();

    CDisplayPause m_DisplayPause;
};

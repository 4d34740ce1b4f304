#pragma once

#include <cstdint>
#include <memory>

#include "pravik/device/graphics_device.h"

// What a family device of the Ravo generation gives the steps its base classes take for it.
struct DiscreteGpuDeviceLayout {
    // The class the lines of these steps name ("CRavoGraphicsDevice").
    const char* className;
    // The video BIOS scratch register, also the target of the aperture test's patterns.
    std::uint32_t scratchRegister;
    // The aperture test gives the scratch register its value back also after a failed pattern.
    bool restoreScratchOnFailure;
    // The Debug line before the power-state table is built ("== Wattmode Table ==").
    const char* wattmodeTableBanner;
};

// What the Ravo chips and their discrete successors (the Sorlen and Tamsel families) keep at the
// same registers: the PCIe port's index/data pair (dwords 12 and 13), the graphics engine's busy
// bit (dword 8196 bit 31), the memory controller's busy bits (dword 916 bits 13:9) and the
// configuration mirror and scratch register of the aperture test. They all measure their clocks
// with counters of their own and build the power-state table of the video BIOS on first use.
class CDiscreteGpuDevice : public CGraphicsDevice {
public:
    // Deletes the power-state control, then its table, before the other controls.
    ~CDiscreteGpuDevice() override;

    std::uint32_t ReadPCIEReg32(std::uint32_t index) override;
    virtual void WritePCIEReg32(std::uint32_t index, std::uint32_t value);
    bool IsGUIIdle() override;
    bool CheckMCIdle() override;
    bool IsRealTimeClockSupported() override;
    bool TestRegAperture() override;
    // The power-state table of the video BIOS, built on the first call only (null when that
    // failed or the device has no image).
    CWattmodeTable* GetWattmodeTable() override;

protected:
    // The layout and the seven values of the family factory.
    CDiscreteGpuDevice(const DiscreteGpuDeviceLayout& layout, std::uint8_t bus, std::uint8_t devfn,
                       std::uint32_t registerApertureLow, std::uint32_t registerApertureHigh,
                       std::uint32_t memoryApertureLow, std::uint32_t memoryApertureHigh,
                       std::uint16_t ioBase);

    const char* ClassName() const { return m_generationLayout.className; }
    // The family's table over the image, null with its lines when there is none.
    virtual std::unique_ptr<CWattmodeTable> BuildWattmodeTable(const std::uint8_t* image) = 0;

private:
    const DiscreteGpuDeviceLayout& m_generationLayout;
    bool m_bWattmodeTableBuilt = false;
};

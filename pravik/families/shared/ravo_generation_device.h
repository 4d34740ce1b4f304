#pragma once

#include <cstdint>

#include "pravik/device/graphics_device.h"

// What the Ravo chips and their discrete successors (the Sorlen and Tamsel families) keep at the
// same registers: the PCIe port's index/data pair (dwords 12 and 13), the graphics engine's busy
// bit (dword 8196 bit 31) and the memory controller's busy bits (dword 916 bits 13:9).
class CRavoGenerationDevice : public CGraphicsDevice {
public:
    using CGraphicsDevice::CGraphicsDevice;

    std::uint32_t ReadPCIEReg32(std::uint32_t index) override;
    virtual void WritePCIEReg32(std::uint32_t index, std::uint32_t value);
    bool IsGUIIdle() override;
    bool CheckMCIdle() override;
};

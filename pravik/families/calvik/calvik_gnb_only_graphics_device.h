#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_graphics_device.h"

// The graphics north bridge of a Calvik APU whose graphics function is not on the bus, built by
// the enumeration at 0:0.0 with no aperture, I/O range or video BIOS. The SMU lies behind the
// host bridge's configuration dwords 0xB8 (address) and 0xBC (data); MM registers are reached
// through the SMU's windows onto them: 0xE0001A00 + 4i for i of 0x180-0x27F, 0x80080000 + 4i
// for the others below 0x10000. The power-state, video-decoder, reset and display-counter
// controls are absent.
class CCalvikGraphicsDeviceGNBOnly : public CCalvikGraphicsDevice {
public:
    using CCalvikGraphicsDevice::CCalvikGraphicsDevice;

    // The 100 MHz reference clock; no aperture to detect, no way to fail.
    bool Initialize() override;
    // A CCalvikClockControlGNBOnly.
    CClockControl* GetClockControl() override;
    CWattmodeControl* GetWattmodeControl() override { return nullptr; }
    CQVXControl* GetQVXControl() override { return nullptr; }
    CResetControl* GetResetControl() override { return nullptr; }
    CDCCounterControl* GetDCCounterControl() override { return nullptr; }
    // An index of 0x10000 or more gives 0 (read) or nothing (write) with an Error line.
    std::uint32_t MMRegRead32(std::uint32_t index) override;
    // Registers are reached through the SMU, one at a time.
    std::uint32_t MMRegReadMany(std::uint32_t, std::uint32_t*, std::uint32_t) override { return 0; }
    void MMRegWrite32(std::uint32_t index, std::uint32_t value) override;
    bool ReadROM(std::uint8_t /*sources*/, std::uint32_t /*flags*/) override { return false; }
    bool IsGUIIdle() override { return true; }
    bool IsGNBOnly() override { return true; }

    // The host bridge's SMU pair; a failed access throws std::runtime_error.
    std::uint32_t FamilySMUINDConfigRegRead32(std::uint32_t offset) override;
    void FamilySMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    // The SMC_IND1 pair is in the missing aperture: the family's access serves it.
    std::uint32_t SMUINDConfigRegRead32_SMC_IND1(std::uint32_t offset) override
    {
        return FamilySMUINDConfigRegRead32(offset);
    }
    void SMUINDConfigRegWrite32_SMC_IND1(std::uint32_t offset, std::uint32_t value) override
    {
        FamilySMUINDConfigRegWrite32(offset, value);
    }
};

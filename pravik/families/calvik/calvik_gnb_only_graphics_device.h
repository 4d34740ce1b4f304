#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_graphics_device.h"
#include "pravik/families/shared/device/gnb_only_device.h"

// The graphics north bridge of a Calvik APU whose graphics function is not on the bus, built by
// the enumeration at 0:0.0 with no aperture, I/O range or video BIOS. The SMU lies behind the
// host bridge's configuration dwords 0xB8 (address) and 0xBC (data); MM registers are reached
// through the SMU's windows onto them: 0xE0001A00 + 4i for i of 0x180-0x27F, 0x80080000 + 4i
// for the others below 0x10000.
class CCalvikGraphicsDeviceGNBOnly : public CGNBOnlyDevice<CCalvikGraphicsDevice> {
public:
    using CGNBOnlyDevice::CGNBOnlyDevice;

    // The 100 MHz reference clock; no aperture to detect, no way to fail.
    bool Initialize() override;
    // A CCalvikClockControlGNBOnly.
    CClockControl* GetClockControl() override;
    // An index of 0x10000 or more gives 0 (read) or nothing (write) with an Error line.
    std::uint32_t MMRegRead32(std::uint32_t index) override;
    void MMRegWrite32(std::uint32_t index, std::uint32_t value) override;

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

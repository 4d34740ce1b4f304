#pragma once

#include <cstdint>

#include "pravik/families/shared/device/gnb_only_device.h"
#include "pravik/families/tezlin/tezlin_graphics_device.h"

// The graphics north bridge of a Tezlin APU whose graphics function is not on the bus, built by
// the enumeration at 0:0.0 with no aperture, I/O range or video BIOS. The SMU lies behind the
// host bridge's configuration dwords 0xB8 (address) and 0xBC (data), each access under the SMU
// index lock; MM registers below 0x10000 through the SMU's window 0x80080000 + 4i. The controls
// that need the graphics function or a video BIOS image are absent.
class CTezlinGraphicsDeviceGNBOnly : public CGNBOnlyDevice<CTezlinGraphicsDevice> {
public:
    using CGNBOnlyDevice::CGNBOnlyDevice;

    // The 100 MHz reference clock; no aperture to detect, no way to fail.
    bool Initialize() override;
    // A CTezlinClockControlGNBOnly.
    CClockControl* GetClockControl() override;
    CClockControl* GetWattmodeClockControl() override { return nullptr; }
    CMcControl* GetMCControl() override { return nullptr; }
    CDisplayControl* GetDisplayControl() override { return nullptr; }
    CQVNControl* GetQVNControl() override { return nullptr; }
    CHWIDControl* GetHWIDControl() override { return nullptr; }
    CSMCControl* GetSMCControl() override { return nullptr; }
    CWattmodeTable* GetWattmodeTable() override { return nullptr; }
    CPowerManagementControl* GetPowerManagementControl() override { return nullptr; }
    CRegCaptureControl* GetRegCaptureControl() override { return nullptr; }
    CNexilControl* GetNexilControl() override { return nullptr; }
    // An index of 0x10000 or more gives 0 (read) or nothing (write) with an Error line.
    std::uint32_t MMRegRead32(std::uint32_t index) override;
    void MMRegWrite32(std::uint32_t index, std::uint32_t value) override;

    // The host bridge's SMU pair under lock 0; std::runtime_error, with no access, when the lock
    // is not taken or a configuration access fails.
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override;
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
};

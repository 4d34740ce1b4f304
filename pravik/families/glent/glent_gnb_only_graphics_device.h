#pragma once

#include <cstdint>

#include "pravik/families/glent/glent_graphics_device.h"

// The graphics north bridge of a Pelgar or Drevin APU whose graphics function is not on the
// bus, built by the enumeration at 0:0.0 with no aperture, I/O range or video BIOS. MM
// registers are reached through SMU BIOS service 11 (request block RCU 0x600/0x604/0x608, data
// RCU 0x650), the RCU through SMU configuration registers 11 (select), 5 and 6 (data); the
// device's own I/O ports and configuration space are not available.
class CGlentGraphicsDeviceGNBOnly : public CGlentGraphicsDevice {
public:
    using CGlentGraphicsDevice::CGlentGraphicsDevice;
    // The Wattmode control and table go first, while the SMU register paths of this class still
    // serve their last reads (the Glent ones would reach for the missing aperture).
    ~CGlentGraphicsDeviceGNBOnly() override;

    // Each logs "CGlentGraphicsDeviceGNBOnly::<operation>() not available." to Error; reads
    // give 0, writes false.
    std::uint32_t ReadIOReg32(std::uint16_t offset) override;
    std::uint16_t ReadIOReg16(std::uint16_t offset) override;
    std::uint8_t ReadIOReg8(std::uint16_t offset) override;
    bool WriteIOReg32(std::uint16_t offset, std::uint32_t value) override;
    bool WriteIOReg16(std::uint16_t offset, std::uint16_t value) override;
    bool WriteIOReg8(std::uint16_t offset, std::uint8_t value) override;
    std::uint32_t ReadPCIReg32(std::uint32_t reg) override;
    std::uint16_t ReadPCIReg16(std::uint32_t reg) override;
    std::uint8_t ReadPCIReg8(std::uint32_t reg) override;
    bool WritePCIReg32(std::uint32_t reg, std::uint32_t value) override;
    bool WritePCIReg16(std::uint32_t reg, std::uint16_t value) override;
    bool WritePCIReg8(std::uint32_t reg, std::uint8_t value) override;

    bool TestRegAperture() override { return false; }
    // The 100 MHz reference clock; no aperture to detect, no way to fail.
    bool Initialize() override;
    // A CGlentClockControlGNBOnly; the Wattmode control stays as it is.
    CClockControl* GetClockControl() override;
    // A failed service gives 0 (read) or nothing (write) with an Error line.
    std::uint32_t MMRegRead32(std::uint32_t index) override;
    // Registers are reached through the SMU, one at a time.
    std::uint32_t MMRegReadMany(std::uint32_t, std::uint32_t*, std::uint32_t) override { return 0; }
    void MMRegWrite32(std::uint32_t index, std::uint32_t value) override;
    bool IsROMImageAvailable() override { return false; }
    bool IsGUIIdle() override { return true; }
    bool CheckMCIdle() override { return true; }
    bool IsGNBOnly() override { return true; }
    std::uint32_t RCUINDRegRead32(std::uint32_t offset) override;
    void RCUINDRegWrite32(std::uint32_t offset, std::uint32_t value) override;

private:
    // The request block of service 11 for a read or write of the MM dword.
    void WriteServiceRequest(std::uint32_t index, bool write);
};

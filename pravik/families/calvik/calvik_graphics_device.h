#pragma once

#include <cstdint>
#include <optional>

#include "pravik/families/glent/glent_graphics_device.h"

// The device object of a Calvik APU's graphics, the second APU generation. Its SMU lies behind
// the SMC_IND1 pair (MM 0x82 address, 0x83 data), which every SMU access of the device model
// takes; the SMU BIOS service request uses SMU 0xE0003000/0xE0003004. The RCU pair of the Glent
// generation is gone: its calls log a software error and throw std::logic_error. NBMISC
// failures are logged, not thrown.
class CCalvikGraphicsDevice : public CGlentGraphicsDevice {
public:
    CCalvikGraphicsDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerApertureLow,
                          std::uint32_t registerApertureHigh, std::uint32_t memoryApertureLow,
                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

    bool Initialize() override;
    // The measured engine clock (5) and link clock (4); true even when one reads 0, which
    // logs the clocks to Error too.
    bool GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* linkClock,
                              std::uint32_t unused) override;
    // Clock ids 0-6 of the test counter (6: ECLK).
    bool GetClockFromCounter(char* name, std::uint32_t counterId, std::uint32_t* clock) override;
    // The low byte of SMU 0x1F15C.
    bool GetDeviceStatusValue(double* value) override;
    std::uint32_t GetClockMeasured(std::uint32_t clockId) override;

    std::uint32_t SMUINDConfigRegRead32(std::uint32_t offset) override
    {
        return SMUINDConfigRegRead32_SMC_IND1(offset);
    }
    void SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override
    {
        SMUINDConfigRegWrite32_SMC_IND1(offset, value);
    }
    // The family's SMU access: the SMC_IND1 pair after a Debug line of the offset.
    std::uint32_t FamilySMUINDConfigRegRead32(std::uint32_t offset) override;
    void FamilySMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    std::uint32_t ReadRCUIND32(std::uint32_t offset) override;
    void WriteRCUIND32(std::uint32_t offset, std::uint32_t value) override;
    std::uint32_t RCUINDRegRead32(std::uint32_t offset) override;
    void RCUINDRegWrite32(std::uint32_t offset, std::uint32_t value) override;
    // A failed access logs its Error line: a read gives 0, a write stops there.
    std::uint32_t ReadNBMISC(std::uint32_t index) override;
    void WriteNBMISC(std::uint32_t index, std::uint32_t value) override;
    // Waits for ready (0xE0003004 bit 1), inverts bit 0 of 0xE0003000 with the index in bits
    // 16:1, then waits for done (bit 0) and ready. False when a wait ends unanswered.
    bool SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex) override;
    bool SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex) override;
    // Initialises the device first.
    bool UpdateReferenceClock() override;

    virtual std::uint32_t SMUINDConfigRegRead32_SMC_IND1(std::uint32_t offset);
    virtual void SMUINDConfigRegWrite32_SMC_IND1(std::uint32_t offset, std::uint32_t value);

    // The control getters (calvik_graphics_device_getters.cpp).
    CClockControl* GetClockControl() override;
    CClockControl* GetWattmodeClockControl() override;
    // A plain CVoltageControl when the Calvik one cannot be built.
    CVoltageControl* GetVoltageControl() override;
    CResetControl* GetResetControl() override;
    // CCalvikDCCounterControl.
    CDCCounterControl* GetDCCounterControl() override;
    CQVXControl* GetQVXControl() override;
    CQVNControl* GetQVNControl() override;
    CSMCControl* GetSMCControl() override;
    // CCalvikGNBDPMControl.
    CGNBDPMControl* GetGNBDPMControl() override;
    CThermalControl* GetThermalControl() override;
    CPowerManagementControl* GetPowerManagementControl() override;

protected:
    // Where a toggled SMU BIOS service lies: the request, its status and, when the generation
    // has one, the argument written before the request.
    struct ServiceRegisters {
        std::uint32_t request;
        std::uint32_t status;
        std::optional<std::uint32_t> argument;
    };
    // Through SMUINDConfigRegRead32/Write32: waits for ready (status bit 1), writes the argument,
    // inverts bit 0 of the request with the index in bits 16:1, then waits for done (bit 0) and
    // ready. False when a wait ends unanswered.
    bool RequestToggledService(const ServiceRegisters& registers, std::uint32_t serviceIndex,
                               std::uint32_t argument = 0);
    // The SMC_IND1 pair without a log line.
    std::uint32_t ReadSmcInd1(std::uint32_t offset);
    void WriteSmcInd1(std::uint32_t offset, std::uint32_t value);
    // CCalvikWattmodeControl.
    std::unique_ptr<CWattmodeControl> NewWattmodeControl() override;
    // With the voltage control, whose GNB levels give the table's VDDNBs.
    std::unique_ptr<CWattmodeTable> NewWattmodeTable(const std::uint8_t* image) override;

private:
    // Reads the status until the bit is set; false after the bound.
    bool WaitForServiceStatus(std::uint32_t status, std::uint32_t bit);
};

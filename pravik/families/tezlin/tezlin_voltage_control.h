#pragma once

#include <cstdint>

#include "pravik/families/shared/voltage/apu_service_voltage_requests.h"
#include "pravik/families/shared/voltage/apu_svi_voltage_control.h"

// The voltage control of Tezlin APUs: VDDNB and the GNB voltage. The serial voltage interface
// runs in SVI2 (8-bit VIDs) or in the first generation (7-bit VIDs, 124 and above 0 V), as SMU
// 0x3F9D8 bit 29 says when the control is built. VDDNB is read from the NB P-state status
// (D18F5x174) and set by walking the NB P-states to the VID when it drops, then through SMU
// service 0x3A with the voltage in 0.25 mV units; the SMU's own VID is in 0xC0200090/94. The
// board rails and the level apply are not the APU's: they throw std::logic_error.
class CTezlinVoltageControl : public CApuServiceVoltageRequests<CApuSviVoltageControl> {
public:
    explicit CTezlinVoltageControl(CGraphicsDevice* device);

    // Volts outside 0 to 1.55 V are refused before anything is written.
    bool SetVDDNB(double volts, std::uint32_t flags) override;
    std::uint32_t GetGNBVoltageInterface() override { return 1; }
    bool GNBVoltage2BitVIDSupported() override { return true; }
    bool GetGNBVoltageLevel(std::uint32_t level, double* volts) override;
    // The level is not used: the voltage goes to the SMU as for VDDNB, without the UNB walk.
    bool SetGNBVoltageLevel(std::uint32_t level, double volts) override;

    // Bits 8:1 of 0xC0200094 while 0xC0200090 bit 0 says they hold; else 0.
    std::uint32_t GetSMUGNBVID() override;

private:
    // Message 0x125 to the SMC, when the device has one; a refusal is only a Warning line.
    void ClearDriverRequest(double volts);
    // Service 0x3A with the volts, then the SMU's VID compared with the target (a mismatch is
    // only an Error line); the lines name the operation.
    bool RequestVoltage(const char* operation, double volts, std::uint32_t target);
};

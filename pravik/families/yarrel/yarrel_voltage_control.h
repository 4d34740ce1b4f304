#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_voltage_control.h"
#include "pravik/families/shared/voltage/apu_service_voltage_requests.h"

// The voltage control of Yarrel APUs: the Calvik control with the Tezlin way of setting the
// GNB voltage. The serial voltage interface runs in SVI2 or in the first generation (7-bit
// VIDs, 124 and above 0 V), as SMU 0x1F428 bit 29 says when the control is built. VDDNB is read
// from the NB P-state status and set by walking the NB P-states to the VID when it drops, then
// through SMU service 0x3B with the voltage in millivolts; the SMU's own VID is 0xC0200094 bits
// 8:1, whatever the valid bit 0 of 0xC0200090 says. A GNB voltage level's VID comes from the
// video BIOS, but levels are not set here.
class CYarrelVoltageControl : public CApuServiceVoltageRequests<CCalvikVoltageControl> {
public:
    explicit CYarrelVoltageControl(CGraphicsDevice* device);

    // Volts outside 0 to 1.55 V are refused before anything is written; the flags choose
    // nothing.
    bool SetVDDNB(double volts, std::uint32_t flags) override;
};

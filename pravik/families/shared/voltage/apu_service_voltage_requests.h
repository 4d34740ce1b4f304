#pragma once

#include <cstdint>

#include "pravik/device/graphics_device.h"

// The GNB voltage requests of the APUs whose SMU sets the GNB voltage through a BIOS service,
// over the family's voltage control Base (a CApuSviVoltageControl whose layout names the
// service): ids 6 (the SMU's VID), 7 (the UNB's) and 8 (VDDNB) read; a set sends the VID's
// voltage, whatever the id and the flags; any volts from 0 up have a VID.
template <class Base>
class CApuServiceVoltageRequests : public Base {
public:
    using Base::Base;

    bool GetGNBVoltageRequest(std::uint32_t id, std::uint32_t* vid, double* volts, bool* forced,
                              bool* valid) override
    {
        return this->GetServiceClientRequest(
            id, [this] { return GetSMUGNBVID(); }, vid, volts, forced, valid);
    }
    bool SetGNBVoltageRequest(std::uint32_t id, std::uint32_t vid, std::uint32_t forced,
                              bool /*valid*/) override
    {
        return this->SendServiceVoltage(id, vid, forced);
    }

    // Volts above 1.55 V give VID 0; no number and negative volts have no VID.
    bool VoltToSVID(double volts, std::uint32_t* vid) override
    {
        return this->VidOfVoltsFromZero(volts, vid);
    }

    // The VID the SMU runs the GNB at: bits 8:1 of SMU 0xC0200094.
    virtual std::uint32_t GetSMUGNBVID()
    {
        constexpr std::uint32_t kSmuVid = 0xC0200094;
        return (this->m_pDevice->SMUINDConfigRegRead32(kSmuVid) >> 1) & 0xFF;
    }
};

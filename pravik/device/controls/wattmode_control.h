#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// Power-state modes and DPM levels of a device.
class CWattmodeControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // The current power-state mode number; false in the base.
    virtual bool GetWMMode(std::uint32_t* mode);
    // A text of the mode's levels ("STATE", "ENG", "MEM", "VDDC", "VDDCI", each followed two
    // tokens later by its value), at most size bytes; false in the base.
    virtual bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                   std::uint32_t detail);
    // The present DPM level of a domain and the number of its levels; 0 in the base.
    virtual std::uint32_t GetCurrentDPMState(std::uint32_t domain);
    virtual std::uint32_t GetMaxNumDPMStates(std::uint32_t domain);
    // Whether the memory-controller microcode of the power-state library is in use.
    virtual bool MCUcodeInUse();
    // Loads that microcode.
    virtual bool LoadWMLibMcUcode();
};

#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The device's copy of the video BIOS power-state table; owned by the device like its
// controls.
class CWattmodeTable : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Bytes of the device's current power-state table (the video BIOS table or its override);
    // the base has none.
    virtual std::uint32_t GetTableSize();
    // The table's GetTableSize bytes, or null when there is none.
    virtual const std::uint8_t* GetTableData();
};

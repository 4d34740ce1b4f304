#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/controls/sid_control.h"

// One text field of a chip value: its bits and its least decimal digits, or the base-37 text
// of its bits for a lot code.
struct FuseIdField {
    const char* name;
    unsigned lowBit;
    unsigned width;
    int digits;
    bool base37;
};

// The serial-id controls of the Ravo chips that name fields of the device's 64-bit chip value
// (lot code, wafer, wafer position or die, check bit); each chip has its own layout. Every
// ReadSerialID reads the value again.
class CFuseIdSIDControl : public CSIDControl {
public:
    CFuseIdSIDControl(CGraphicsDevice* device, std::span<const FuseIdField> fields);

    bool ReadSerialID(bool force) override;

private:
    std::span<const FuseIdField> m_fields;
};

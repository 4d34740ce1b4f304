#pragma once

#include <cstdint>

#include "pravik/families/sorlen/sorlen_sid_control.h"

// The serial id of Tamsel-family GPUs: the Sorlen fields, with the fuse word read from fuse
// words 31 and 32 (efuse indices 543 and 544 of the pair 64/65).
class CTamselSIDControl : public CSorlenSIDControl {
public:
    using CSorlenSIDControl::CSorlenSIDControl;

    bool ReadSIDFromFuses(std::uint64_t* id) override;
};

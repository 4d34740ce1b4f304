#pragma once

#include "pravik/families/ravo/fuse_id_sid_control.h"

// The serial id of the Fasko chips: the fields of their chip value's layout.
class CFaskoSIDControl : public CFuseIdSIDControl {
public:
    explicit CFaskoSIDControl(CGraphicsDevice* device);
};

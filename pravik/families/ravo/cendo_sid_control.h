#pragma once

#include "pravik/families/ravo/fuse_id_sid_control.h"

// The serial id of the Cendo chips: the fields of their chip value's layout.
class CCendoSIDControl : public CFuseIdSIDControl {
public:
    explicit CCendoSIDControl(CGraphicsDevice* device);
};

#pragma once

#include "pravik/families/ravo/fuse_id_sid_control.h"

// The serial id of the Dulmo chips: the fields of their chip value's layout.
class CDulmoSIDControl : public CFuseIdSIDControl {
public:
    explicit CDulmoSIDControl(CGraphicsDevice* device);
};

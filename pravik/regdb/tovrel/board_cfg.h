#pragma once

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/tovrel_string.h"

// One board configuration: its name (kept apart from the object name) and its text.
class cBOARD_CFG : public cAR_BASE_OBJECT_CLASS {
public:
    String cfgName;
    String cfgText;
};

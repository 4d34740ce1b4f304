#include "pravik/families/ravo/dulmo_sid_control.h"

namespace {

constexpr FuseIdField kFields[] = {
    {"LOT", 15, 17, 0, true},
    {"WFR", 10, 5, 2, false},
    {"DIE", 0, 10, 2, false},
    {"CHECKBIT0", 47, 1, 1, false},
};

}  // namespace

CDulmoSIDControl::CDulmoSIDControl(CGraphicsDevice* device) : CFuseIdSIDControl(device, kFields) {}

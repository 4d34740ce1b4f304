#include "pravik/families/ravo/cendo_sid_control.h"

namespace {

constexpr FuseIdField kFields[] = {
    {"LOT", 0, 32, 0, true},  {"WFR", 40, 5, 2, false},       {"WFRX", 32, 6, 3, false},
    {"WFRY", 38, 6, 3, false}, {"CHECKBIT0", 49, 1, 1, false},
};

}  // namespace

CCendoSIDControl::CCendoSIDControl(CGraphicsDevice* device) : CFuseIdSIDControl(device, kFields) {}

#include "pravik/families/ravo/fasko_sid_control.h"

namespace {

constexpr FuseIdField kFields[] = {
    {"LOT", 0, 32, 0, true},  {"WFR", 32, 5, 2, false},       {"WFRX", 37, 6, 3, false},
    {"WFRY", 43, 6, 3, false}, {"CHECKBIT0", 49, 1, 1, false},
};

}  // namespace

CFaskoSIDControl::CFaskoSIDControl(CGraphicsDevice* device) : CFuseIdSIDControl(device, kFields) {}

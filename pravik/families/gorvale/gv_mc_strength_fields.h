#pragma once

#include "pravik/families/shared/mc/mc_register_field.h"

namespace gv_mc {

// A strength field of the PHY strength registers without its unused low bits: the Gorvale parts
// keep a five-bit strength above the low bit of each six-bit field, Borrak uses all six.
constexpr pravik::mc::RegField StrengthBits(pravik::mc::RegField field, unsigned unusedLow)
{
    return {field.reg, field.shift + unusedLow, field.length - unusedLow};
}

}  // namespace gv_mc

#pragma once

#include "pravik/families/shared/mc/mc_register_catalogue.h"

// The Farvale memory controller's register tables: 183 rows and 11 group names for GDDR5
// memory, 128 rows and 8 group names for the other types, and the 133-row GDDR5 init list.
namespace fv_mc {

extern const McRegisterTables kGddr5Tables;
extern const McRegisterTables kOtherTables;
extern const std::span<const McInitListEntry> kInitList;

}  // namespace fv_mc

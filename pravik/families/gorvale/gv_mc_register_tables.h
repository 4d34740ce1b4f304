#pragma once

#include "pravik/families/shared/mc/mc_register_catalogue.h"

// The Gorvale memory controller's register tables: 252 rows and 11 group names for GDDR5
// memory, 133 rows and 8 group names for the other types, and the 144-row GDDR5 init list.
// Rows of an MCD carry the selector 0x100 * MCD, rows of an MCC 0x100 * MCC + 1.
namespace gv_mc {

extern const McRegisterTables kGddr5Tables;
extern const McRegisterTables kOtherTables;
extern const std::span<const McInitListEntry> kInitList;

}  // namespace gv_mc

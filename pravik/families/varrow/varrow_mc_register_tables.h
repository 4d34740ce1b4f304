#pragma once

#include "pravik/families/shared/mc/mc_register_catalogue.h"

// The Varrow memory controller's register tables: 224 rows and 11 group names for GDDR5 memory,
// 129 rows and 8 group names for the other types, and the 122-row GDDR5 init list. Rows of an
// MCD carry the instance code 0x100 * MCD, rows of an MCC 0x100 * MCC + 1, broadcast rows 0xF.
namespace vr_mc {

extern const McRegisterTables kGddr5Tables;
extern const McRegisterTables kOtherTables;
extern const std::span<const McInitListEntry> kInitList;

}  // namespace vr_mc

#pragma once

#include <span>

#include "pravik/families/shared/mc_register_catalogue.h"

// One row of the GDDR5 init register list: a register name of the register table (without its
// MCD suffix) and its category, "INIT" or the MCD it is taken from ("MCDW" to "MCDZ").
struct McInitListEntry {
    const char* name;
    const char* category;
};

// The Farvale memory controller's register tables: 183 rows and 11 group names for GDDR5
// memory, 128 rows and 8 group names for the other types, and the 133-row GDDR5 init list.
namespace fv_mc {

extern const McRegisterTables kGddr5Tables;
extern const McRegisterTables kOtherTables;
extern const std::span<const McInitListEntry> kInitList;

}  // namespace fv_mc

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pravik/regdb/register_access.h"
#include "pravik/regdb/regrw.h"

// The register-expression evaluator of one device: its device accessors (memory-mapped,
// configuration, I/O) and the CRegisterAccess over the register database of its PCI ids.
struct PreparedEvaluator {
    std::vector<std::unique_ptr<CREGRW>> deviceAccessors;
    std::unique_ptr<CRegisterAccess> access;
};

// Gets the register database of the ids from the process-wide manager and builds the
// evaluator over the device accessors. When the database cannot be loaded nothing is kept:
// the result is empty and the accessors are released with it, so a later attempt starts
// afresh instead of piling up accessors.
std::optional<PreparedEvaluator> PrepareRegisterEvaluator(std::uint32_t vendorId, std::uint32_t deviceId,
                                                          std::vector<std::unique_ptr<CREGRW>> deviceAccessors);

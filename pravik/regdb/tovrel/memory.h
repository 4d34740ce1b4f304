#pragma once

#include <cstdint>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/tovrel_string.h"

// One memory of the chip.
class cMEMORY : public cAR_BASE_OBJECT_CLASS {
public:
    enum Access : std::uint32_t { kAccessReserved = 0, kReadWrite = 1, kReadOnly = 2, kWriteOnly = 3 };

    static constexpr std::uint32_t kCreated = 0x1;

    // The stored byte count shifted by the unit of its size statement.
    std::uint32_t sizeInBytes() const { return unitShift < 32 ? byteCount << unitShift : 0; }
    const char* accessName() const;

    String description;
    String typeName;
    std::uint32_t flags = 0;
    std::uint32_t access = kReadWrite;
    std::uint32_t byteCount = 0;
    std::uint32_t unitShift = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t entryWidth = 0;
    std::uint32_t chipId = 0;
    std::uint32_t blockId = 0;
    std::uint32_t number = 0;
};

#pragma once

#include <cstdint>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/tovrel_string.h"

// One data stream of the chip.
class cDATA_STREAM : public cAR_BASE_OBJECT_CLASS {
public:
    enum Direction : std::uint32_t { kReserved = 0, kInput = 1, kOutput = 2, kBidirectional = 3 };

    bool isInput() const { return direction == kInput || direction == kBidirectional; }
    bool isOutput() const { return direction == kOutput || direction == kBidirectional; }
    const char* directionName() const;

    String description;
    String typeName;
    std::uint32_t direction = kReserved;
    std::uint32_t chipId = 0;
    std::uint32_t blockId = 0;
    std::uint32_t number = 0;
};

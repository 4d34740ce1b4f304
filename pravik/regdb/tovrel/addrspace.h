#pragma once

#include <cstdint>
#include <vector>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/tovrel_string.h"
#include "pravik/regdb/tovrel/ar_range.h"

class cCHIP;

// One address space of the chip.
class cADDRSPACE : public cAR_BASE_OBJECT_CLASS {
public:
    enum Type : std::uint32_t { kReserved = 0, kCfg = 1, kIo = 2, kMm = 3, kInternal = 4 };
    enum BaseKind : std::uint32_t { kBaseUnset = 0, kSparse = 1, kFixed = 2, kBlock = 3, kOffset = 4 };

    static constexpr std::uint32_t kIrqRequired = 0x1;
    static constexpr std::uint32_t kIrqDefaultEnable = 0x2;
    static constexpr std::uint32_t kIrqDefaultDisable = 0x4;
    static constexpr std::uint32_t kTrapDefaultEnable = 0x8;
    static constexpr std::uint32_t kTrapDefaultDisable = 0x10;
    static constexpr std::uint32_t kSparseSize = 0xFFFFFFFF;

    explicit cADDRSPACE(cCHIP* owner) : chip(owner) {}

    cAR_RANGE& getNewTrapRangeObject();
    const std::vector<cAR_RANGE>& getTrapRanges() const { return trapRanges; }
    cCHIP* getChip() const { return chip; }

    // Shifts the size left for a unit; shifts of 32 or more are refused with a message.
    void shiftSize(std::uint32_t bits);
    // The aperture rules: block spaces need a base calculation and enough allocation, trap
    // ranges must lie inside, and a space without one gets the whole space as its range.
    bool validate();

    const char* typeName() const;

    String description;
    String docToken;
    String indexFieldBlock;
    String indexFieldRegister;
    String indexFieldName;
    String dataFieldBlock;
    String dataFieldRegister;
    String dataFieldName;
    String readDataFieldBlock;
    String readDataFieldRegister;
    String readDataFieldName;
    String writeDataFieldBlock;
    String writeDataFieldRegister;
    String writeDataFieldName;
    std::uint32_t subType = 0;
    String baseCalcField;
    String baseCalcRegister;
    String baseCalcBlock;
    std::uint8_t baseLeftShift = 0;
    std::uint32_t baseOffset = 0;
    std::uint32_t type = kReserved;
    std::uint32_t baseKind = kBaseUnset;
    std::uint32_t baseAddress = 0;
    std::uint32_t size = 0;
    std::uint32_t allocation = 0;
    std::uint32_t flags = 0;
    String offsetBaseName;
    bool hasBaseCalc = false;

private:
    bool validateTrapRanges() const;

    std::vector<cAR_RANGE> trapRanges;
    cCHIP* chip;
};

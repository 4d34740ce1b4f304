#include "pravik/regdb/tovrel/addrspace.h"

#include <cstdio>

#include "pravik/regdb/tovrel/error_reporter.h"

cAR_RANGE& cADDRSPACE::getNewTrapRangeObject()
{
    return trapRanges.emplace_back();
}

void cADDRSPACE::shiftSize(std::uint32_t bits)
{
    if (bits >= 32) {
        std::printf("  ERROR: shiftSize() shift >= 32\n");
        return;
    }
    size <<= bits;
}

bool cADDRSPACE::validate()
{
    if (baseKind == kBlock) {
        if (!hasBaseCalc) {
            TOVREL_ERROR(*this, "Aperture is BLOCK mapped but there is no base calculation specified in the TOVREL file.\n");
            return false;
        }
        if (allocation == 0) {
            allocation = size;
        }
        if (size > allocation) {
            TOVREL_ERROR(*this, "Only allocating %lu bytes for a %lu byte BLOCK aperture.\n",
                         static_cast<unsigned long>(allocation), static_cast<unsigned long>(size));
            return false;
        }
    }
    if (!trapRanges.empty()) {
        return validateTrapRanges();
    }
    cAR_RANGE& whole = getNewTrapRangeObject();
    whole.copySource(*this);
    whole.low = 0;
    whole.high = (baseKind == kBlock ? allocation : size) - 1;
    if (size == kSparseSize) {
        whole.high = kSparseSize;
    }
    flags |= kTrapDefaultDisable;
    return true;
}

bool cADDRSPACE::validateTrapRanges() const
{
    for (const cAR_RANGE& range : trapRanges) {
        if (!range.validate()) {
            return false;
        }
        if (range.high >= size && range.high >= allocation) {
            TOVREL_ERROR(range, "Trap range (0x%lx:0x%lx) lies outside the %lu byte '%s' aperture (%lu bytes allocated).\n",
                         static_cast<unsigned long>(range.high), static_cast<unsigned long>(range.low),
                         static_cast<unsigned long>(size), getName() ? getName() : "",
                         static_cast<unsigned long>(allocation));
            return false;
        }
    }
    return true;
}

const char* cADDRSPACE::typeName() const
{
    switch (type) {
    case kReserved:
        return "ADDRESS_RESERVED";
    case kCfg:
        return "ADDRESS_CFG";
    case kIo:
        return "ADDRESS_IO";
    case kMm:
        return "ADDRESS_MM";
    default:
        return "<UNKNOWN>";
    }
}

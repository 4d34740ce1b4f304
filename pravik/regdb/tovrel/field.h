#pragma once

#include <cstdint>

#include "pravik/regdb/tovrel/alpha.h"
#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/pool_text.h"

class cREGISTER;

// One bit field of a register. Its texts and value set live in the chip's pool, so a field
// owns nothing and copies for free.
class cFIELD : public cAR_BASE_OBJECT_CLASS {
public:
    enum Kind : std::uint8_t { kNum = 1, kAlpha = 2, kIndex = 3, kData = 4 };

    static constexpr std::uint32_t kReadable = 0x1;
    static constexpr std::uint32_t kWritable = 0x2;
    static constexpr std::uint32_t kFixed = 0x800;
    static constexpr std::uint32_t kHasDefault = 0x2000000;
    static constexpr std::uint32_t kHasDefaultList = 0x4000000;

    explicit cFIELD(cREGISTER* reg) : owner(reg) {}

    cREGISTER* getRegister() const { return owner; }
    // The value set; made in the register's pool on first use, since most fields have none.
    cALPHA& getAlpha();
    const cALPHA& getAlpha() const;
    std::uint32_t width() const { return high - low + 1; }

    // Masks of the bits that read as zero or as one; 0 without such a range.
    std::uint32_t getZeroBits() const;
    std::uint32_t getSetBits() const;

    std::uint8_t kind = 0;
    bool hasSetRange = false;
    bool hasZeroRange = false;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t setLow = 0;
    std::uint32_t setHigh = 0;
    std::uint32_t zeroLow = 0;
    std::uint32_t zeroHigh = 0;
    std::uint32_t flags = 0;
    std::uint32_t defaultValue = 0;
    PoolText alphaMacroName;
    PoolText indirectSpaceName;

private:
    cREGISTER* owner;
    cALPHA* alpha = nullptr;
};

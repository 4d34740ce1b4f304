#include "pravik/regdb/tovrel/alpha.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kFullTableWidth = 10;

}  // namespace

bool cALPHA::setWidth(std::uint32_t bits)
{
    if (bits == 0 || bits > kMaxWidth) {
        std::printf("  ERROR:  Alpha fields can only range from 1 to 32 bits. width=%d\n",
                    static_cast<int>(bits));
        return false;
    }
    width = bits;
    size = bits < kFullTableWidth ? (1u << bits) : kMaxTableSize;
    names.clear();
    hasTable = true;
    return true;
}

bool cALPHA::setAlpha(std::uint32_t index)
{
    if (!hasTable) {
        std::printf("  ERROR: ALPHA setAlpha() aAlpha is null\n");
        return false;
    }
    if (index >= size) {
        std::printf("  ERROR:  Index %i exceeds alpha definition width\n", static_cast<int>(index));
        return false;
    }
    if (nameAt(index) != nullptr) {
        std::printf("  ERROR:  Alpha entry at index %i is redefined\n", static_cast<int>(index));
        return false;
    }
    if (index >= names.size()) {
        names.resize(index + 1);
    }
    names[index] = currentName;
    return true;
}

const char* cALPHA::getAlpha(std::uint32_t index) const
{
    if (!hasTable) {
        std::printf("  ERROR: ALPHA getAlpha() aAlpha is null\n");
        return nullptr;
    }
    if (index >= size) {
        std::printf("  ERROR: ALPHA getAlpha() index %u is beyond the table\n", index);
        return nullptr;
    }
    return nameAt(index);
}

bool cALPHA::isReserved(std::uint32_t index) const
{
    if (!hasTable) {
        std::printf("  ERROR: ALPHA isReserved() aAlpha is null\n");
        return true;
    }
    if (index >= size) {
        std::printf("  ERROR: ALPHA isReserved() index %u is beyond the table\n", index);
        return true;
    }
    return nameAt(index) == nullptr;
}

const char* cALPHA::nameAt(std::uint32_t index) const
{
    return index < names.size() ? names[index].text() : nullptr;
}

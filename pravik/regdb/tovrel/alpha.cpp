#include "pravik/regdb/tovrel/alpha.h"

#include <algorithm>
#include <cstdio>

#include "pravik/regdb/tovrel/text_pool.h"

namespace {

constexpr std::uint32_t kFullTableWidth = 10;
// Room for the names of a small value set at once; larger sets double from there.
constexpr std::uint32_t kFirstRoom = 4;

}  // namespace

bool cALPHA::setWidth(std::uint32_t bits)
{
    if (bits == 0 || bits > kMaxWidth) {
        std::printf("  ERROR:  Alpha fields can only range from 1 to 32 bits. width=%d\n",
                    static_cast<int>(bits));
        return false;
    }
    width = bits;
    entries = nullptr;
    used = 0;
    room = 0;
    return true;
}

std::uint32_t cALPHA::tableSize() const
{
    if (width == 0) {
        return 0;
    }
    return width < kFullTableWidth ? (1u << width) : kMaxTableSize;
}

bool cALPHA::checkAndSetAlpha(std::uint32_t index)
{
    if (width == 0) {
        std::printf("  ERROR: ALPHA setAlpha() aAlpha is null\n");
        return false;
    }
    if (index >= tableSize()) {
        std::printf("  ERROR:  Index %i exceeds alpha definition width\n", static_cast<int>(index));
        return false;
    }
    if (nameAt(index) != nullptr) {
        std::printf("  ERROR:  Alpha entry at index %i is redefined\n", static_cast<int>(index));
        return false;
    }
    if (index >= room) {
        growTo(index);
    }
    put(index);
    return true;
}

void cALPHA::growTo(std::uint32_t index)
{
    const std::uint32_t wanted = std::max({index + 1, room * 2, std::min(tableSize(), kFirstRoom)});
    const std::uint32_t newRoom = std::min(wanted, tableSize());
    PoolText* grown = pool->allocate<PoolText>(newRoom);
    std::copy(entries, entries + used, grown);
    entries = grown;
    room = newRoom;
}

const char* cALPHA::getAlpha(std::uint32_t index) const
{
    if (width == 0) {
        std::printf("  ERROR: ALPHA getAlpha() aAlpha is null\n");
        return nullptr;
    }
    if (index >= tableSize()) {
        std::printf("  ERROR: ALPHA getAlpha() index %u is beyond the table\n", index);
        return nullptr;
    }
    return nameAt(index);
}

bool cALPHA::isReserved(std::uint32_t index) const
{
    if (width == 0) {
        std::printf("  ERROR: ALPHA isReserved() aAlpha is null\n");
        return true;
    }
    if (index >= tableSize()) {
        std::printf("  ERROR: ALPHA isReserved() index %u is beyond the table\n", index);
        return true;
    }
    return nameAt(index) == nullptr;
}

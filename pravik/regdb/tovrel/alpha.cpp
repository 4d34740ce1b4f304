#include "pravik/regdb/tovrel/alpha.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kFullTableWidth = 10;
// Room for the names of a small value set, so that it is not regrown name by name.
constexpr std::size_t kFirstRoom = 16;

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
    nameText.clear();
    entries.clear();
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
    if (index >= entries.size()) {
        entries.reserve(std::max<std::size_t>(index + 1, std::min<std::size_t>(size, kFirstRoom)));
        entries.resize(index + 1);
    }
    entries[index] = static_cast<std::uint32_t>(nameText.size() + 1);
    nameText.append(currentName);
    nameText.push_back('\0');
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
    return index < entries.size() && entries[index] != 0 ? nameText.data() + entries[index] - 1 : nullptr;
}

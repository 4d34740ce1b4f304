#include "pravik/regdb/tovrel/register_name_index.h"

#include <algorithm>
#include <bit>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/name_utils.h"

namespace {

constexpr std::size_t kMinimumSlots = 16;

std::size_t CountRegisters(const cCHIP& chip)
{
    std::size_t count = 0;
    for (const auto& block : chip.getBlocks()) {
        count += block->getRegisters().size();
    }
    return count;
}

}  // namespace

void RegisterNameIndex::build(const cCHIP& chip)
{
    const std::size_t count = CountRegisters(chip);
    // At least a third of the slots stay free, so that a search soon meets an empty one.
    slots.assign(std::bit_ceil(std::max(kMinimumSlots, count + count / 2 + 1)), nullptr);
    for (const auto& block : chip.getBlocks()) {
        for (const auto& reg : block->getRegisters()) {
            // Linear probing keeps registers of one name (one home slot) in insertion order.
            std::size_t slot = home(reg->nameView());
            while (slots[slot] != nullptr) {
                slot = (slot + 1) & mask();
            }
            slots[slot] = reg.get();
        }
    }
}

std::size_t RegisterNameIndex::home(std::string_view name) const
{
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211u;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32)) & mask();
}

bool RegisterNameIndex::hasName(const cREGISTER& reg, std::string_view name)
{
    return equalsNoCase(reg.nameView(), name);
}

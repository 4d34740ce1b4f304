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
        for (const cREGISTER* reg : block->getRegisters()) {
            // Linear probing keeps registers of one name (one home slot) in insertion order.
            std::size_t slot = reg->nameHashNoCase() & mask();
            while (slots[slot] != nullptr) {
                slot = (slot + 1) & mask();
            }
            slots[slot] = reg;
        }
    }
}

bool RegisterNameIndex::hasName(const cREGISTER& reg, std::string_view name, std::uint32_t hash)
{
    return reg.nameHashNoCase() == hash && equalsNoCase(reg.nameView(), name);
}

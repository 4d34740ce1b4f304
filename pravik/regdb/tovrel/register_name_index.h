#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/name_hash.h"

class cCHIP;
class cREGISTER;

// The registers of a chip by name ignoring case: one open-addressing table of register
// pointers, so the index costs one allocation whatever the number of registers. Registers
// of one name are met in block and file order.
class RegisterNameIndex {
public:
    void build(const cCHIP& chip);

    // The first register of the name that accept takes, or null.
    template <typename Accept>
    const cREGISTER* find(std::string_view name, Accept&& accept) const
    {
        if (slots.empty()) {
            return nullptr;
        }
        const std::uint32_t hash = hashNameNoCase(name);
        for (std::size_t slot = hash & mask();; slot = (slot + 1) & mask()) {
            const cREGISTER* candidate = slots[slot];
            if (candidate == nullptr) {
                return nullptr;
            }
            if (hasName(*candidate, name, hash) && accept(*candidate)) {
                return candidate;
            }
        }
    }

private:
    std::size_t mask() const { return slots.size() - 1; }
    static bool hasName(const cREGISTER& reg, std::string_view name, std::uint32_t hash);

    std::vector<const cREGISTER*> slots;
};

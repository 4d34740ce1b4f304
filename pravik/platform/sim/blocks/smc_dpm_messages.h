#pragma once

#include <cstdint>
#include <span>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"

namespace pravik::sim {

// What an SMC firmware that runs DPM over numbered domains does with the DPM messages, on the
// words of its space: an enable or disable message switches the domain's bit of the enable
// word; a force message sets the domain's forced bit and puts its argument into the domain's
// current-level field, its release clears the forced bit; a mask message puts its argument into
// the domain's active-level mask.
struct SmcDpmMessages {
    struct Field {
        std::uint32_t address;
        unsigned low;
        unsigned width;
    };
    struct Switch {
        std::uint32_t on;
        std::uint32_t off;
        unsigned bit;
    };
    struct Force {
        std::uint32_t force;
        std::uint32_t release;
        unsigned forcedBit;
        Field level;
    };
    struct Mask {
        std::uint32_t message;
        Field mask;
    };

    std::uint32_t enables;
    std::span<const Switch> switches;
    std::span<const Force> forces;
    std::span<const Mask> masks;
};

// The effects on the mailbox's messages; with acknowledge each of them also gets a success
// script (for a mailbox that does not know other messages).
void AddSmcDpmEffects(Mailbox& smc, IndexedSpace& space, const SmcDpmMessages& messages,
                      bool acknowledge);

}  // namespace pravik::sim

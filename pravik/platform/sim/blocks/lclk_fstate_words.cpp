/*
 * Updates the current F-state byte in the SMU's space, to a given state or to the highest valid
 * one.
 */
#include "pravik/platform/sim/blocks/lclk_fstate_words.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kByte = 0xFF;
constexpr std::uint32_t kStates = 8;
constexpr std::uint32_t kValid = 1;

}  // namespace

void LclkFstateWords::SetCurrent(IndexedSpace& smu, std::uint32_t state) const
{
    smu.Write(current, (smu.Read(current) & ~kByte) | (state & kByte));
}

void LclkFstateWords::RunHighestValid(IndexedSpace& smu) const
{
    // Tests before it decrements, so the body sees 7 down to 0 without the unsigned counter
    // wrapping.
    for (std::uint32_t state = kStates; state-- > 0;) {
        if (((smu.Read(first + stride * state) >> validShift) & kByte) == kValid) {
            SetCurrent(smu, state);
            return;
        }
    }
}

}  // namespace pravik::sim

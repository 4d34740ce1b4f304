#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/did_divider.h"
#include "pravik/platform/sim/blocks/routed_space.h"

namespace pravik::sim {

// The clock generator's DID dividers in the SMC space of the GPUs from the Varrow generation on
// (DidDivider): SCLK 0xC050008C/90, DCLK 0xC050009C/A0, VCLK 0xC05000A4/A8, ECLK 0xC05000AC/B0,
// ACLK 0xC05000DC/E0, SAMCLK 0xC05000E4/E8 and, on the APUs, LCLK 0xC0500094/98; the DIDs in
// force in 0xC05000B4 (LCLK 6:0, SCLK 14:8, DCLK 22:16, VCLK 30:24) and 0xC05000B8 (ECLK 6:0,
// ACLK 14:8, SAMCLK 21:15).
class SmcClockDividers {
public:
    enum Clock : std::size_t { kSclk, kDclk, kVclk, kEclk, kAclk, kSamclk, kLclk, kClocks };
    static constexpr std::array<DidDivider::Layout, kClocks> kLayouts = {{
        {0xC050008C, 0xC0500090, 0xC05000B4, 8},
        {0xC050009C, 0xC05000A0, 0xC05000B4, 16},
        {0xC05000A4, 0xC05000A8, 0xC05000B4, 24},
        {0xC05000AC, 0xC05000B0, 0xC05000B8, 0},
        {0xC05000DC, 0xC05000E0, 0xC05000B8, 8},
        {0xC05000E4, 0xC05000E8, 0xC05000B8, 15},
        {0xC0500094, 0xC0500098, 0xC05000B4, 0},
    }};

    // The dividers of the first count clocks, routed in the space over its plain words.
    SmcClockDividers(RoutedSpace& space, std::size_t count);

    DidDivider& Divider(std::size_t clock) { return *m_dividers.at(clock); }

private:
    std::vector<std::unique_ptr<DidDivider>> m_dividers;
};

}  // namespace pravik::sim

/*
 * Creates the dividers in the order of kLayouts and routes just their control and status addresses
 * to them; a count above kClocks is cut to it.
 */
#include "pravik/platform/sim/blocks/smc_clock_dividers.h"

namespace pravik::sim {

SmcClockDividers::SmcClockDividers(RoutedSpace& space, std::size_t count)
{
    for (std::size_t clock = 0; clock < count && clock < kClocks; ++clock) {
        const DidDivider::Layout& layout = kLayouts[clock];
        m_dividers.push_back(std::make_unique<DidDivider>(space.Plain(), layout));
        // The route keeps a pointer to the divider, which stays valid as the vector grows because
        // each divider has its own allocation.
        space.Route(layout.control, layout.control, *m_dividers.back());
        space.Route(layout.status, layout.status, *m_dividers.back());
    }
}

}  // namespace pravik::sim

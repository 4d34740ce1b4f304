/*
 * Creates the shared registry on first use, whatever order static registrations run in.
 */
#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

ChipRegistry& ChipRegistry::Instance()
{
    static ChipRegistry registry;
    return registry;
}

}  // namespace pravik::sim

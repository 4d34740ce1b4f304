/*
 * Builds the shared registry on first use, whichever static registration comes first.
 */
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

ModelRegistry& ModelRegistry::Instance()
{
    static ModelRegistry registry;
    return registry;
}

}  // namespace pravik::sim

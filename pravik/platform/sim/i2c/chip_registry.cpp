#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

ChipRegistry& ChipRegistry::Instance()
{
    static ChipRegistry registry;
    return registry;
}

std::unique_ptr<I2CChip> ChipRegistry::Create(const std::string& name, const ChipSetup& setup) const
{
    return Make(name, setup, setup.where + ".chip: unknown chip \"" + name + "\"");
}

}  // namespace pravik::sim

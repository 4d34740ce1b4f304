#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/i2c/i2c_chip.h"
#include "pravik/platform/sim/named_registry.h"

namespace pravik::sim {

class Machine;

// What a chip is built from: the machine it lives in, its entry of the machine file
// ({"chip": name, "address": ..., options and fault knobs}) and where that entry is, for errors.
struct ChipSetup {
    Machine& machine;
    const nlohmann::json& description;
    std::string where;
};

// The chips of I2C lines and the SMBus by the name a machine file gives them. Chips register
// themselves at load time with a static ChipRegistration.
class ChipRegistry : public NamedRegistry<I2CChip, ChipSetup> {
public:
    static ChipRegistry& Instance();

private:
    ChipRegistry() : NamedRegistry("chip", ".chip") {}
};

template <typename T>
using ChipRegistration = Registration<ChipRegistry, T>;

}  // namespace pravik::sim

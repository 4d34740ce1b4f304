#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/lm63_sensor.h"

namespace pravik::sim {

// An LM64: the LM63's register map and quantities (temperature, fan_rpm) with its own stepping
// 0x51 at 0xFF, at 0x30 or 0x9C on the boards that carry one. Machine files name it "lm64".
class Lm64Sensor : public Lm63Sensor {
public:
    using Lm63Sensor::Lm63Sensor;

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
};

}  // namespace pravik::sim

/*
 * Answers the stepping register with its own id and passes every other read to the LM63 code,
 * which computes the rest.
 */
#include "pravik/platform/sim/i2c/lm64_sensor.h"

#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Lm64Sensor> kRegistration("lm64");

constexpr std::uint8_t kLm64Stepping = 0x51;

}  // namespace

std::uint8_t Lm64Sensor::ReadRegister(std::uint8_t index)
{
    return index == kStepping ? kLm64Stepping : Lm63Sensor::ReadRegister(index);
}

}  // namespace pravik::sim

/*
 * Keeps one voltage per output and converts at the register boundary: writes to a VID register
 * decode into m_volts, and reads of the readback and telemetry registers encode from it. The
 * kOutputs table ties each register to its output, and the base class handles the rest.
 */
#include "pravik/platform/sim/i2c/chl8228_regulator.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/i2c/chl82xx_codes.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Chl8228Regulator> kRegistration("chl8228");

// The registers of output o at index o - 1.
struct OutputRegisters {
    std::uint8_t firstVid;
    std::uint8_t lastVid;
    std::uint8_t readback;
    std::uint8_t telemetryHigh;
    std::uint8_t telemetryLow;
};
// VID ranges are inclusive at both ends. The entries must stay in the order of m_volts, since one
// index serves both.
constexpr std::array<OutputRegisters, 2> kOutputs = {OutputRegisters{0xC6, 0xC9, 0x40, 0x5C, 0x5B},
                                                     OutputRegisters{0xCA, 0xCD, 0x41, 0x5E, 0x5D}};

}  // namespace

Chl8228Regulator::Chl8228Regulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts", "volts_2", "vid_valid"}),
      m_volts{RealOr(setup.description, "volts", setup.where, 1.0),
              RealOr(setup.description, "volts_2", setup.where, 1.0)}
{
    SetRegister(kManufacturerIdRegister, kManufacturerId);
    SetRegister(kVidValidRegister,
                BoolOr(setup.description, "vid_valid", setup.where, true) ? 1 : 0);
}

std::uint8_t Chl8228Regulator::ReadRegister(std::uint8_t index)
{
    for (std::size_t output = 0; output < kOutputs.size(); ++output) {
        const OutputRegisters& layout = kOutputs[output];
        if (index == layout.readback) {
            return chl82xx::CodeOf(m_volts[output]);
        }
        if (index == layout.telemetryHigh) {
            return chl82xx::Linear11Of(m_volts[output])[0];
        }
        if (index == layout.telemetryLow) {
            return chl82xx::Linear11Of(m_volts[output])[1];
        }
    }
    // VID registers and the valid flag end up here; only readback and telemetry are computed.
    return RegisterPointerChip::ReadRegister(index);
}

void Chl8228Regulator::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    // The base sees every write, even one to a readback or telemetry register, but reads of those
    // still come from m_volts.
    RegisterPointerChip::WriteRegister(index, value);
    for (std::size_t output = 0; output < kOutputs.size(); ++output) {
        if (index >= kOutputs[output].firstVid && index <= kOutputs[output].lastVid) {
            // Writing 0x6F to 0xC8 gives output 1 (111 - 1) * 0.00625 + 0.3125 = 1.0 V, so
            // register 0x40 then reads 0x6F.
            m_volts[output] = chl82xx::VoltsOf(value);
        }
    }
}

}  // namespace pravik::sim

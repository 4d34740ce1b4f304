#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Handshake;
class Machine;

// The six display controllers' control registers (0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C,
// 0x4A9C): a write with the enable bit 0 clear stops the controller, so its master-enable
// state bit 16 reads clear from then on. The registers are plain otherwise.
//
// Fault knob: never (bit 16 keeps what was written).
class DisplayControllerStop : public RegisterBlock {
public:
    explicit DisplayControllerStop(RegisterStore& store);

    void SetNever(bool never) { m_never = never; }

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    bool m_never = false;
};

// What the Gorvale BACO flows need of the GPU besides its BACO model (GorvaleBaco): the PCIe
// port's link-width control 0xA2 (a write with the reconfigure bit 8 makes the requested width
// code of bits 2:0 the current one in bits 6:4), the first encoder's power-down handshake
// (0x1919 bit 0, acknowledged by 0x900 in bits 11:8 of 0x191A) and the display controllers'
// stop.
class GorvaleBacoBlocks : public GorvaleBlockGroup {
public:
    GorvaleBacoBlocks(GorvaleRegisterBlock& gpu, Machine& machine);

    Handshake& EncoderPowerDown() { return *m_encoderPowerDown; }
    DisplayControllerStop& ControllerStop() { return *m_controllerStop; }

private:
    Handshake* m_encoderPowerDown;
    DisplayControllerStop* m_controllerStop;
};

}  // namespace pravik::sim

#pragma once

#include <cstdint>

#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class FanTachometer;
class Handshake;
class IndexedStore;
class Machine;

// What the Gorvale thermal and video-PLL controls need of the GPU: the fan's tachometer period
// in 0x1DD (counting the "xclk_mhz" clock, at "fan_rpm"), and the handshakes of the video
// decoder's UPLL: 0x18D bit 3 acknowledged by bits 31:30 of 0x18D, bit 6 (the feedback change
// of spread spectrum) by bit 2 of 0x193.
class GorvaleThermalBlocks : public GorvaleBlockGroup {
public:
    GorvaleThermalBlocks(GorvaleRegisterBlock& gpu, Machine& machine);

    Handshake& UpllControlAck() { return *m_upllControlAck; }
    Handshake& UpllFeedbackAck() { return *m_upllFeedbackAck; }
    FanTachometer& Tachometer() { return *m_tachometer; }

private:
    Handshake* m_upllControlAck;
    Handshake* m_upllFeedbackAck;
    FanTachometer* m_tachometer;
};

// The TMON sensors the thermal control reads in the SMC's clock-generator space (SMC address
// 0xC0030000 + CG register): CG 0x300-0x337 and 0x380/0x381, each showing its temperature in
// bits 23:12 as a 12-bit two's-complement count of 0.25 degrees; their other bits are plain.
// The SMC memory holds a dword at every fourth address, so CG registers n to n + 3 (n a multiple
// of 4) share one reading. Every sensor starts at "tmon_c" (degrees, by default the GPU's
// temperature).
class GorvaleTmonSensors : public GorvaleBlockGroup {
public:
    GorvaleTmonSensors(GorvaleRegisterBlock& gpu, Machine& machine);

    void Set(std::uint32_t cgRegister, double celsius);

private:
    IndexedStore& m_memory;
};

}  // namespace pravik::sim

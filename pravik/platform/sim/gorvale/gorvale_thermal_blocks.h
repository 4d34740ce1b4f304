#pragma once

#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class FanTachometer;
class Handshake;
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

}  // namespace pravik::sim

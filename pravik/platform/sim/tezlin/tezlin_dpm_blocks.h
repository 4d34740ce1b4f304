#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

class Machine;

// The SMC firmware's DPM on a Tezlin APU and its RLC microcode RAM. On the SMC mailbox
// (TezlinSmcBlocks) the messages act on SMU words: 0x14E/0x14F switch bit 0 of 0x3F818 (SCLK),
// 0x154/0x155, 0x15A/0x15B, 0x158/0x159 and 0x156/0x157 bits 3 to 6 (QVX, QVN, ACP, SAMU);
// 0x104 sets the forced bit 18 and puts its argument into the current SCLK level (0xC0200014
// bits 20:16), 0x41 clears bit 18; 0x145 puts its argument into the low nibble of 0x3F924's top
// byte, 0x12D-0x130 theirs into bytes 3, 0, 1 and 2 of 0x3F928. The level counts (0x3F04C,
// 0x3F050), the level tables (0x3F054/0x3F058 + 28 x level, 0x3F148 + 16 x level, 0x3F1C8,
// 0x3F228, 0x3F288 + 12 x level), the current multimedia levels 0xE0003028 and the VID
// 0xC0200094 are plain SMU words ("smu"). The RLC RAM holds 4096 dwords behind 0x30E2 (address,
// moving on after every data access) and 0x30E3 (data), misreading the words of "rlc_misreads"
// ({word address: value read}); the RLC control 0x30C0, its clocks 0x306A, its reset 0x2008 and
// the mode scratch register 0x184B are plain registers, which keep their values while the
// machine runs, across a restart of the library.
class TezlinDpmBlocks : public BlockGroup {
public:
    TezlinDpmBlocks(TezlinRegisterBlock& gpu, Machine& machine);

    IndexedStore& RlcRam() { return *m_ram; }

private:
    std::unique_ptr<MisreadingStore> m_ram;
};

}  // namespace pravik::sim

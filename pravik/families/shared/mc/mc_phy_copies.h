#pragma once

#include <cstdint>

class CGraphicsDevice;

// The copies of a memory-PHY setting on the controllers with D0 and D1 PHY halves: the dwords
// that hold it for the other byte lanes, PHY halves and display controllers, and the IO-debug
// words of the other lanes and of the D1 half (0x10 above the D0 word).
namespace pravik::mc {

// Writes value to the dword reg and then to its copies; the transmit framing dword 0xA58 has two
// more copies off GDDR5. The strength registers (0xA4E, 0xA97) then take the update pulse on
// their D0 and D1 registers.
void WriteRegisterCopies(CGraphicsDevice* device, std::uint32_t reg, std::uint32_t value,
                         bool gddr5);

// The receive-equaliser lanes from IO-debug word 0x1C0 up to lastLane (each with its D1 copy),
// and whether the write-clock receiver's words 0x1E9/0x1F9 follow them.
struct RxEqualiserLanes {
    std::uint32_t lastLane;
    bool writeClock;
};

// Writes value to the IO-debug word index and then to its copies.
void WriteIoDebugCopies(CGraphicsDevice* device, std::uint32_t index, std::uint32_t value,
                        RxEqualiserLanes rxEqualiser);

}  // namespace pravik::mc

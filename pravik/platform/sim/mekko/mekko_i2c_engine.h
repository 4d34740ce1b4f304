#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/i2c/display_i2c_line.h"
#include "pravik/platform/sim/i2c/i2c_line_clock.h"

namespace pravik::sim {

class Machine;

// The hardware I2C engine of the Mekko chips (dword indices): status 8012 (bit 0 done, 1 no
// acknowledge, 2 time-out, 3 busy; a write of bit 3 runs the chunk, writing 1s to bits 0-2
// clears them), reset 8013 (bit 0 empties the data buffer), control 8014 (bit 0 START, bit 1
// STOP, bit 2 receive, bits 17:16 the pin pair: display line code pair + 1), setup 8015 (bit 0
// an address byte comes first, bits 11:8 the byte count: bytes - 1 sent, or bytes received),
// data 8017 (written bytes queue up for sending; reads return the bytes received in order) and
// the engine request 8020 (bit 0 request, read back with bit 1 granted; bit 8 releases). The
// START bit of the control register stays set through a driver's later chunks: it sends a
// START (a repeated START while a transaction is open) only for the first chunk after an
// engine reset or when no transaction is open; otherwise the chunk's bytes continue the open
// transaction. A chunk takes its bits' time at the line clock (a byte is 9 bit times, a START or
// a STOP one more); until then the status reads busy alone, each such read letting up to a byte
// time pass. Each chunk leaves a "mekko_i2c" trace line with its status.
class MekkoI2CEngine : public RegisterBlock {
public:
    using LineOfCode = std::function<DisplayI2CLine*(std::uint32_t code)>;

    MekkoI2CEngine(Machine& machine, RegisterStore& plain, LineOfCode lineOfCode,
                   const I2CLineClock& lineClock);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    void Run();
    DisplayI2CLine::Status Transfer(DisplayI2CLine* line, bool start, bool receive,
                                    std::uint32_t count);
    void End();

    Machine& m_machine;
    RegisterStore& m_plain;
    LineOfCode m_lineOfCode;
    std::uint32_t m_status = 0;
    std::uint32_t m_request = 0;
    std::vector<std::uint8_t> m_sent;
    std::vector<std::uint8_t> m_received;
    std::size_t m_readPosition = 0;
    DisplayI2CLine* m_openLine = nullptr;
    bool m_fresh = false;
    I2CLineClock m_lineClock;
    // Bit times of the running chunk, and the virtual time it ends.
    std::uint64_t m_bits = 0;
    std::uint64_t m_endTick = 0;
};

}  // namespace pravik::sim

#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/i2c_engine_fifo.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/i2c/display_i2c_line.h"
#include "pravik/platform/sim/i2c/i2c_line_clock.h"

namespace pravik::sim {

class DisplayI2CLines;
class Machine;

// Where one display I2C engine keeps its registers (dword indices) and status bits.
struct DisplayI2CEngineLayout {
    const char* name;
    std::uint32_t control;      // bit 0 go: runs the transaction and reads back clear
    std::uint32_t softReset;    // bit of the control register whose rising edge resets; 0 none
    std::uint32_t status;       // read only, cleared by go
    std::uint32_t transaction;  // bit 0 read, 12 START, 13 STOP, FIFO bytes - 1 from bit 16
    std::uint32_t countMask;    // of the FIFO bytes - 1 field
    std::uint32_t fifo;
    std::uint32_t fifoSize;
    std::uint32_t doneBit;
    std::uint32_t nakBit;
    std::uint32_t timeoutBit;
    std::uint32_t pinSelect;  // holds the line's pin pair; 0: the line is in bits 10:8 of control
};

// A register-programmed I2C transaction engine with a byte FIFO. On go it runs the transaction
// of its transaction register on the display I2C line its layout selects: with START, FIFO
// byte 0 is the address byte and the rest are data (a read fills FIFO 1 onwards); without
// START all FIFO bytes are data that continue the transaction a STOP-less one left open. The
// status then reads done, done and NAK, the engine's time-out (with done when the block says
// so), or nothing at all when the line hangs. The transaction takes its bits' time at the line
// clock (100 kHz unless set; a byte is 9 bit times, a START or a STOP one more) and the status
// reads nothing until that time has passed (each such read lets up to a byte time pass). The
// engine serves its control, status and FIFO
// registers; the transaction register and the pin select are plain registers.
class DisplayI2CEngine : public RegisterBlock {
public:
    DisplayI2CEngine(const DisplayI2CEngineLayout& layout, Machine& machine, RegisterStore& plain,
                     DisplayI2CLines& lines);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    // A time-out on the line also reports done.
    void SetTimeoutWithDone(bool on) { m_timeoutWithDone = on; }
    void SetLineClock(const I2CLineClock& clock) { m_lineClock = clock; }

private:
    struct Shape {
        std::uint32_t code;
        std::uint32_t bytes;
        bool read;
        bool start;
        bool stop;
    };

    void Go();
    void Reset();
    // The line code the next transaction goes to.
    std::uint32_t SelectedLine() const;
    std::uint32_t Transaction() const { return m_plain.Peek(m_layout.transaction * 4); }
    Shape ShapeOfTransaction() const;
    // The line's answer to the transaction; kAck when all of it went through.
    DisplayI2CLine::Status Run(const Shape& shape, DisplayI2CLine* line);
    void EndOn(DisplayI2CLine* line);
    std::uint32_t StatusOf(DisplayI2CLine::Status answer) const;

    DisplayI2CEngineLayout m_layout;
    Machine& m_machine;
    RegisterStore& m_plain;
    DisplayI2CLines& m_lines;
    I2CEngineFifo m_fifo;
    std::uint32_t m_control = 0;
    std::uint32_t m_status = 0;
    bool m_timeoutWithDone = false;
    I2CLineClock m_lineClock;
    // Bit times of the running transaction, and the virtual time it ends.
    std::uint64_t m_bits = 0;
    std::uint64_t m_endTick = 0;
    // The line a transaction without STOP (or a hang) left open.
    DisplayI2CLine* m_openLine = nullptr;
};

}  // namespace pravik::sim

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "pravik/platform/sim/i2c/i2c_bus.h"
#include "pravik/platform/sim/i2c/i2c_chip.h"
#include "pravik/platform/sim/i2c/i2c_line_clock.h"
#include "pravik/platform/sim/model.h"

namespace pravik::sim {

class Trace;

// The southbridge's SMBus host controller: 32 ports from its I/O base, with the slaves of its
// bus ("chips", as on a display I2C line). Host status (0x00): bit 0 busy, bit 1 done, bits
// 2-4 errors (bit 2: a slave did not acknowledge), cleared by writing ones. Host control
// (0x02): the protocol (0x00 quick, 0x04 byte, 0x08 byte data, 0x0C word data, 0x14 block) and
// the start bit 6, which runs the transaction on the bus with the command (0x03), the address
// byte (0x04, bit 0 read), data 0 (0x05: the byte, the word's high byte, the block's count)
// and data 1 (0x06: the word's low byte); a block moves through 0x07 one byte an access, and a
// read of host control puts that index back to the start. A transaction takes its bits' time on
// the bus at "clock_khz" (100 kHz; a byte is 9 bit times, a START or a STOP one more): the host
// stays busy until that time has passed (each busy status read lets up to a byte time pass) and
// for at least "busy_reads" status reads (1), for good with "stuck_busy"; then it shows done
// and the errors. The semaphore is port
// 0x08 on controller 0 (request (v & 0x0F) | 0x10, granted in bit 4, released with bit 5) and 0x14
// on controller 1 ("controller": 1; 1 requests, bit 0 granted, 2 releases); "semaphore_held" keeps
// it with the firmware. Timing (0x0E) is a plain byte. Each access leaves a trace line "smbus WRITE
// offset=0x4 value=0xD3", each transaction one more "smbus block_write address=0xD2 command=0x0
// count=0x9" (a block read adds the count the slave returned, "nak" marks a slave that did not
// answer). Machine files name it "smbus_host".
class SmbusHost : public Model {
public:
    static constexpr std::uint64_t kStatus = 0x00;
    static constexpr std::uint64_t kControl = 0x02;
    static constexpr std::uint64_t kCommand = 0x03;
    static constexpr std::uint64_t kAddress = 0x04;
    static constexpr std::uint64_t kData0 = 0x05;
    static constexpr std::uint64_t kData1 = 0x06;
    static constexpr std::uint64_t kBlockData = 0x07;
    static constexpr std::uint64_t kSemaphore0 = 0x08;
    static constexpr std::uint64_t kTiming = 0x0E;
    static constexpr std::uint64_t kSemaphore1 = 0x14;

    explicit SmbusHost(const ModelSetup& setup);
    ~SmbusHost() override;

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

    // The slave at the 8-bit address (bit 0 ignored), as its own type, or null.
    template <typename Chip>
    Chip* ChipAt(std::uint8_t address)
    {
        const auto found = m_chips.find(static_cast<std::uint8_t>(address & 0xFEu));
        return found == m_chips.end() ? nullptr : dynamic_cast<Chip*>(found->second.get());
    }
    // The virtual time the bus has carried bits for, at its clock.
    std::uint64_t BusTicks() const { return m_lineClock.Ticks(m_bus.Bits()); }
    void SetStuckBusy(bool stuck) { m_stuckBusy = stuck; }
    void SetSemaphoreHeld(bool held) { m_semaphoreHeld = held; }

private:
    std::uint8_t ReadRegister(std::uint64_t offset);
    void WriteRegister(std::uint64_t offset, std::uint8_t value);
    void WriteSemaphore(std::uint64_t offset, std::uint8_t value);
    // A status read while a transaction runs: true while the host is busy, done once it ends.
    bool StillBusy();
    void Run();
    // The transaction's bus traffic; false when a slave did not acknowledge.
    bool Transfer(std::uint8_t protocol);
    bool SendCommandAndRestart(std::uint8_t read);
    void Note(const char* access, std::uint64_t offset, std::uint8_t value);

    Trace& m_trace;
    VirtualClock& m_clock;
    I2CBus m_bus;
    std::map<std::uint8_t, std::unique_ptr<I2CChip>> m_chips;
    std::uint32_t m_controller;
    std::uint32_t m_busyReads;
    bool m_stuckBusy;
    bool m_semaphoreHeld;
    I2CLineClock m_lineClock;
    std::array<std::uint8_t, 0x20> m_registers{};
    std::array<std::uint8_t, 32> m_block{};
    std::size_t m_blockIndex = 0;
    bool m_running = false;
    std::uint32_t m_busyLeft = 0;
    std::uint64_t m_endTick = 0;
    // The status bits the running transaction ends with.
    std::uint8_t m_outcome = 0;
    bool m_granted = false;
};

}  // namespace pravik::sim

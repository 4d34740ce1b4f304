#pragma once

#include <cstdint>
#include <vector>

namespace pravik::sim {

// The byte FIFO of a display I2C engine behind its data register. A write with bit 31 set
// starts a sequence at the position in bits 19:16, for reading when bit 0 is set; in writing
// mode the byte in bits 15:8 is stored and the pointer moves on, also for writes without bit
// 31. A read returns the byte at the pointer in bits 15:8 and moves on. The pointer stays at
// the end once it gets there.
class I2CEngineFifo {
public:
    explicit I2CEngineFifo(std::uint32_t size);

    void WriteRegister(std::uint32_t value);
    std::uint32_t ReadRegister();

    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint8_t At(std::uint32_t position) const;
    void Store(std::uint32_t position, std::uint8_t value);
    void Reset();

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_pointer = 0;
    bool m_reading = false;
};

}  // namespace pravik::sim

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

class StateFile;
struct ChipSetup;

// A serial EEPROM of the 24Cxx kind as its datasheets describe it. A write sends the word
// address (one byte up to 256 bytes of memory, two bytes, high first, from the 24C32 on), then
// data that fills the page buffer, wrapping inside the page; the STOP starts the internal
// write cycle, during which the part does not acknowledge its address. A read returns bytes
// from the current address on, wrapping at the end of the memory; a random read is a write of
// the word address followed by a repeated START for reading. Word addresses beyond the memory
// wrap. Erased memory reads 0xFF. Machine files name it "eeprom_24cxx", with "size",
// "address_bytes", "page", "write_cycle_us" (Config), "bytes" ({offset: byte string}) and
// "state" (a file that keeps the memory between processes, its first content "bytes", read
// again at each START when another process wrote it); its write cycles run on the machine's
// virtual clock.
class Eeprom24Cxx : public I2CChip {
public:
    // Microseconds since some fixed moment.
    using Clock = std::function<std::uint64_t()>;

    struct Config {
        std::uint32_t size = 256;
        std::uint32_t addressBytes = 1;
        std::uint32_t pageSize = 8;
        std::uint64_t writeCycleMicroseconds = 5000;
    };

    // Throws std::invalid_argument for a geometry that cannot work.
    Eeprom24Cxx(const Config& config, Clock clock);
    explicit Eeprom24Cxx(const ChipSetup& setup);
    ~Eeprom24Cxx() override;

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    std::span<const std::uint8_t> Contents() const { return m_memory; }
    void Load(std::uint32_t address, std::span<const std::uint8_t> bytes);
    bool Busy() const;

    // Why the geometry cannot work, or null.
    static const char* GeometryError(const Config& config);

private:
    void Commit();
    void Adopt(std::optional<std::vector<std::uint8_t>> content);

    Config m_config;
    Clock m_clock;
    std::vector<std::uint8_t> m_memory;
    std::vector<std::uint8_t> m_pageBuffer;
    std::vector<bool> m_pageWritten;
    std::uint32_t m_address = 0;
    std::uint32_t m_addressBytesPending = 0;
    std::uint32_t m_pageBase = 0;
    bool m_writing = false;
    std::uint64_t m_readyAt = 0;
    std::unique_ptr<StateFile> m_state;
};

}  // namespace pravik::sim

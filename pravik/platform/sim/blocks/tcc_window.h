#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

// The TCC window of an APU's north-bridge function 5 (D18F5): 1024 12-bit words at 10-bit
// offsets behind configuration dwords 0xA4 (offset in bits 9:0, bit 10 requesting a read) and
// 0xA8 (data). A read request makes 0xA8 show the word with its valid bit (bit 12) set after a
// number of reads of 0xA8 without it; a write request stores the data 0xA8 is written with.
// Other dwords of the function read 0 and drop writes.
//
// Parameters: "words" ({offset: value}), "valid_after" (reads before bit 12 shows, 0 by
// default). Fault knob: "valid": "never" (bit 12 never shows).
class TccWindow : public PciConfigBehaviour {
public:
    static constexpr std::uint32_t kWords = 1024;

    TccWindow(const nlohmann::json& params, const std::string& where);

    std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) override;
    bool Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value) override;

    std::uint32_t Word(std::uint32_t offset) const { return m_words[offset % kWords]; }
    void SetWord(std::uint32_t offset, std::uint32_t value);
    void SetNever(bool never) { m_never = never; }
    // Reads of the data register so far.
    std::uint32_t DataReads() const { return m_dataReads; }

private:
    std::array<std::uint32_t, kWords> m_words{};
    std::uint32_t m_offset = 0;
    std::uint32_t m_validAfter = 0;
    std::uint32_t m_pendingReads = 0;
    std::uint32_t m_dataReads = 0;
    bool m_never = false;
};

}  // namespace pravik::sim

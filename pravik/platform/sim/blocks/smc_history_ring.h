#pragma once

#include <cstdint>
#include <span>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// The DPM/CAC history ring that the SMC firmware of the Tamsel generation writes into its RAM:
// a header (byte 0 DPM active, byte 1 CAC active, the 16-bit record counts of the DPM and the
// CAC ring at 4 and 6, the 16-bit cycle count at 8 and the slot written next at 10) and the
// record slots from byte 12 on, every field big-endian. It writes records as the firmware does,
// each at the next slot of its kind's ring, counting the cycles modulo 65536. The Gorvale
// firmware's ring has its slots from byte 80 on and 20-byte DPM records.
class SmcHistoryRing {
public:
    enum class Kind { kDpm, kCac };
    static constexpr std::uint32_t kDpmRecordBytes = 24;
    static constexpr std::uint32_t kCacRecordBytes = 44;

    struct Header {
        std::uint16_t dpmSlots = 0;
        std::uint16_t cacSlots = 0;
        std::uint16_t cycleCount = 0;
        std::uint16_t currentIndex = 0;
        bool dpmActive = false;
        bool cacActive = false;
    };

    struct Shape {
        std::uint32_t recordsOffset;
        std::uint32_t dpmRecordBytes;
    };
    static constexpr Shape kTamselShape = {12, kDpmRecordBytes};
    static constexpr Shape kGorvaleShape = {80, 20};

    SmcHistoryRing(IndexedStore& ram, std::uint32_t address, Shape shape = kTamselShape)
        : m_ram(ram), m_address(address), m_shape(shape)
    {
    }

    void SetHeader(const Header& header);
    const Header& Current() const { return m_header; }
    // A record at the current slot of the kind's ring, its dwords as the SMC RAM data
    // register reads them; the current slot and the cycle count move on.
    void Append(Kind kind, std::span<const std::uint32_t> words);
    // The next reads of the header's cycle-count dword see these cycle counts and current
    // slots in turn (the firmware writing while the ring is read).
    void ScriptCycleReads(std::span<const std::uint32_t> cycleCounts,
                          std::span<const std::uint32_t> currentIndexes);

private:
    void WriteHeader();

    IndexedStore& m_ram;
    std::uint32_t m_address;
    Shape m_shape;
    Header m_header;
};

}  // namespace pravik::sim

#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// The SVI2 registers of a system management unit's indirect space, with the two planes'
// regulators behind them: each holds a VID (volts = 1.55 - 0.00625 * VID) and a 9-bit current.
// A write of the command register (0xC020027C) with bit 10 set sends bits 7:0 as the VID of
// the VDDC plane (bit 8 set) or the VDDCI plane; the status register (0xC0200294) reads the
// VDDC VID in bits 7:0, the VDDCI VID in bits 15:8 and the busy bit 17, which stays set for a
// number of status reads after each command or telemetry request (0xC0200288 bit 0), or for
// good. The currents read at 0xC020028C (VDDC) and 0xC0200290 (VDDCI); every other address
// reads back what was written.
class Svi2Interface : public IndexedSpace {
public:
    static constexpr std::uint32_t kCommand = 0xC020027C;
    static constexpr std::uint32_t kTelemetryControl = 0xC0200288;
    static constexpr std::uint32_t kVDDCCurrent = 0xC020028C;
    static constexpr std::uint32_t kVDDCICurrent = 0xC0200290;
    static constexpr std::uint32_t kStatus = 0xC0200294;

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;

    std::uint8_t VDDCVid() const { return m_vddcVid; }
    std::uint8_t VDDCIVid() const { return m_vddciVid; }
    void SetVids(std::uint8_t vddc, std::uint8_t vddci);
    void SetCurrents(std::uint32_t vddc, std::uint32_t vddci);
    // Status reads that see the busy bit after each request.
    void SetBusyReads(std::uint32_t reads) { m_busyReads = reads; }
    void SetStuckBusy(bool stuck) { m_stuckBusy = stuck; }
    // The commands written, in order.
    std::uint32_t Commands() const { return m_commands; }

private:
    IndexedStore m_store;
    std::uint8_t m_vddcVid = 0;
    std::uint8_t m_vddciVid = 0;
    std::uint32_t m_vddcCurrent = 0;
    std::uint32_t m_vddciCurrent = 0;
    std::uint32_t m_busyReads = 0;
    std::uint32_t m_busyLeft = 0;
    std::uint32_t m_commands = 0;
    bool m_stuckBusy = false;
};

// The indirect pair (index and data registers) onto a system management unit's space, with
// the SVI2 registers in it.
class Svi2Registers : public IndexDataPair {
public:
    Svi2Registers(std::uint32_t indexOffset, std::uint32_t dataOffset);

    Svi2Interface& Interface() { return m_interface; }

private:
    Svi2Interface m_interface;
};

}  // namespace pravik::sim

#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pravik/families/shared/voltage/apu_svi_voltage_control.h"

// The voltage control of Calvik APUs: VDDNB and the GNB voltage requests. The serial voltage
// interface runs in SVI2 (8-bit VIDs, 6.25 mV a step) or in the first SVI generation (7-bit
// VIDs, 12.5 mV a step), as SMU 0x1F428 bit 29 says when the control is built. The request
// clients sit in the GNB registers the SMU reaches at 0xE0001A00 + 4 x index; the NB P-state
// VIDs (the UNB) in D18F5x160-x16C; a GNB voltage level's VID in the video BIOS's integrated
// system information. The board rails are not the APU's: their operations throw
// std::logic_error.
class CCalvikVoltageControl : public CApuSviVoltageControl {
public:
    // The GNB voltage table of the integrated system information: five entries of 8 bytes, a
    // voltage index at +4 and a VID at +6 (VID 0: empty).
    struct GnbVoltageEntry {
        std::uint16_t level;
        std::uint16_t vid;
    };
    static constexpr std::size_t kGnbVoltageEntries = 5;
    using GnbVoltageTable = std::array<GnbVoltageEntry, kGnbVoltageEntries>;

    explicit CCalvikVoltageControl(CGraphicsDevice* device);

    // Flag bit 1 requests, bit 0 forces the target's VID through the CG client, after the NB
    // P-states were brought down to it when they run higher. Without either flag, or for volts
    // that no VID gives, nothing is written.
    bool SetVDDNB(double volts, std::uint32_t flags) override;
    std::uint32_t GetGNBVoltageInterface() override { return 1; }
    // Ids 0-5 the clients, 6 the CG client's current VID, 7 the UNB, 8 VDDNB, 9 the offset.
    bool GetGNBVoltageRequest(std::uint32_t id, std::uint32_t* vid, double* volts, bool* forced,
                              bool* valid) override;
    bool SetGNBVoltageRequest(std::uint32_t id, std::uint32_t vid, std::uint32_t forced,
                              bool valid) override;
    bool GNBVoltage2BitVIDSupported() override { return false; }
    // The VID of the GNB voltage table's entry for the level; 0.0 and false without the table.
    bool GetGNBVoltageLevel(std::uint32_t level, double* volts) override;
    bool SetGNBVoltageLevel(std::uint32_t level, double volts) override;
    bool VoltToSVID(double volts, std::uint32_t* vid) override;

    // CG registers from index 0x180 on; std::logic_error below.
    std::uint32_t ReadCFG_CG(std::uint32_t index);
    void WriteCFG_CG(std::uint32_t index, std::uint32_t value);

    // The table of an image; none when the image has no integrated system information that
    // holds it.
    static std::optional<GnbVoltageTable> GnbVoltageTableOf(const std::uint8_t* image,
                                                            std::uint32_t size);
    // The VID for the level: empty entries filled from later ones, the last match, else the
    // fifth entry.
    static std::uint32_t GnbVoltageVid(const GnbVoltageTable& table, std::uint32_t level);

protected:
    // A later APU's control on the Calvik operations, with its own names and VID scale.
    CCalvikVoltageControl(CGraphicsDevice* device, const ApuSviVoltageLayout& layout);

private:
    class ClientAccess;

    std::uint32_t CurrentCGVid();
    bool Handshake(std::uint32_t request, std::uint32_t requestIndex, std::uint32_t toggleBit,
                   std::uint32_t acknowledgeIndex, const char* client);
    bool SetClientRequest(std::uint32_t id, std::uint32_t vid, bool forced, bool valid);

    std::uint32_t m_pollLimit = 100;
    std::uint32_t m_pollDelay = 100;
};

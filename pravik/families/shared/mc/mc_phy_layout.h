#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/shared/mc/mc_phy_pads.h"

// The field layout of the memory controllers with a data PHY and an address PHY behind the
// IO-debug space (Sorlen's Jostra, Kelmo and Ilvar parts, Tamsel's Orlin): the read and write
// phases in IO-debug words (D1 words 0x10 after their D0 words, eight byte lanes), the transmit,
// receive and strength registers of both PHYs, the offsets and the internal VREF.

// What tells the controllers' PHYs apart.
struct McPhyVariant {
    // The IO-debug word of the EDC receive phase in D0.
    std::uint32_t edcRxPhase;
    // The CK transmit phase word is written as the clock value times this.
    std::uint32_t clockTxSpread;
    // The transmit phase words the data value also goes to after its lanes, and those of the
    // strobe value (D0 and D1 each).
    std::span<const std::uint32_t> dataTxWords;
    std::span<const std::uint32_t> strobeTxWords;
    // The WCK and WDQ write delays of MC_SEQ_MISC5 (the sixth and seventh GetWdly values).
    bool writeClockDelays;
    // The bits a strength value may have.
    std::uint32_t strengthAllowed;
    // The SetAutocal arguments' allowed bits and the impedance-control registers it switches.
    std::span<const std::uint32_t> calibrationAllowed;
    std::span<const std::uint32_t> impedance;
    // The data-PHY transmit registers in the order SetVref writes the data level.
    std::span<const std::uint32_t> vrefTransmit;
    // The SetDrv and SetStr arguments the address PHY (its command strength) takes its value
    // from, the first given.
    McSlots addressDriveSlots = {0, 1, 2};
    McSlots addressStrengthSlots = {1, 2};
    // The low bits of the CK transmit phase word that SetWdly writes (32: the whole word).
    unsigned clockTxBits = 32;
};

namespace pravik::mc {

// The PHY of Orlin, which Farvale keeps: the data value also goes to the WCK phase words, the
// strobe value to the DBI and EDC ones (D0 and D1 each); the write clock delays, strengths of
// six-bit P and N, both impedance-control registers and the data-PHY transmit registers of D0
// before those of D1. The clock spread and the calibration values it allows differ.
inline constexpr std::uint32_t kOrlinDataTxWords[] = {phy::kWckTxPhase,
                                                      phy::kWckTxPhase + phy::kD1};
inline constexpr std::uint32_t kOrlinStrobeTxWords[] = {
    phy::kDbiTxPhase, phy::kDbiTxPhase + phy::kD1, phy::kEdcTxPhase, phy::kEdcTxPhase + phy::kD1};
inline constexpr std::uint32_t kOrlinImpedance[] = {sorlen_regs::kMcImpCntl,
                                                    sorlen_regs::kMcImpCntl1};
inline constexpr std::uint32_t kOrlinVrefTransmit[] = {
    sorlen_regs::kMcIoTxcntlDphy0D0, sorlen_regs::kMcIoTxcntlDphy1D0,
    sorlen_regs::kMcIoTxcntlDphy0D1, sorlen_regs::kMcIoTxcntlDphy1D1};

constexpr McPhyVariant OrlinPhy(std::uint32_t clockTxSpread,
                                std::span<const std::uint32_t> calibrationAllowed)
{
    return {
        .edcRxPhase = phy::kEdcRxPhase,
        .clockTxSpread = clockTxSpread,
        .dataTxWords = kOrlinDataTxWords,
        .strobeTxWords = kOrlinStrobeTxWords,
        .writeClockDelays = true,
        .strengthAllowed = 0x3F3F,
        .calibrationAllowed = calibrationAllowed,
        .impedance = kOrlinImpedance,
        .vrefTransmit = kOrlinVrefTransmit,
    };
}

}  // namespace pravik::mc

class CMcPhyLayout {
public:
    CMcPhyLayout(const McPhyVariant& variant, const McConfiguration& configuration);
    CMcPhyLayout(const CMcPhyLayout&) = delete;
    CMcPhyLayout& operator=(const CMcPhyLayout&) = delete;

    const McLayout& Layout() const { return m_layout; }

private:
    std::array<McFieldRead, 4> m_adjReads;
    std::array<McFieldWrite, 4> m_adjWrites;
    std::array<std::uint32_t, 1> m_edcCopies;
    std::vector<McFieldRead> m_wdlyReads;
    std::vector<McFieldWrite> m_wdlyWrites;
    std::vector<std::uint32_t> m_dataTxCopies;
    std::vector<std::uint32_t> m_strobeTxCopies;
    std::array<std::uint32_t, 7> m_wdlyAllowed;
    std::array<std::uint32_t, 5> m_strengthAllowed;
    std::array<McFieldWrite, 2> m_driveWrites;
    std::array<McFieldWrite, 8> m_strengthWrites;
    McVref m_vref;
    McLayout m_layout;
};

// The pad layouts of the Sorlen family's memory controllers: the Jostra and Ilvar PHYs and the
// Hemro and Gorlo pad registers.
#include "pravik/families/shared/mc/mc_pad_layout.h"
#include "pravik/families/shared/mc/mc_phy_layout.h"
#include "pravik/families/sorlen/sorlen_mc_registers.h"

namespace sorlen_mc {

namespace {

// The clock phase goes to the low half only; the data value also to the WCK and EDC words, the
// strobe value to the DBI words. Strength bytes above the second are not checked, nor are the
// calibration values, which need data or strobe.
constexpr std::uint32_t kDataTxWords[] = {
    kMcIoDebugEdcTxphaseD0, kMcIoDebugEdcTxphaseD0 + kMcIoDebugD1, kMcIoDebugWckTxphaseD0,
    kMcIoDebugWckTxphaseD0 + kMcIoDebugD1};
constexpr std::uint32_t kStrobeTxWords[] = {kMcIoDebugDbiTxphaseD0,
                                            kMcIoDebugDbiTxphaseD0 + kMcIoDebugD1};
constexpr std::uint32_t kCalibrationAllowed[] = {0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF};
constexpr std::uint32_t kJostraImpedance[] = {kMcImpCntl};
constexpr std::uint32_t kIlvarImpedance[] = {kMcImpCntl, kMcImpCntl1};
constexpr std::uint32_t kVrefTransmit[] = {kMcIoTxcntlDphy0D0, kMcIoTxcntlDphy0D1,
                                           kMcIoTxcntlDphy1D0, kMcIoTxcntlDphy1D1};

constexpr McPhyVariant kJostraPhy = {
    .edcRxPhase = kMcIoDebugEdcRxphaseWordD0,
    .clockTxSpread = 0x101,
    .dataTxWords = kDataTxWords,
    .strobeTxWords = kStrobeTxWords,
    .writeClockDelays = false,
    .strengthAllowed = 0xFFFF3F3F,
    .calibrationAllowed = kCalibrationAllowed,
    .impedance = kJostraImpedance,
    .vrefTransmit = kVrefTransmit,
};

// The Ilvar PHY adds the write clock delays and the second impedance-control register.
constexpr McPhyVariant IlvarPhy()
{
    McPhyVariant variant = kJostraPhy;
    variant.writeClockDelays = true;
    variant.impedance = kIlvarImpedance;
    return variant;
}

// The memory size, one of these; the Jostra and Ilvar parts have 16-bit channels and tell DDR3
// from GDDR3 by its flag in MC_SEQ_MISC0, the Hemro and Gorlo parts neither.
constexpr std::uint32_t kSizesMb[] = {0, 16, 32, 64, 128, 256, 512, 1024, 2048};
constexpr McMemorySize kMemorySizeMb = {kMcMemorySizeMb.reg, kMcMemorySizeMb.shift, kSizesMb};
constexpr McMemoryType kDdr3FlagType = {kMcSeqMisc0, 0, kMcSeqMisc0Ddr3.shift};

constexpr std::uint32_t kNextCopy[] = {1};

constexpr McPadRegisters kBelgoPads = {
    .sequencer = {0xA46, 0xA4E, 0xA48, 0xA4A, 0xA4C},
    .io = {0xA5A, 0xA62, 0xA5C, 0xA5E, 0xA60},
    .readAdjust = {0xA52, 0xA54, 0xA56},
    .writeControl = 0xA58,
    .writeData = 0xA64,
    .writeStrobe = 0xA66,
    .sequencerCopies = kNextCopy,
    .ioCopies = kNextCopy,
    .impedance = kMcImpCntl,
    .strobeFirst = false,
    .strengthInOneWrite = false,
};

}  // namespace

const McLayout& JostraLayout()
{
    static const CMcPhyLayout layout(
        kJostraPhy, pravik::mc::ArbConfiguration(true, kMemorySizeMb, kDdr3FlagType));
    return layout.Layout();
}

const McLayout& FennicLayout()
{
    static const CMcPhyLayout layout(
        IlvarPhy(), pravik::mc::ArbConfiguration(true, kMemorySizeMb, kDdr3FlagType));
    return layout.Layout();
}

const McLayout& BelgoLayout()
{
    static const CMcPadLayout layout(
        kBelgoPads, pravik::mc::ArbConfiguration(false, kMemorySizeMb, {kMcSeqMisc0}));
    return layout.Layout();
}

}  // namespace sorlen_mc

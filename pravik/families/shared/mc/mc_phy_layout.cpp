#include "pravik/families/shared/mc/mc_phy_layout.h"
#include "pravik/families/shared/mc/mc_phy_pads.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

#include <cstddef>

using namespace pravik::mc::phy;
using namespace pravik::mc::sorlen_regs;

namespace {

// The copies of a phase word of lane 0 in D0: the word in D1 (d1 further), then each further
// lane's word in D0 and in D1.
template <std::size_t Lanes>
constexpr std::array<std::uint32_t, 2 * Lanes - 1> LaneCopies(std::uint32_t first, std::uint32_t d1)
{
    std::array<std::uint32_t, 2 * Lanes - 1> copies{};
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
        if (lane != 0) {
            copies[2 * lane - 1] = first + static_cast<std::uint32_t>(lane);
        }
        copies[2 * lane] = first + static_cast<std::uint32_t>(lane) + d1;
    }
    return copies;
}

constexpr McAccess kIoDebug = McAccess::kIoDebug;
constexpr std::uint32_t kEveryHalf = 0x0101;
constexpr std::uint32_t kBothNibbles = 0x11;
constexpr unsigned kStrengthN = 8;  // the N part of a strength value starts at bit 8

// Registers.

constexpr McField kDllAdjust = {"DLL_ADJ", kMclkPwrmgtCntl, 0, 5};
constexpr McField kRxAdjust = {"RX_ADJ", kMcIoRxcntlDphy0D0, 20, 8};
constexpr McField kWriteClockDelay = {"WCK_DELAY", kMcSeqMisc5, 16, 4};
constexpr McField kWriteDataDelay = {"WDQ_DELAY", kMcSeqMisc5, 12, 4};

constexpr McField PhaseWord(const char* name, std::uint32_t word, unsigned length)
{
    return {name, word, 0, length, kIoDebug};
}

constexpr std::uint32_t kRxAdjustCopies[] = {kMcIoRxcntlDphy0D1, kMcIoRxcntlDphy1D0,
                                             kMcIoRxcntlDphy1D1};
constexpr auto kDqRxCopies = LaneCopies<8>(kDqRxPhase, kD1);
constexpr std::uint32_t kCkCopies[] = {kCkTxPhase + kD1};
constexpr std::uint32_t kCmdCopies[] = {kCmdTxPhase + kD1};
constexpr std::uint32_t kAcmdCopies[] = {kAcmdTxPhase + kD1};
constexpr std::uint32_t kAddrCopies[] = {kAddrLTxPhase + kD1, kAddrHTxPhase, kAddrHTxPhase + kD1};
constexpr std::uint32_t kDphyStrengthCopies[] = {kMcIoDphyStrCntlD1};
constexpr std::uint32_t kAphyStrengthCopies[] = {kMcIoAphyStrCntlD1};

constexpr std::uint32_t kAdjAllowed[] = {0x1F, kPhase, kPhase, kPhase};

// Strengths are read as the 12-bit field (N over P) and written from N in bits 13:8 and P in
// bits 5:0 of the value: strobe, data, address or command, then clock.
constexpr McFieldRead kStrengthReads[] = {
    {0, {"APHY_STR_CLK", kMcIoAphyStrCntlD0, 12, 12}},
    {1, {"APHY_STR_ACMD", kMcIoAphyStrCntlD0, 0, 12}},
    {2, {"APHY_STR_ACMD", kMcIoAphyStrCntlD0, 0, 12}},
    {3, {"DPHY_STR_DQ", kMcIoDphyStrCntlD0, 0, 12}},
    {4, {"DPHY_STR_QS", kMcIoDphyStrCntlD0, 12, 12}},
};

// Read in this order (one IO-debug read for both DQ offsets).
constexpr McOffsetField kOffsets[] = {
    {0, {"TX_DQ_OFFSET", kIoOffsets, 24, 8, kIoDebug}, 1u << 10, 0xFF00, 0x3800},
    {2, {"RX_DQ_OFFSET", kIoOffsets, 16, 8, kIoDebug}, 1u << 2, 0xFF, 0x38},
    {1, {"TX_DBI_OFFSET", kMcIoPadCntlD1, 2, 6}, 1u << 1, 0x3, 0x1, 0x1},
};

constexpr std::uint32_t kVrefReceive[] = {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy1D0,
                                          kMcIoRxcntlDphy0D1, kMcIoRxcntlDphy1D1};
constexpr std::uint32_t kVrefReserve[] = {kMcSeqIoReserveD0, kMcSeqIoReserveD1};

}  // namespace

CMcPhyLayout::CMcPhyLayout(const McPhyVariant& variant, const McConfiguration& configuration)
    : m_adjReads{{{0, kDllAdjust},
                  {1, PhaseWord("EDC_RXPHASE", variant.edcRxPhase, 4)},
                  {2, PhaseWord("DQ_RXPHASE", kDqRxPhase, 4)},
                  {3, kRxAdjust}}},
      m_edcCopies{variant.edcRxPhase + kD1},
      m_vref{kVrefReceive, variant.vrefTransmit, kVrefReserve}
{
    m_adjWrites = {
        {{{0}, kDllAdjust},
         {{1}, PhaseWord("EDC_RXPHASE", variant.edcRxPhase, 32), m_edcCopies, kEveryByte},
         {{2}, PhaseWord("DQ_RXPHASE", kDqRxPhase, 32), kDqRxCopies, kEveryByte},
         {{3}, kRxAdjust, kRxAdjustCopies, kBothNibbles}}};

    const std::uint32_t delays = variant.writeClockDelays ? kPhase : 0;
    m_wdlyAllowed = {kPhase, kPhase, kPhase, kPhase, kPhase, delays, delays};
    m_wdlyReads = {{0, PhaseWord("CK_TXPHASE", kCkTxPhase, 4)},
                   {1, PhaseWord("ADDRL_TXPHASE", kAddrLTxPhase, 4)},
                   {2, PhaseWord("CMD_TXPHASE", kCmdTxPhase, 4)},
                   {3, PhaseWord("DQ_TXPHASE", kDqTxPhase, 4)},
                   {4, PhaseWord("DBI_TXPHASE", kDbiTxPhase, 4)}};
    const auto lanes = LaneCopies<8>(kDqTxPhase, kD1);
    m_dataTxCopies.assign(lanes.begin(), lanes.end());
    m_dataTxCopies.insert(m_dataTxCopies.end(), variant.dataTxWords.begin(),
                          variant.dataTxWords.end());
    m_strobeTxCopies.assign(variant.strobeTxWords.begin() + 1, variant.strobeTxWords.end());
    // Clock, command, address, data, strobe: the command and address halves of the ACMD word
    // keep each other.
    m_wdlyWrites = {
        {{0},
         PhaseWord("CK_TXPHASE", kCkTxPhase, variant.clockTxBits),
         kCkCopies,
         variant.clockTxSpread},
        {{2}, PhaseWord("CMD_TXPHASE", kCmdTxPhase, 32), kCmdCopies, kEveryByte},
        {{2}, {"ACMD_TXPHASE_CMD", kAcmdTxPhase, 16, 16, kIoDebug}, kAcmdCopies, kEveryHalf},
        {{1}, PhaseWord("ADDR_TXPHASE", kAddrLTxPhase, 32), kAddrCopies, kEveryByte},
        {{1}, {"ACMD_TXPHASE_ADDR", kAcmdTxPhase, 0, 16, kIoDebug}, kAcmdCopies, kEveryHalf},
        {{3}, PhaseWord("DQ_TXPHASE", kDqTxPhase, 32), m_dataTxCopies, kEveryByte},
        {{4},
         PhaseWord("STROBE_TXPHASE", variant.strobeTxWords.front(), 32),
         m_strobeTxCopies,
         kEveryByte},
    };
    if (variant.writeClockDelays) {
        m_wdlyReads.push_back({5, kWriteClockDelay});
        m_wdlyReads.push_back({6, kWriteDataDelay});
        m_wdlyWrites.push_back({{5}, kWriteClockDelay});
        m_wdlyWrites.push_back({{6}, kWriteDataDelay});
    }
    m_strengthAllowed.fill(variant.strengthAllowed);
    // The address PHY takes the first given of the variant's arguments; the data PHY the first
    // of data and strobe.
    m_driveWrites = {{{variant.addressDriveSlots, kAphyDrive, kTxAphyCopies},
                      {{3, 4}, kDphyDrive, kTxDphyCopies}}};
    const McSlots command = variant.addressStrengthSlots;
    m_strengthWrites = {{
        {{4}, {"DPHY_STR_QS_P", kMcIoDphyStrCntlD0, 12, 6}, kDphyStrengthCopies},
        {{4}, {"DPHY_STR_QS_N", kMcIoDphyStrCntlD0, 18, 6}, kDphyStrengthCopies, 1, kStrengthN},
        {{3}, {"DPHY_STR_DQ_P", kMcIoDphyStrCntlD0, 0, 6}, kDphyStrengthCopies},
        {{3}, {"DPHY_STR_DQ_N", kMcIoDphyStrCntlD0, 6, 6}, kDphyStrengthCopies, 1, kStrengthN},
        {command, {"APHY_STR_ACMD_P", kMcIoAphyStrCntlD0, 0, 6}, kAphyStrengthCopies},
        {command,
         {"APHY_STR_ACMD_N", kMcIoAphyStrCntlD0, 6, 6},
         kAphyStrengthCopies,
         1,
         kStrengthN},
        {{0}, {"APHY_STR_CLK_P", kMcIoAphyStrCntlD0, 12, 6}, kAphyStrengthCopies},
        {{0}, {"APHY_STR_CLK_N", kMcIoAphyStrCntlD0, 18, 6}, kAphyStrengthCopies, 1, kStrengthN},
    }};
    m_layout = {
        .adj = {kAdjAllowed, m_adjReads, m_adjWrites},
        .wdly = {m_wdlyAllowed, m_wdlyReads, m_wdlyWrites},
        .autocal = {kFiveAny},
        .rcvdc = {kTwoDuties},
        .drvdc = {kFiveDuties},
        .drv = {kFivePhases, kDriveReads, m_driveWrites},
        .str = {m_strengthAllowed, kStrengthReads, m_strengthWrites},
        .term = {kTwoPhases, kTermReads, kTermWrites},
        .strengthLatch = kStrengthLatch,
        .calibration = {McCalibration::Kind::kPhyFlags, variant.calibrationAllowed,
                        variant.impedance, kCalibrationFlags},
        .offsets = kOffsets,
        .vref = &m_vref,
        .configuration = configuration,
    };
}

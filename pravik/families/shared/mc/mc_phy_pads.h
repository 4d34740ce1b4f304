#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

// The IO-debug phase words and the pad fields of the data and address PHYs from the Sorlen
// generation on, which the PHY layout and Gorvale's pads both use: the words of byte lane 0 in
// D0 (their D1 copies kD1 further), the drive and termination fields with the registers their
// values are copied to, the strength and calibration registers, and the values a phase, duty or
// calibration argument may take.
namespace pravik::mc::phy {

inline constexpr std::uint32_t kD1 = sorlen_regs::kMcIoDebugD1;

// IO-debug words.
inline constexpr std::uint32_t kIoOffsets = sorlen_regs::kMcIoDebugOffsets;
inline constexpr std::uint32_t kDqRxPhase = sorlen_regs::kMcIoDebugDqRxphaseD0;
inline constexpr std::uint32_t kEdcRxPhase = sorlen_regs::kMcIoDebugEdcRxphaseD0;
inline constexpr std::uint32_t kDqTxPhase = sorlen_regs::kMcIoDebugDqTxphaseD0;
inline constexpr std::uint32_t kDbiTxPhase = sorlen_regs::kMcIoDebugDbiTxphaseD0;
inline constexpr std::uint32_t kEdcTxPhase = sorlen_regs::kMcIoDebugEdcTxphaseD0;
inline constexpr std::uint32_t kWckTxPhase = sorlen_regs::kMcIoDebugWckTxphaseD0;
inline constexpr std::uint32_t kCkTxPhase = sorlen_regs::kMcIoDebugCkTxphaseD0;
inline constexpr std::uint32_t kAddrLTxPhase = sorlen_regs::kMcIoDebugAddrlTxphaseD0;
inline constexpr std::uint32_t kAddrHTxPhase = sorlen_regs::kMcIoDebugAddrhTxphaseD0;
inline constexpr std::uint32_t kAcmdTxPhase = sorlen_regs::kMcIoDebugAcmdTxphaseD0;
inline constexpr std::uint32_t kCmdTxPhase = sorlen_regs::kMcIoDebugCmdTxphaseD0;

// A phase value written to every byte lane of a word.
inline constexpr std::uint32_t kEveryByte = 0x01010101;

// The allowed bits of the arguments.
inline constexpr std::uint32_t kAny = 0xFFFFFFFF;
inline constexpr std::uint32_t kPhase = 0xF;
inline constexpr std::uint32_t kDuty = 0x3;
inline constexpr std::uint32_t kFiveAny[] = {kAny, kAny, kAny, kAny, kAny};
inline constexpr std::uint32_t kFiveDuties[] = {kDuty, kDuty, kDuty, kDuty, kDuty};
inline constexpr std::uint32_t kFivePhases[] = {kPhase, kPhase, kPhase, kPhase, kPhase};
inline constexpr std::uint32_t kTwoDuties[] = {kDuty, kDuty};
inline constexpr std::uint32_t kTwoPhases[] = {kPhase, kPhase};

inline constexpr McField kAphyDrive = {"APHY_DRV", sorlen_regs::kMcIoTxcntlAphyD0, 16, 4};
inline constexpr McField kDphyDrive = {"DPHY_DRV", sorlen_regs::kMcIoTxcntlDphy0D0, 16, 4};
inline constexpr McField kTermination = {"DPHY_TERM", sorlen_regs::kMcIoTxcntlDphy0D0, 8, 4};
inline constexpr std::uint32_t kTxAphyCopies[] = {sorlen_regs::kMcIoTxcntlAphyD1};
inline constexpr std::uint32_t kTxDphyCopies[] = {sorlen_regs::kMcIoTxcntlDphy0D1,
                                                  sorlen_regs::kMcIoTxcntlDphy1D0,
                                                  sorlen_regs::kMcIoTxcntlDphy1D1};

// Drive of the clock, address and command (address PHY), data and strobe (data PHY).
inline constexpr McFieldRead kDriveReads[] = {
    {0, kAphyDrive}, {1, kAphyDrive}, {2, kAphyDrive}, {3, kDphyDrive}, {4, kDphyDrive}};
inline constexpr McFieldRead kTermReads[] = {{0, kTermination}, {1, kTermination}};
// The strobe value first, so that the data value stays when both are given.
inline constexpr McFieldWrite kTermWrites[] = {{{1}, kTermination, kTxDphyCopies},
                                               {{0}, kTermination, kTxDphyCopies}};

// The strength registers of both PHYs, which a strength change latches; the calibration flags.
inline constexpr std::uint32_t kStrengthLatch[] = {
    sorlen_regs::kMcIoDphyStrCntlD0, sorlen_regs::kMcIoDphyStrCntlD1,
    sorlen_regs::kMcIoAphyStrCntlD0, sorlen_regs::kMcIoAphyStrCntlD1};
inline constexpr std::uint32_t kCalibrationFlags[] = {sorlen_regs::kMcIoDphyStrCntlD0,
                                                      sorlen_regs::kMcIoDphyStrCntlD1};

}  // namespace pravik::mc::phy

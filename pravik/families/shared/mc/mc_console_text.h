#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "pravik/families/shared/mc/mc_tool_port.h"

// Pieces of the settings and AC-parameter displays that the memory controllers with up to four
// MCDs share.
namespace pravik::mc {

// The DRAM's drive and termination in ohms from MR1 by memory type ("DDR1" to "GDDR5"); flag
// for any other type.
std::uint32_t DramDriveOhms(std::string_view type, std::uint32_t mr1, std::uint32_t flag);
std::uint32_t DramTerminationOhms(std::string_view type, std::uint32_t mr1, std::uint32_t rankBit,
                                  std::uint32_t flag);

// The DRAM drive cell: "%02d/%02d" of 3/2 and 1 times the drive for GDDR5, else "%03d Ohm   ".
void PrintDramDriveCell(std::string_view type, std::uint32_t mr1, std::uint32_t flag);

// The ASIC termination cell of a code on the P side (flag 0) or the N side, ten characters.
void PrintTerminationCell(std::uint32_t code, std::uint32_t flag);

// The ASIC drive cell of a pad drive code on the P side (flag 0) or the N side, ten characters;
// codes from 7 on are 60 and 40 ohms.
void PrintPadDriveCell(std::uint32_t code, std::uint32_t flag);

// The pad registers of channel A that the settings screens of the controllers with a TX data PHY
// show: the TX data PHY (termination 11:8, drive 18:16, DDR3-style VREF level bit 0), the TX
// address PHY (drive 18:16), the RX data PHY (external VREF bit 7, VREF codes 11:8 and 15:12,
// data VREF on bit 16), the second RX word (strobe VREF on bit 16, levels 7:5 and 3:1, code bits
// 4 and 0), the data and address strengths and whether calibration runs automatically.
struct SettingsPads {
    std::uint32_t dataPads;
    std::uint32_t addressPads;
    std::uint32_t receive;
    std::uint32_t receive1;
    std::uint32_t dataStrength;
    std::uint32_t addressStrength;
    bool automatic;
};

// The P-TERM, N-TERM, P-DRIVE and N-DRIVE lines; one termination cell unless twoTermCells.
void PrintPadLines(const SettingsPads& pads, bool twoTermCells);
// The YCLK Edge line from the IO-debug clock selects ((code - 9) / 6, 0 below 9), the write
// control, the framing-EDC and the byte-0 framing registers.
void PrintYclkEdgeLine(CMcToolPort& port, bool gddr3, std::uint32_t writeControl,
                       std::uint32_t framingEdc, std::uint32_t framingByte0);
// The READ DLY line with a read delay code ("off" for 0).
void PrintReadDelayLine(CMcToolPort& port, std::int8_t code);
// The PSTR_OFF and NSTR_OFF lines of the data and address strengths.
void PrintPadStrengthOffsetLines(const SettingsPads& pads);
// The receivers' internal VREF in percent, data or strobe, 0 when external.
std::uint32_t McVrefPercent(const SettingsPads& pads, bool strobe);
// The MC VREF line.
void PrintMcVrefLine(const SettingsPads& pads);

// A reference-voltage offset code as millivolts: (7 - code) x 10, signed, two digits.
void PrintVrefOffsetCell(std::uint32_t code);

// The calibration mark of a strength: "(A)   " automatic, "(M)   " or "(m)   " manual.
void PrintCalibrationCell(std::uint32_t code);

// The PSTR_OFF and NSTR_OFF lines of the data-PHY (s) and address-PHY (p) strength registers,
// with the marks of the data-PHY calibration flags (automatic: MC_IMP_CNTL bit 31); the data-PHY
// fields start skip bits (0 or 1) above bits 0, 6, 12 and 18.
void PrintStrengthOffsetLines(std::uint32_t s, std::uint32_t p, bool automatic, unsigned skip);

// The settings cells of the kinds the displays share: 1 the ASIC termination, 3 the code in hex,
// 4 the DRAM drive, 6 the VREF offset, 7 the calibration mark; false for another kind.
bool PrintSharedSettingCell(std::uint32_t code, std::uint32_t flag, std::uint32_t kind,
                            std::string_view type, std::uint32_t mr1);

// The timing lines from tRCDWR to tRAS of the RAS, CAS and MISC timing registers.
struct AcTiming {
    std::uint32_t ras;
    std::uint32_t cas;
    std::uint32_t misc;
    int burst;
    int writeLatency;
};
void PrintAcTimingLines(const AcTiming& timing);

// The lines from tRFC to DPM DLL_CNT: tRFC as given, tPDIX and tCKE of MC_SEQ_PMG_TIMING, tFAW
// of MISC2 with more than four banks, tREF of the refresh byte at the engine clock (10 kHz
// units; 0.00 without one) and the DLL count of MC_SEQ_DRAM.
struct AcRefresh {
    int tRFC;
    std::uint32_t pmg;
    std::uint32_t misc2;
    std::uint32_t bankBits;
    std::uint32_t refresh;
    std::uint32_t engineClock;
    std::uint32_t seqDram;
};
void PrintAcRefreshLines(const AcRefresh& refresh);

// Whether the DRAM's DLL is off by its MR1: 1 off, 0 on, 2 for a type without one.
std::uint8_t DramDllState(std::string_view type, std::uint32_t mr1);

// The settings display's first lines: the chip, the memory PLL or DLL, scrambling and the DPM
// state (none from 127 on, as a signed byte).
void PrintSettingsHead(std::string_view chip, std::string_view type, std::uint32_t mr1,
                       bool scrambling, std::uint8_t dpmState);
void PrintSettingsColumns(bool gddr5);

// The WRITE DLY line from the IO-debug phases: Gray-decoded clock, address and command for GDDR5
// outside strobe mode, else the data, strobe (or WCK in strobe mode) and the three.
void PrintWriteDelayLine(CMcToolPort& port, std::string_view type, bool strobeMode);

// The DRAM ODT cell of MR1; for GDDR5 with the offset of MC_SEQ_RESERVE_M bits 8:6.
void PrintDramOdtCell(std::string_view type, std::uint32_t mr1, std::uint32_t rankBit,
                      std::uint32_t reserveM);
// The MEM DRIVE and MEM ODT lines: the DRAM's cells, for GDDR5 with the offsets of
// MC_SEQ_RESERVE_M and the address/command and CKE terminations (halved where the second
// device word's bit 1 says two devices share them).
void PrintDramPadLines(std::string_view type, std::uint32_t mr1, std::uint32_t rankBit,
                       std::uint32_t reserveM, std::uint32_t secondDeviceWord);
// The GDDR5 MEM VREFD line: of the strobe-mode register when strobeMode and its bit 0 is clear,
// else of MC_SEQ_MISC4.
void PrintDramVrefLine(bool strobeMode, std::uint32_t strobeModeValue, std::uint32_t misc4);

// The sections of the settings display in their order; the YCLK edges print for memory other
// than GDDR5, the DRAM VREF for GDDR5 only.
struct SettingsSections {
    std::function<void()> headLines;
    std::function<void()> pads;
    std::function<void()> yclkEdges;
    std::function<void()> delays;
    std::function<void()> strengths;
    std::function<void()> vrefs;
    std::function<void()> dramPads;
    std::function<void()> dramVref;
};
// The sections, a line break, then the console flushed.
void PrintSettingsDisplay(const SettingsSections& sections, bool gddr5);

// The strobe-mode TX delay fields of a register, packed as 3.1.1.4 bits.
std::uint32_t PackStrobeTxDelay(std::uint32_t x);
// The STROBE MODE line: HIGH or LOW against the threshold of MC_SEQ_MISC7 bits 19:16 and the TX
// delay fields of the register value.
void PrintStrobeModeLine(std::uint32_t seqMisc7, bool high, std::uint32_t txDelayRegister);

}  // namespace pravik::mc

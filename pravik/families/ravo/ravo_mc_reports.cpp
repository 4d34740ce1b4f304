// The Ravo memory controller's console reports: the help text of its options and the settings
// of its pads.
#include <cstdint>
#include <cstdio>

#include "pravik/device/controls/mc_control_fields.h"
#include "pravik/device/controls/mc_help_text.h"
#include "pravik/families/ravo/ravo_mc_control.h"

using pravik::mc::Bits;
using pravik::mc::kMcCommonHelpLines;
using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kLargestOhms = 10000;

const char* CalibrationLetter(std::uint32_t on)
{
    return on != 0 ? "A" : "M";
}

// One ohm value of a column; the last of a line ends it.
void PrintOhmsColumn(std::uint32_t ohms, bool last)
{
    if (ohms <= kLargestOhms) {
        Printf(last ? "%03d Ohm\n" : "%03d Ohm    ", static_cast<int>(ohms));
    } else {
        Printf(last ? "OPEN\n" : "OPEN       ");
    }
}

// The P or N nibble of a strength for each report column (CLK, CMD, DQ, QS, ADD).
void PrintStrengthLine(const char* label, const std::uint32_t (&strength)[5],
                       const std::uint32_t (&autocal)[5], unsigned high, unsigned low)
{
    Printf("%s :  %X(%s)       %X(%s)       %X(%s)       %X(%s)       %X(%s)\n", label,
           Bits(strength[0], high, low), CalibrationLetter(autocal[0]),
           Bits(strength[1], high, low), CalibrationLetter(autocal[1]),
           Bits(strength[2], high, low), CalibrationLetter(autocal[2]),
           Bits(strength[3], high, low), CalibrationLetter(autocal[3]),
           Bits(strength[4], high, low), CalibrationLetter(autocal[4]));
}

}  // namespace

bool CRavoMcControl::Help(std::uint32_t /*unused*/)
{
    PrintMcHelpLines(kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDdrPads);
    std::fflush(stdout);
    return true;
}

bool CRavoMcControl::DisplayAcParams(std::uint32_t /*unused*/)
{
    return true;
}

// Decodes each code through the decoder of its kind and prints its P or N ohms.
void CRavoMcControl::PrintOhms(const char* label, const std::uint32_t* codes, std::uint32_t count,
                               bool drive, bool pSide)
{
    Printf("%s", label);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t p = 0;
        std::uint32_t n = 0;
        if (drive) {
            DecodeDrv(codes[i], &p, &n);
        } else {
            DecodeTerm(codes[i], &p, &n);
        }
        PrintOhmsColumn(pSide ? p : n, i + 1 == count);
    }
}

// The columns run CLK, CMD, DQ, QS, ADD; each line is printed only when every value before
// it could be read.
bool CRavoMcControl::DisplaySettings()
{
    Printf("             CLK        CMD        DQ         QS         ADD\n");
    Printf("             =========  =========  =========  =========  =========\n");
    std::uint32_t qs1 = 0;
    std::uint32_t qs2 = 0;
    std::uint32_t clk = 0, add = 0, cmd = 0, dq = 0, qs = 0;
    std::uint32_t rcvDq = 0, rcvQs = 0;
    std::uint32_t autocal[5] = {};
    std::uint32_t strength[5] = {};
    std::uint32_t termination[2] = {};
    std::uint32_t drive[5] = {};
    bool ok = GetAdj(nullptr, &qs1, &qs2, nullptr);
    if (ok) {
        Printf("ADJ       :                                   %02X,%02X\n", qs1, qs2);
    }
    ok = ok && GetWdly(&clk, &add, &cmd, &dq, &qs, nullptr, nullptr);
    if (ok) {
        Printf("WDLY      :  %d          %d          %d          %d          %d\n",
               static_cast<int>(clk), static_cast<int>(cmd), static_cast<int>(dq),
               static_cast<int>(qs), static_cast<int>(add));
    }
    ok = ok && GetRcvdc(&rcvDq, &rcvQs);
    if (ok) {
        Printf("RCV_DUTY  :                        %d          %d\n", static_cast<int>(rcvDq),
               static_cast<int>(rcvQs));
    }
    ok = ok && GetDrvdc(&clk, &add, &cmd, &dq, &qs);
    if (ok) {
        Printf("DRV_DUTY  :  %d          %d          %d          %d          %d\n",
               static_cast<int>(clk), static_cast<int>(cmd), static_cast<int>(dq),
               static_cast<int>(qs), static_cast<int>(add));
    }
    ok = ok && GetAutocal(&autocal[0], &autocal[4], &autocal[1], &autocal[2], &autocal[3]) &&
         GetStr(&strength[0], &strength[4], &strength[1], &strength[2], &strength[3]);
    if (ok) {
        PrintStrengthLine("P-STR/OFF", strength, autocal, 3, 0);
        PrintStrengthLine("N-STR/OFF", strength, autocal, 7, 4);
    }
    ok = ok && GetTerm(&termination[0], &termination[1]);
    if (ok) {
        PrintOhms("P-TERM    :                        ", termination, 2, false, true);
        PrintOhms("N-TERM    :                        ", termination, 2, false, false);
    }
    ok = ok && GetDrv(&drive[0], &drive[4], &drive[1], &drive[2], &drive[3]);
    if (ok) {
        PrintOhms("P-DRIVE   :  ", drive, 5, true, true);
        PrintOhms("N-DRIVE   :  ", drive, 5, true, false);
    }
    Printf("\n");
    std::fflush(stdout);
    return true;
}

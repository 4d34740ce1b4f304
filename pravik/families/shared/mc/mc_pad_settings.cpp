/*
 * Prints the current pad settings as a table with one column for each signal group.
 * PrintPadSettings asks the control for one setting after another and prints a row as soon as its
 * values are there; the helpers format strengths and turn codes into ohms through the control's
 * decoders. The first getter that fails ends the rows, and those already printed stay.
 */
#include "pravik/families/shared/mc/mc_pad_settings.h"

#include <cstdint>
#include <cstdio>

#include "pravik/families/shared/mc/mc_control_fields.h"

namespace pravik::mc {

namespace {

// Anything above this prints as an open circuit: 10000 is still shown in ohms, 10001 is "OPEN".
constexpr std::uint32_t kLargestOhms = 10000;

const char* CalibrationLetter(std::uint32_t on)
{
    return on != 0 ? "A" : "M";
}

// One ohm value of a column; the last of a line ends it.
void PrintOhmsColumn(std::uint32_t ohms, bool last)
{
    if (ohms <= kLargestOhms) {
        // Three digits and the padding make 11 characters, the same as the "OPEN" text and the
        // step of the heading, so 60 prints as "060 Ohm" and the columns stay aligned.
        std::printf(last ? "%03d Ohm\n" : "%03d Ohm    ", static_cast<int>(ohms));
    } else {
        std::printf(last ? "OPEN\n" : "OPEN       ");
    }
}

// The P or N ohms of each code through the decoder of its kind.
void PrintOhms(CMcControl& control, const char* label, const std::uint32_t* codes,
               std::uint32_t count, bool drive, bool pSide)
{
    std::printf("%s", label);
    // Both sides are decoded each time and one is dropped, so a setting takes two calls with the
    // same codes, one for its P row and one for its N row.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t p = 0;
        std::uint32_t n = 0;
        if (drive) {
            control.DecodeDrv(codes[i], &p, &n);
        } else {
            control.DecodeTerm(codes[i], &p, &n);
        }
        PrintOhmsColumn(pSide ? p : n, i + 1 == count);
    }
}

// The P or N nibble of a strength for each column.
void PrintStrengthLine(const char* label, const std::uint32_t (&strength)[5],
                       const std::uint32_t (&autocal)[5], unsigned high, unsigned low)
{
    // The letter after each nibble tells whether automatic calibration is on for that group: "A"
    // for any nonzero value, "M" for zero.
    std::printf("%s :  %X(%s)       %X(%s)       %X(%s)       %X(%s)       %X(%s)\n", label,
                Bits(strength[0], high, low), CalibrationLetter(autocal[0]),
                Bits(strength[1], high, low), CalibrationLetter(autocal[1]),
                Bits(strength[2], high, low), CalibrationLetter(autocal[2]),
                Bits(strength[3], high, low), CalibrationLetter(autocal[3]),
                Bits(strength[4], high, low), CalibrationLetter(autocal[4]));
}

}  // namespace

void PrintPadSettings(CMcControl& control)
{
    std::printf("             CLK        CMD        DQ         QS         ADD\n");
    std::printf("             =========  =========  =========  =========  =========\n");
    std::uint32_t qs1 = 0;
    std::uint32_t qs2 = 0;
    std::uint32_t clk = 0, add = 0, cmd = 0, dq = 0, qs = 0;
    std::uint32_t rcvDq = 0, rcvQs = 0;
    std::uint32_t autocal[5] = {};
    std::uint32_t strength[5] = {};
    std::uint32_t termination[2] = {};
    std::uint32_t drive[5] = {};
    // From here on ok gates each getter through short-circuiting, so after a failure no later
    // setting is read. The data value is not asked for; the row shows the two strobe values in
    // hex.
    bool ok = control.GetAdj(nullptr, &qs1, &qs2, nullptr);
    if (ok) {
        std::printf("ADJ       :                                   %02X,%02X\n", qs1, qs2);
    }
    // The getters take clock, address, command, data, strobe, but the columns run clock, command,
    // data, strobe, address. The print below therefore reorders the values.
    ok = ok && control.GetWdly(&clk, &add, &cmd, &dq, &qs, nullptr, nullptr);
    if (ok) {
        std::printf("WDLY      :  %d          %d          %d          %d          %d\n",
                    static_cast<int>(clk), static_cast<int>(cmd), static_cast<int>(dq),
                    static_cast<int>(qs), static_cast<int>(add));
    }
    ok = ok && control.GetRcvdc(&rcvDq, &rcvQs);
    if (ok) {
        std::printf("RCV_DUTY  :                        %d          %d\n", static_cast<int>(rcvDq),
                    static_cast<int>(rcvQs));
    }
    // Reuses the variables of the delay row; its own row prints only when this call succeeds, so
    // old delays cannot appear as duties.
    ok = ok && control.GetDrvdc(&clk, &add, &cmd, &dq, &qs);
    if (ok) {
        std::printf("DRV_DUTY  :  %d          %d          %d          %d          %d\n",
                    static_cast<int>(clk), static_cast<int>(cmd), static_cast<int>(dq),
                    static_cast<int>(qs), static_cast<int>(add));
    }
    // The arrays are in column order, so address goes to index 4 and command, data and strobe to
    // 1, 2 and 3. The strength rows need both getters, because each cell joins a strength with its
    // calibration letter.
    ok = ok &&
         control.GetAutocal(&autocal[0], &autocal[4], &autocal[1], &autocal[2], &autocal[3]) &&
         control.GetStr(&strength[0], &strength[4], &strength[1], &strength[2], &strength[3]);
    if (ok) {
        // P is the low nibble and N the high one: a strength of 0xA3 prints 3 in the P row and A
        // in the N row.
        PrintStrengthLine("P-STR/OFF", strength, autocal, 3, 0);
        PrintStrengthLine("N-STR/OFF", strength, autocal, 7, 4);
    }
    ok = ok && control.GetTerm(&termination[0], &termination[1]);
    if (ok) {
        // The label's extra spaces skip the clock and command columns, as only data and strobe
        // have a termination.
        PrintOhms(control, "P-TERM    :                        ", termination, 2, false, true);
        PrintOhms(control, "N-TERM    :                        ", termination, 2, false, false);
    }
    ok = ok && control.GetDrv(&drive[0], &drive[4], &drive[1], &drive[2], &drive[3]);
    if (ok) {
        PrintOhms(control, "P-DRIVE   :  ", drive, 5, true, true);
        PrintOhms(control, "N-DRIVE   :  ", drive, 5, true, false);
    }
    // Runs after a failure too, so the table always ends with a blank line and is flushed at once.
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace pravik::mc

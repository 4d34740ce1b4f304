/*
 * Decodes memory controller and DRAM register words and prints them as the cells and rows of the
 * settings screen. Small decoders return ohms, percentages or states, the cell printers format
 * them, and the line printers put the cells in column order. Many cells carry their own trailing
 * blanks, so a change of width moves the columns after it. Most rows begin with a line break
 * instead of ending with one, and PrintSettingsDisplay closes the last row and flushes. Nothing is
 * kept between calls: values come from arguments or are read through the port.
 */
#include "pravik/families/shared/mc/mc_console_text.h"

#include <cstdio>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"

namespace pravik::mc {
namespace {

int Field(std::uint32_t value, unsigned high, unsigned low)
{
    return static_cast<int>(Bits(value, high, low));
}

// Reads the field as two's complement of its own width. For bits 8:6, a field of 3 stays 3 and a
// field of 5 has its top bit set and becomes 5 - 8 = -3.
int SignedField(std::uint32_t value, unsigned high, unsigned low)
{
    const unsigned width = high - low + 1;
    const std::uint32_t field = Bits(value, high, low);
    return (field & (1u << (width - 1))) != 0 ? static_cast<int>(field) - (1 << width)
                                              : static_cast<int>(field);
}

}  // namespace

std::uint32_t DramDriveOhms(std::string_view type, std::uint32_t mr1, std::uint32_t flag)
{
    if (type == "DDR1") {
        // Bits 6 and 1 together give 60, bit 1 alone 40; bit 6 alone falls in with neither set and
        // gives 30.
        return (mr1 & 0x42) == 0x42 ? 60 : ((mr1 & 0x42) == 0x02 ? 40 : 30);
    }
    if (type == "DDR2") {
        return Bits(mr1, 1, 1) != 0 ? 30 : 18;
    }
    if (type == "DDR3") {
        return (Bits(mr1, 1, 1) | Bits(mr1, 5, 5)) != 0 ? 34 : 40;
    }
    const std::uint32_t x = Bits(mr1, 1, 0);
    if (type == "GDDR3" || type == "GDDR4") {
        // Codes 1, 2 and 3 give 30, 40 and 50; code 0 is a special case, as the formula would make
        // it 20.
        return x == 0 ? 40 : (5 * x + 10) * 2;
    }
    if (type == "GDDR5") {
        // Codes 0 and 1 both give 40, code 2 gives 44 and code 3 gives 48.
        return x == 0 ? 40 : 4 * x + 36;
    }
    // For an unknown type the flag itself is handed back as the number of ohms.
    return flag;
}

// A result of 0 means termination is off. For DDR2, DDR3, GDDR3 and GDDR4 the value is shifted
// right by rankBit, so a rankBit of 1 turns 75 into 37; GDDR5 ignores it.
std::uint32_t DramTerminationOhms(std::string_view type, std::uint32_t mr1, std::uint32_t rankBit,
                                  std::uint32_t flag)
{
    if (type == "DDR1") {
        return 0;
    }
    if (type == "DDR2") {
        switch (mr1 & 0x44) {
        case 0x04:
            return 75 >> rankBit;
        case 0x40:
            return 150 >> rankBit;
        case 0x44:
            return 50 >> rankBit;
        default:
            return 0;
        }
    }
    if (type == "DDR3") {
        static constexpr std::uint32_t kOhms[8] = {0, 60, 120, 40, 20, 30, 0, 0};
        // Bits 9, 6 and 2 form the table index. A mode register of 0x44 gives 0 + 2 + 1 = 3, which
        // is 40 ohms, or 20 with a rankBit of 1.
        return kOhms[Bits(mr1, 9, 9) * 4 + Bits(mr1, 6, 6) * 2 + Bits(mr1, 2, 2)] >> rankBit;
    }
    const std::uint32_t y = Bits(mr1, 3, 2);
    if (type == "GDDR3" || type == "GDDR4") {
        // Code 2 gives 60 and code 3 gives 120 before the shift; codes 0 and 1 are off.
        return y >= 2 ? (15u << y) >> rankBit : 0;
    }
    if (type == "GDDR5") {
        return 60 * y;
    }
    return flag;
}

void PrintDramDriveCell(std::string_view type, std::uint32_t mr1, std::uint32_t flag)
{
    const auto drive = static_cast<int>(DramDriveOhms(type, mr1, flag));
    if (type == "GDDR5") {
        // The first number is one and a half times the second, so 40 prints as "60/40". This form
        // has no trailing blanks because the GDDR5 row adds its offsets right behind it.
        Printf("%02d/%02d", 3 * drive / 2, drive);
    } else {
        Printf("%03d Ohm   ", drive);
    }
}

void PrintTerminationCell(std::uint32_t code, std::uint32_t flag)
{
    struct Pair {
        const char* first;   // flag 0
        const char* second;  // flag 1
    };
    // A null entry means the value is computed as 240 / code, which for codes 1 to 6 gives 240,
    // 120, 80, 60, 48 and 40. Code 0 has text on both sides, so the division is not reached with
    // zero.
    static const Pair kCodes[16] = {
        {"OPEN      ", "OPEN      "}, {nullptr, "OPEN      "},      {nullptr, "OPEN      "},
        {nullptr, "OPEN      "},      {nullptr, "OPEN      "},      {nullptr, "OPEN      "},
        {nullptr, "OPEN      "},      {"OPEN      ", "240 Ohm   "}, {"080 Ohm   ", "240 Ohm   "},
        {"OPEN      ", "050 Ohm   "}, {"120 Ohm   ", "120 Ohm   "}, {"080 Ohm   ", "080 Ohm   "},
        {"120 Ohm   ", "080 Ohm   "}, {"240 Ohm   ", "080 Ohm   "}, {"240 Ohm   ", "240 Ohm   "},
        {"OPEN      ", "240 Ohm   "},
    };
    if (code >= 16) {
        Printf("OPEN      ");
        return;
    }
    const char* text = flag == 0 ? kCodes[code].first : kCodes[code].second;
    if (text == nullptr) {
        Printf("%03d Ohm   ", static_cast<int>(240 / code));
    } else {
        Printf("%s", text);
    }
}

void PrintPadDriveCell(std::uint32_t code, std::uint32_t flag)
{
    // P and N side ohms of the codes 0 to 7; 0 is open.
    static constexpr std::uint32_t kDrives[8][2] = {{0, 0},   {120, 120}, {80, 80}, {240, 240},
                                                    {60, 60}, {50, 50},   {40, 40}, {60, 40}};
    // Codes above 7 are read as 7, the one code whose two sides differ: 60 for flag 0 and 40
    // otherwise.
    const std::uint32_t ohms = kDrives[code < 7 ? code : 7][flag == 0 ? 0 : 1];
    if (ohms == 0) {
        Printf("OPEN      ");
    } else {
        Printf("%03d Ohm   ", static_cast<int>(ohms));
    }
}

void PrintPadLines(const SettingsPads& pads, bool twoTermCells)
{
    for (const std::uint32_t side : {0u, 1u}) {
        Printf(side == 0 ? "\n  P-TERM   :   " : "\n  N-TERM   :   ");
        for (int cell = 0; cell < (twoTermCells ? 2 : 1); ++cell) {
            PrintTerminationCell(Bits(pads.dataPads, 11, 8), side);
        }
    }
    for (const std::uint32_t side : {0u, 1u}) {
        Printf(side == 0 ? "\n  P-DRIVE  :   " : "\n  N-DRIVE  :   ");
        const std::uint32_t data = Bits(pads.dataPads, 18, 16);
        const std::uint32_t address = Bits(pads.addressPads, 18, 16);
        for (const std::uint32_t code : {data, data, address, address}) {
            PrintPadDriveCell(code, side);
        }
    }
}

void PrintYclkEdgeLine(CMcToolPort& port, bool gddr3, std::uint32_t write, std::uint32_t edc,
                       std::uint32_t byte0)
{
    const auto edge = [&port](std::uint32_t index) {
        const std::uint32_t code = Bits(port.ToolReadIoDebug(index), 3, 0);
        // The test for 9 comes first because code is unsigned and a smaller value would wrap. Of
        // the four-bit codes, 15 alone gives 1.
        return code >= 9 ? static_cast<int>((code - 9) / 6) : 0;
    };
    const std::uint32_t k = gddr3 ? 4 - 4 * Bits(write, 8, 8) : 2;
    Printf("\n  YCLK Edge:   ");
    // Adding 1 before halving rounds up: byte0 nibbles 3 and 4 both contribute 2.
    Printf("%02d+%02d     ", edge(0xC0),
           static_cast<int>(2 * ((Bits(byte0, 3, 0) + 1) / 2 + Bits(write, 3, 0)) + 2));
    Printf(
        "%02d+%02d     ", edge(0xC8),
        static_cast<int>(k + 2 * (4 * Bits(edc, 3, 3) + Bits(write, 7, 4) + Bits(edc, 1, 0)) + 2));
    Printf("%02d        ", edge(0xCB));
    Printf("%02d        ", edge(0xCC));
    Printf("%02d   (1/4 HCLK)", edge(0xCF));
}

void PrintReadDelayLine(CMcToolPort& port, std::int8_t code)
{
    Printf("\n  READ  DLY:   0x%02x      ", Bits(port.ToolReadIoDebug(0x100), 7, 0));
    // A code of 3 prints "3D/"; 0 stands for training switched off.
    if (code != 0) {
        Printf("%dD/", static_cast<int>(code));
    } else {
        Printf("off/");
    }
    Printf("0x%02x", Bits(port.ToolReadIoDebug(0x109), 7, 0));
}

void PrintPadStrengthOffsetLines(const SettingsPads& pads)
{
    const std::uint32_t s = pads.dataStrength;
    const std::uint32_t p = pads.addressStrength;
    // Without automatic the marks cannot exceed 3, so "(A)" appears just in automatic mode. With
    // it, bit 24 alone makes 5, "(A)", and bit 28 alone makes 6, "(M)".
    const std::uint32_t b = pads.automatic ? 4 : 0;
    const std::uint32_t first = b + 2 * Bits(s, 28, 28) + Bits(s, 24, 24);
    const std::uint32_t second = b + 2 * Bits(s, 29, 29) + Bits(s, 25, 25);
    Printf("\n  PSTR_OFF :   0x%02x", Bits(s, 5, 1));
    PrintCalibrationCell(first);
    Printf("0x%02x", Bits(s, 17, 13));
    PrintCalibrationCell(second);
    Printf("0x%02x      0x%02x", Bits(p, 5, 1), Bits(p, 5, 1));
    // The N line shows the second column's mark in both places.
    Printf("\n  NSTR_OFF :   0x%02x", Bits(s, 11, 7));
    PrintCalibrationCell(second);
    Printf("0x%02x", Bits(s, 23, 19));
    PrintCalibrationCell(second);
    Printf("0x%02x      0x%02x", Bits(p, 11, 7), Bits(p, 11, 7));
}

// Bit 7 of the receive word overrides both columns with a fixed 50 or 70. Otherwise an enabled
// level is (8 - code) * 10, so code 3 gives 50 and code 7 gives 10. No enabled level is 0, which
// leaves 0 free to mean that no level is set.
std::uint32_t McVrefPercent(const SettingsPads& pads, bool strobe)
{
    if (Bits(pads.receive, 7, 7) != 0) {
        return Bits(pads.dataPads, 0, 0) != 0 ? 50 : 70;
    }
    if (strobe) {
        return Bits(pads.receive1, 16, 16) != 0 ? (8 - Bits(pads.receive1, 7, 5)) * 10 : 0;
    }
    return Bits(pads.receive, 16, 16) != 0 ? (8 - Bits(pads.receive1, 3, 1)) * 10 : 0;
}

void PrintMcVrefLine(const SettingsPads& pads)
{
    Printf("\n  MC VREF  :   ");
    for (const bool strobe : {false, true}) {
        const std::uint32_t percent = McVrefPercent(pads, strobe);
        if (percent == 0) {
            Printf(strobe ? "MVREFS" : "MVREFD    ");
            continue;
        }
        Printf("%d%%", static_cast<int>(percent));
        const unsigned low = strobe ? 12 : 8;
        // The trim code has five bits: four from the receive word and the top one from the second
        // word, at bit 4 for the strobe column and bit 0 for data.
        const std::uint32_t code = Bits(pads.receive, low + 3, low) +
                                   16 * Bits(pads.receive1, strobe ? 4 : 0, strobe ? 4 : 0);
        if (Bits(pads.receive, 7, 7) != 0) {
            Printf("       ");
        } else {
            // The code is inverted and centred on 16, in steps of 0.375 percent. Code 0x0B inverts
            // to 20 and prints +1.50%, 0x0F prints +0.00% and 0x1F prints -6.00%.
            Printf("%+5.2f%% ", (static_cast<int>(~code & 0x1F) - 16) * 0.375);
        }
    }
}

void PrintVrefOffsetCell(std::uint32_t code)
{
    // Code 7 is the zero point and larger codes go down: 5 prints "+20mV" and 9 prints "-20mV".
    Printf("%+03dmV  ", (7 - static_cast<int>(code)) * 10);
}

void PrintCalibrationCell(std::uint32_t code)
{
    // Tested first because it outranks bit 1: code 7 has all three bits set and still prints
    // "(A)".
    if ((code & 0x5) == 0x5) {
        Printf("(A)   ");
    } else if ((code & 0x2) != 0) {
        Printf("(M)   ");
    } else {
        Printf("(m)   ");
    }
}

// Skip drops that many low bits from each data strength field: with 1 the first cell shows bits
// 5:1 instead of 5:0. The address word's fields keep their full six bits.
void PrintStrengthOffsetLines(std::uint32_t s, std::uint32_t p, bool automatic, unsigned skip)
{
    const std::uint32_t k = automatic ? 4 : 0;
    const std::uint32_t first = k | Bits(s, 28, 28) << 1 | Bits(s, 24, 24);
    const std::uint32_t second = k | Bits(s, 29, 29) << 1 | Bits(s, 25, 25);
    Printf("\n  PSTR_OFF :   0x%02x", Bits(s, 5, skip));
    PrintCalibrationCell(first);
    Printf("0x%02x", Bits(s, 17, 12 + skip));
    PrintCalibrationCell(second);
    Printf("0x%02x      0x%02x", Bits(p, 17, 12), Bits(p, 5, 0));
    Printf("\n  NSTR_OFF :   0x%02x", Bits(s, 11, 6 + skip));
    PrintCalibrationCell(second);
    Printf("0x%02x", Bits(s, 23, 18 + skip));
    PrintCalibrationCell(second);
    Printf("0x%02x      0x%02x", Bits(p, 23, 18), Bits(p, 11, 6));
}

// Returns false and prints nothing for a kind it does not know, so a caller can tell that no cell
// was written. Kind 4 ignores code and works from the type and mode register.
bool PrintSharedSettingCell(std::uint32_t code, std::uint32_t flag, std::uint32_t kind,
                            std::string_view type, std::uint32_t mr1)
{
    switch (kind) {
    case 1:
        PrintTerminationCell(code, flag);
        return true;
    case 3:
        Printf("0x%x", code);
        return true;
    case 4:
        PrintDramDriveCell(type, mr1, flag);
        return true;
    case 6:
        PrintVrefOffsetCell(code);
        return true;
    case 7:
        PrintCalibrationCell(code);
        return true;
    default:
        return false;
    }
}

void PrintAcTimingLines(const AcTiming& t)
{
    // The timing fields hold one clock less than they mean. This one is worked out first because
    // the last line subtracts it.
    const int tRP = Field(t.misc, 19, 15) + 1;
    Printf("   tRCDWR           = %d Clock\n", Field(t.ras, 4, 0) + 1);
    Printf("   tRCDRD           = %d Clock\n", Field(t.ras, 14, 10) + 1);
    Printf("   tRRD(or tFAW/4)  = %d Clock\n", Field(t.ras, 23, 20) + 1);
    Printf("   tRC(or tRAS+tRP) = %d Clock\n", Field(t.ras, 30, 24) + 1);
    // A field of 10 with a burst of 8 and a write latency of 3 gives 10 - 4 - 3 + 1 = 4.
    Printf("   tWTR(tCDLR)      = %d Clock\n",
           Field(t.cas, 20, 16) - t.burst / 2 - t.writeLatency + 1);
    Printf("   tRP              = %d Clock\n", tRP);
    // The row cycle less the precharge time: a field of 39 stands for 40 clocks, and with tRP at
    // 12 the line shows 28.
    Printf("   tRAS             = %d Clock\n", Field(t.ras, 30, 24) - tRP + 1);
}

void PrintAcRefreshLines(const AcRefresh& r)
{
    Printf("   tRFC             = %d Clock\n", r.tRFC);
    Printf("   tPDIX(tPDEX)     = %d Clock\n", Field(r.pmg, 16, 12));
    if (r.bankBits > 2) {
        Printf("   tFAW             = %d Clock\n", Field(r.misc2, 12, 8) * 2 + 10);
    }
    // Rounds an odd field up to the next even number: 5 shows 6, while 4 stays 4.
    Printf("   tCKE(_PULSE)     = %d Clock\n", ((Field(r.pmg, 11, 8) + 1) / 2) * 2);
    // A zero engine clock would divide by zero, so it shows 0.00. A refresh value of 19 at an
    // engine clock of 40000 gives 12480000 / 40000 = 312, printed as 3.12 us.
    const float period =
        r.engineClock == 0
            ? 0.0f
            : static_cast<float>(
                  static_cast<double>(static_cast<std::int32_t>(r.refresh * 640000 + 320000)) /
                  r.engineClock);
    Printf("   tREF             = %.2f us\n", static_cast<double>(period) / 100.0);
    Printf("   DPM DLL_CNT      = %d Clock\n", (Field(r.seqDram, 23, 16) + 1) << 9);
}

// A result of 1 means off and 0 means on; GDDR5 has the opposite sense in its bit, hence the
// inversion. An unknown type gives 2, which the settings head prints as on.
std::uint8_t DramDllState(std::string_view type, std::uint32_t mr1)
{
    // The prefix takes in the plain DDR types but not the GDDR ones, which start with another
    // letter.
    if (type.substr(0, 3) == "DDR") {
        return static_cast<std::uint8_t>(Bits(mr1, 0, 0));
    }
    if (type == "GDDR3") {
        return static_cast<std::uint8_t>(Bits(mr1, 6, 6));
    }
    if (type == "GDDR4") {
        return static_cast<std::uint8_t>(Bits(mr1, 7, 7));
    }
    if (type == "GDDR5") {
        return static_cast<std::uint8_t>(1 - Bits(mr1, 7, 7));
    }
    return 2;
}

void PrintSettingsHead(std::string_view chip, std::string_view type, std::uint32_t mr1,
                       bool scrambling, std::uint8_t dpmState)
{
    // The precision carries the length because a string_view need not end in a NUL.
    Printf("%.*s Channel A Bit[31:0] MC Setting:\n", static_cast<int>(chip.size()), chip.data());
    Printf(type == "GDDR5" ? "  MEM PLL: " : "  MEM DLL: ");
    Printf(DramDllState(type, mr1) == 1 ? "OFF   " : "ON    ");
    Printf(scrambling ? "SCRAMBLE: ON   " : "SCRAMBLE: OFF   ");
    if (static_cast<std::int8_t>(dpmState) < 0x7F) {
        // A state byte of 0x23 prints "3/S1": the low four bits, then bit 5.
        Printf("DPM Status: %d/S%d\n", Field(dpmState, 3, 0), Field(dpmState, 5, 5));
    } else {
        Printf("DPM: Disabled\n");
    }
}

void PrintSettingsColumns(bool gddr5)
{
    Printf(gddr5 ? "  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD =="
                 : "  =========+==== DQ ==+=== QS ===+== CLK =+== ADDR ==+== CMD ==");
}

void PrintWriteDelayLine(CMcToolPort& port, std::string_view type, bool strobeMode)
{
    const auto low = [&port](std::uint32_t index) {
        return Bits(port.ToolReadIoDebug(index), 7, 0);
    };
    Printf("\n  WRITE DLY:   ");
    if (type == "GDDR5" && !strobeMode) {
        const auto gray = [&](std::uint32_t index) {
            return static_cast<int>(ConvertGrayCode(false, static_cast<std::uint8_t>(low(index))));
        };
        // Read into locals so that the port sees these reads in a fixed order; the order in which
        // function arguments are evaluated is not defined.
        const int clock = gray(0x12B);
        const int address = gray(0x12C);
        Printf("                    0x%02x      0x%02x       0x%02x", clock, address, gray(0x12F));
        return;
    }
    Printf("0x%02x      ", low(0x120));
    if (strobeMode) {
        Printf("0x%01x    ", low(0x12A));
    } else {
        Printf("0x%01x", low(0x128));
        if (type == "DDR3") {
            Printf("/0x%01x", low(0x129));
        } else {
            // Four blanks stand in for the slash and second value that DDR3 prints, which keeps
            // the next column in place.
            Printf("    ");
        }
    }
    const std::uint32_t clock = low(0x12B);
    const std::uint32_t address = low(0x12C);
    Printf("   0x%02x      0x%02x      0x%02x", clock, address, low(0x12F));
}

void PrintDramOdtCell(std::string_view type, std::uint32_t mr1, std::uint32_t rankBit,
                      std::uint32_t reserveM)
{
    // With a flag of 0 an unknown type comes back as 0 and prints "ODT OFF".
    const std::uint32_t ohms = DramTerminationOhms(type, mr1, rankBit, 0);
    if (ohms == 0) {
        Printf("ODT OFF   ");
    } else if (type == "GDDR5") {
        Printf("%03d(%+2d)   ", static_cast<int>(ohms), SignedField(reserveM, 8, 6));
    } else {
        Printf("%03d       ", static_cast<int>(ohms));
    }
}

void PrintDramPadLines(std::string_view type, std::uint32_t mr1, std::uint32_t rankBit,
                       std::uint32_t r, std::uint32_t secondDeviceWord)
{
    const bool gddr5 = type == "GDDR5";
    Printf("\n  MEM DRIVE:   ");
    PrintDramDriveCell(type, mr1, 0);
    // GDDR5 uses the second column for two signed three-bit offsets; the other types repeat the
    // drive cell.
    if (gddr5) {
        Printf("(%+d/%+d)", SignedField(r, 5, 3), SignedField(r, 2, 0));
    } else {
        PrintDramDriveCell(type, mr1, 0);
    }
    Printf("\n  MEM ODT  :   ");
    PrintDramOdtCell(type, mr1, rankBit, r);
    if (!gddr5) {
        PrintDramOdtCell(type, mr1, rankBit, r);
        return;
    }
    // Bit 1 of the second device's word makes the divisor 2, which halves the termination values
    // below.
    const std::uint32_t h = 1 + Bits(secondDeviceWord, 1, 1);
    const std::uint32_t c = Bits(r, 25, 24);
    if (c == 0) {
        Printf("OFF       ");
    } else if (c == 3) {
        Printf("Unknown   ");
    } else {
        // A code of 2 with a divisor of 2 prints 060, followed by the same signed offset as the
        // first cell.
        Printf("%03d(%+2d)   ", static_cast<int>(c * 60 / h), SignedField(r, 8, 6));
    }
    const int k = SignedField(r, 11, 9);
    const std::uint32_t u = Bits(mr1, 5, 4);
    // Code 0 names the CKE# pin instead of a value but still shows the offset; code 3 is off and
    // shows none. Code 2 with a divisor of 1 gives 120.
    if (u == 0) {
        Printf("          CKE#(%+2d)   CKE#(%+2d)", k, k);
    } else if (u == 3) {
        Printf("          OFF        OFF");
    } else {
        const int ohms = static_cast<int>(u * 60 / h);
        Printf("          %03d(%+2d)    %03d(%+2d)", ohms, k, ohms, k);
    }
}

void PrintDramVrefLine(bool strobeMode, std::uint32_t x, std::uint32_t y)
{
    char text[32];
    const auto format = [&text](bool fifty, int offset) {
        char level[8];
        std::snprintf(level, sizeof level, fifty ? "50%%" : "70%%");
        std::snprintf(text, sizeof text, "%s(%+d)   ", level, offset);
    };
    // The strobe word counts just while its bit 0 is clear; with the bit set, the row falls back
    // to y as it does outside strobe mode.
    if (strobeMode && Bits(x, 0, 0) == 0) {
        // Bit 4 is masked out, so the offset is even: a field of 13 becomes 12 and prints as -4.
        format(Bits(x, 8, 8) != 0, SignedField(x & ~0x10u, 7, 4));
    } else if (Bits(y, 3, 3) == 0) {
        std::snprintf(text, sizeof text, "VREFD     ");
    } else {
        format(Bits(y, 23, 23) != 0, SignedField(y, 7, 4));
    }
    Printf("\n  MEM VREFD:   ");
    // The same text fills the first two columns.
    Printf("%s%sVREFC     VREFC      VREFC", text, text);
}

void PrintSettingsDisplay(const SettingsSections& sections, bool gddr5)
{
    sections.headLines();
    sections.pads();
    if (!gddr5) {
        sections.yclkEdges();
    }
    sections.delays();
    sections.strengths();
    sections.vrefs();
    sections.dramPads();
    if (gddr5) {
        sections.dramVref();
    }
    // Ends the last row, since the rows open with a line break.
    Printf("\n");
    FlushConsole();
}

// Packs the delay as four coarse bits over five fine ones. A nonzero fine field gives 0 to 14, and
// otherwise the other field gives 16 to 31, so bit 4 tells which was used. Bits 4:2 at 2, bit 10
// set and a fine field of 5 give 5 << 5 | 10 = 0xAA, printed as "2.1.0.a".
std::uint32_t PackStrobeTxDelay(std::uint32_t x)
{
    const std::uint32_t high = (Bits(x, 4, 2) << 1) | Bits(x, 10, 10);
    const std::uint32_t fine = Bits(x, 19, 16);
    const std::uint32_t low = fine != 0 ? 15 - fine : 16 + Bits(x, 15, 12);
    return (high << 5) | (low & 0x1F);
}

void PrintStrobeModeLine(std::uint32_t seqMisc7, bool high, std::uint32_t txDelayRegister)
{
    // The threshold moves in steps of 25 from 100: a field of 8 gives 300 and the highest, 15,
    // gives 475.
    const int t = (static_cast<int>(Bits(seqMisc7, 19, 16)) + 4) * 25;
    Printf("  STROBE MODE ");
    Printf(high ? "HIGH (>=%dM) :" : "LOW (<%dM) :", t);
    const std::uint32_t v = PackStrobeTxDelay(txDelayRegister);
    Printf(" TX_DELAY=%x.%x.%x.%x\n", Bits(v, 8, 6), Bits(v, 5, 5), Bits(v, 4, 4), Bits(v, 3, 0));
}

}  // namespace pravik::mc

// The Ravo memory-controller control's console reports on a simulated Halvo board: the help
// text and the settings report, both against the text they must print.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/ravo/ravo_mc_control.h"
#include "tests/families/ravo/ravo_board.h"

namespace pravik::test {
namespace {

// The captured output is compared as one string, so spacing, line order and the single blank on
// the second line all count. A change to the printed options has to be made here too.
const char kHelpText[] =
    "MC Functions\n"
    " \n"
    "<options>:\n"
    "  -mccfg            Display memory configuration information\n"
    "  -mcchannel=<ch>   Set memory channel configuration to <ch>\n"
    "  -mccolbit=<val>   Set column configuration to <val>\n"
    "  -mcrowbit=<val>   Set row configuration to <val>\n"
    "  -mcrank=<val>     Set rank configuration to <val>\n"
    "  -mcbank=<val>     Set bank configuration to <val>\n"
    "  -mcreg=<off,val>  Write a value 'val' to register at offset 'off'\n"
    "  -mcregb=<off,val> Broadcast 'val' to register group at offset 'off'\n"
    "  -mcregdump=fn     Dump MC registers to a file 'fn' or to the display\n"
    "  -mcregload=<fn>   Load MC registers from a file 'fn'\n"
    "  -mcsetting        Display MC settings\n"
    "  -mcclksync        Sync MC clock\n"
    "  -mcadllrst        Reset ASIC DLL\n"
    "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024 MB)\n"
    "  -mcadj=<qs1,qs2>  Set ADJ value for read QS1 and QS2\n"
    "  -mcmadj=<val>     Set MADJ value for read strobe\n"
    "  -mcwdly=<0-7>     Set write delay for all\n"
    "  -mcwdlyclk=<0-7>  Set write delay for clock\n"
    "  -mcwdlyadd=<0-7>  Set write delay for address\n"
    "  -mcwdlycmd=<0-7>  Set write delay for command\n"
    "  -mcwdlydq=<0-7>   Set write delay for data\n"
    "  -mcwdlyqs=<0-7>   Set write delay for strobe\n"
    "  -mcautocal=<on/off>  Turn autocal on or off\n"
    "  -mcrcvdc=<0-3>    Set receiver duty for data and strobe\n"
    "  -mcrcvdcdq=<0-3>  Set receiver duty for data\n"
    "  -mcrcvdcqs=<0-3>  Set receiver duty for strobe\n"
    "  -mcdrv=<np>       Set driver impedance for all but clock\n"
    "  -mcdrvclk=<np>    Set driver impedance for clock\n"
    "  -mcdrvcmd=<np>    Set driver impedance for command and address\n"
    "  -mcdrvdq=<np>     Set driver impedance for data\n"
    "  -mcdrvqs=<np>     Set driver impedance for strobe\n"
    "  -mcstr=<np>       Set buffer strength or offset for all but clock\n"
    "  -mcstrclk=<np>    Set buffer strength or offset for clock\n"
    "  -mcstrcmd=<np>    Set buffer strength or offset for command and address\n"
    "  -mcstrdq=<np>     Set buffer strength or offset for data\n"
    "  -mcstrqs=<np>     Set buffer strength or offset for strobe\n"
    "  -mcterm=<np>      Set termination for data and strobe\n"
    "  -mctermdq=<np>    Set termination for data\n"
    "  -mctermqs=<np>    Set termination for strobe\n";

// The columns run clock, command, data, strobe, address, and the expected rows below must keep
// that order. The report starts with these lines even when it stops early.
const char kHeader[] =
    "             CLK        CMD        DQ         QS         ADD\n"
    "             =========  =========  =========  =========  =========\n";

// The pads of a board whose every column differs: clock, command, data, strobe, address.
RavoBoard PadBoard()
{
    RavoBoard board;
    // Registers 2508 to 2516 hold one pad group each, in steps of two: impedance in bits 15:8,
    // driver duty in 19:18, and for data and strobe also receiver duty in 17:16 and termination in
    // the low byte. Registers 2459 to 2467 hold the strengths, with the code in bits 11:4 and the
    // calibration mode from bit 12.
    board.registers = {
        {"2502", 0x12},       {"2504", 0x34},       {"2506", 0xD1},       {"2518", 4},
        {"2520", 5},          {"2508", 0x000C0F00}, {"2510", 0x00082100}, {"2512", 0x0005F021},
        {"2514", 0x0002000F}, {"2516", 0x00085500}, {"2459", 0x1A50},     {"2461", 0x120},
        {"2463", 0x13C0},     {"2465", 0x0},        {"2467", 0x1FF0},
    };
    return board;
}

TEST(RavoMcReports, HelpPrintsTheOptionList)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    // The report goes to standard output, so the capture has to begin before the call and is ended
    // by fetching the text.
    testing::internal::CaptureStdout();
    EXPECT_EQ(PRAVIK_MC_Help(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kHelpText);
}

TEST(RavoMcReports, SettingsShowEveryColumnDecoded)
{
    const DeviceHandle handle = PadBoard().Start();
    ASSERT_NE(handle, 0u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), PRAVIK_RESULT_OK);
    // ADJ is printed in hexadecimal from 2502 and 2504. In 2506 the value 0xD1 splits into
    // three-bit delays of 1 for clock, 2 for command and 3 for address. The clock strength 0x1A50
    // holds the code 0xA5, printed as P 5 and N A, with (A) because bit 12 is set. The data
    // termination 0x21 gives 120 Ohm for P and 240 Ohm for N, and a zero nibble prints as OPEN.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(kHeader) +
                  "ADJ       :                                   12,34\n"
                  "WDLY      :  1          2          4          5          3\n"
                  "RCV_DUTY  :                        1          2\n"
                  "DRV_DUTY  :  3          2          1          0          2\n"
                  "P-STR/OFF :  5(A)       2(M)       C(A)       0(M)       F(A)\n"
                  "N-STR/OFF :  A(A)       1(M)       3(A)       0(M)       F(A)\n"
                  "P-TERM    :                        120 Ohm    040 Ohm\n"
                  "N-TERM    :                        240 Ohm    OPEN\n"
                  "P-DRIVE   :  040 Ohm    120 Ohm    OPEN       OPEN       060 Ohm\n"
                  "N-DRIVE   :  OPEN       240 Ohm    040 Ohm    OPEN       060 Ohm\n"
                  "\n");
    // A fresh capture keeps this call's output apart from the report above; it succeeds but prints
    // nothing.
    testing::internal::CaptureStdout();
    EXPECT_EQ(PRAVIK_MC_DisplayAcParams(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A control whose receiver duty cannot be read.
class NoReceiverDuty : public CRavoMcControl {
public:
    using CRavoMcControl::CRavoMcControl;
    // Returning false without touching the pointers imitates a failed read in the middle of the
    // report, after two rows have been printed.
    bool GetRcvdc(std::uint32_t*, std::uint32_t*) override { return false; }
};

TEST(RavoMcReports, SettingsStopAtTheFirstValueThatCannotBeRead)
{
    ASSERT_NE(PadBoard().Start(), 0u);
    // The control is built directly on the started board's device, because the exports would reach
    // the device's own control and not this override.
    NoReceiverDuty control(&RavoBoard::Device());
    testing::internal::CaptureStdout();
    // A value that cannot be read does not fail the report, so the result is still true.
    EXPECT_TRUE(control.DisplaySettings());
    // The rows before the failed read stay, the closing blank line is still printed, and the later
    // rows are left out although the board holds values for them.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(kHeader) +
                  "ADJ       :                                   12,34\n"
                  "WDLY      :  1          2          4          5          3\n"
                  "\n");
}

}  // namespace
}  // namespace pravik::test

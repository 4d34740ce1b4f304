// The print-outs of the Sorlen-family memory-controller controls on standard output, compared
// line for line with the texts their registers give.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/families/sorlen/sorlen_mc_fixture.h"

namespace pravik::test {
namespace {

using Lines = std::vector<std::string>;

std::string Printed(const std::function<bool()>& print)
{
    testing::internal::CaptureStdout();
    const bool done = print();
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(done);
    return text;
}

// Lines without their "\n"; the text must end with one.
Lines LinesOf(const std::string& text)
{
    EXPECT_TRUE(!text.empty() && text.back() == '\n') << text;
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const Lines& lines, const char* end = "\n")
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        text += i + 1 < lines.size() ? "\n" : end;
    }
    return text;
}

const Lines kSorlenHelp = {
    "MC Functions",
    " ",
    "<options>:",
    "  -mccfg            Display memory configuration information",
    "  -mcchannel=<ch>   Set memory channel configuration to <ch>",
    "  -mccolbit=<val>   Set column configuration to <val>",
    "  -mcrowbit=<val>   Set row configuration to <val>",
    "  -mcrank=<val>     Set rank configuration to <val>",
    "  -mcbank=<val>     Set bank configuration to <val>",
    "  -mcreg=<off,val>  Write a value 'val' to register at offset 'off'",
    "  -mcregb=<off,val> Broadcast 'val' to register group at offset 'off'",
    "  -mcregdump=fn     Dump MC registers to a file 'fn' or to the display",
    "  -mcregload=<fn>   Load MC registers from a file 'fn'",
    "  -mcsetting        Display MC settings",
    "  -mcclksync        Sync MC clock",
    "  -mcadllrst        Reset ASIC DLL",
    "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024MB)",
    "  -mcdlladj=<val>   Set DLL ADJ value for read data and strobe",
    "  -mcmadj=<val>     Set MADJ value for read strobe",
    "  -mcrdqsdly=<val>  Set rdqs delay",
    "  -mcrdqdly=<val>   Set rdq delay",
    "  -mcwdly=<0-f>     Set write delay for all",
    "  -mcwdlyclk=<0-f>  Set write delay for clock",
    "  -mcwdlyadd=<0-f>  Set write delay for address",
    "  -mcwdlycmd=<0-f>  Set write delay for command",
    "  -mcwdlydq=<0-f>   Set write delay for data",
    "  -mcwdlyqs=<0-f>   Set write delay for strobe",
    "  -mcdrv=<p>        Set driver impedance for all but clock",
    "  -mcdrvcmd=<p>     Set driver impedance for command, address and clock",
    "  -mcdrvdq=<p>      Set driver impedance for data and strobe",
    "  -mcstr=<nnpp>     Set buffer strength or offset for all but clock",
    "  -mcstrclk=<nnpp>  Set buffer strength or offset for clock",
    "  -mcstrcmd=<nnpp>  Set buffer strength or offset for command and address",
    "  -mcstrdq=<nnpp>   Set buffer strength or offset for data",
    "  -mcstrqs=<nnpp>   Set buffer strength or offset for strobe",
    "  -mcterm=<p>       Set termination for data and strobe",
    "  -mcac             Display memory AC timing",
    "  -mcvrefext        Use external VREF",
    "  -mcvrefintdq=<val,off> Use internal strobe VREF, val=50|70, off=0x0-0xf",
    "  -mcvrefintqs=<val,off> Use internal data VREF, val=50|60|70, off=0x0-0xf",
};

TEST(SorlenMcReports, HelpPrintsItsFortyLines)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    EXPECT_EQ(LinesOf(Printed([] { return SorlenMc().Help(0); })), kSorlenHelp);
}

TEST(FennicMcReports, HelpAddsTheTwoDelays)
{
    ASSERT_NE(StartSorlenMc({}, kIlvarId), 0u);
    Lines fennic = kSorlenHelp;
    fennic.insert(fennic.begin() + 27, {"  -mcwdlywck=<0-f>  Set wck delay for GDDR5 strobe",
                                        "  -mcwdlywdq=<0-f>  Set wdq delay for GDDR5 strobe"});
    EXPECT_EQ(LinesOf(Printed([] { return SorlenMc().Help(1); })), fennic);
}

TEST(BelgoMcReports, HelpPrintsItsOwnTable)
{
    ASSERT_NE(StartSorlenMc({}, kGorloId), 0u);
    Lines belgo(kSorlenHelp.begin(), kSorlenHelp.begin() + 16);
    belgo.insert(
        belgo.end(),
        {
            "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024 MB)",
            "  -mcadj=<qs1,qs2>  Set ADJ value for read QS1 and QS2",
            "  -mcmadj=<val>     Set MADJ value for read strobe",
            "  -mcwdly=<0-7>     Set write delay for all",
            "  -mcwdlyclk=<0-7>  Set write delay for clock",
            "  -mcwdlyadd=<0-7>  Set write delay for address",
            "  -mcwdlycmd=<0-7>  Set write delay for command",
            "  -mcwdlydq=<0-7>   Set write delay for data",
            "  -mcwdlyqs=<0-7>   Set write delay for strobe",
            "  -mcautocal=<on/off>  Turn autocal on or off",
            "  -mcrcvdc=<0-3>    Set receiver duty for data and strobe",
            "  -mcrcvdcdq=<0-3>  Set receiver duty for data",
            "  -mcrcvdcqs=<0-3>  Set receiver duty for strobe",
            "  -mcdrv=<np>       Set driver impedance for all but clock",
            "  -mcdrvclk=<np>    Set driver impedance for clock",
            "  -mcdrvcmd=<np>    Set driver impedance for command and address",
            "  -mcdrvdq=<np>     Set driver impedance for data",
            "  -mcdrvqs=<np>     Set driver impedance for strobe",
            "  -mcstr=<np>       Set buffer strength or offset for all but clock",
            "  -mcstrclk=<np>    Set buffer strength or offset for clock",
            "  -mcstrcmd=<np>    Set buffer strength or offset for command and address",
            "  -mcstrdq=<np>     Set buffer strength or offset for data",
            "  -mcstrqs=<np>     Set buffer strength or offset for strobe",
            "  -mcterm=<np>      Set termination for data and strobe",
            "  -mctermdq=<np>    Set termination for data",
            "  -mctermqs=<np>    Set termination for strobe",
            "  -mcac             Display memory AC timing",
        });
    ASSERT_EQ(belgo.size(), 43u);
    EXPECT_EQ(LinesOf(Printed([] { return SorlenMc().Help(0); })), belgo);
}

// GDDR3 pads: termination code 10, data drive 7, address drive 3, strobe VREF 70 %.
const nlohmann::json kSettingsRegisters = {
    {"2688", 0x30000000}, {"2633", 0x70A08},  {"2635", 0x30004},    {"2636", 0x418700},
    {"2638", 0x21333891}, {"2711", 0x103081}, {"2614", 0x80000000}, {"2743", 0x1010},
    {"2689", 0x000E0000}, {"2520", 0x4}};

void SeedSettingsIoDebug()
{
    const std::pair<std::uint32_t, std::uint32_t> words[] = {
        {0x120, 5}, {0x128, 6}, {0x12B, 0xA}, {0x12C, 0xB}, {0x12E, 0x1C}, {0x100, 3}, {0x10A, 2}};
    for (const auto& [index, value] : words) {
        SorlenBoard::Registers().McIoDebug().Write(index, value);
    }
}

const Lines kGddr3Settings = {
    "  =========+=== DQ ==+=== QS ==+== CLK =+== ADD/CMD =+= CMD ==",
    "  P-TERM   :  120 Ohm   120 Ohm   ",
    "  N-TERM   :  120 Ohm   120 Ohm   ",
    "  P-DRIVE  :  060 Ohm   060 Ohm   240 Ohm   240 Ohm   ",
    "  N-DRIVE  :  040 Ohm   040 Ohm   240 Ohm   240 Ohm   ",
    "  DRV_DUTY :  2         2         1         1",
    "  WRITE DLY:  0x05      0x06      0x0a      0x0b        0x1c",
    "  READ  DLY:  0x03      0x4/0x2",
    "  PSTR_OFF :  0x11(A)   0x33(M)   0x03(m)   0x01(m)   ",
    "  NSTR_OFF :  0x22(A)   0x0c(M)   0x04(m)   0x02(m)   ",
    "  MC VREF  :  70%+00mV  70%-10mV  ",
    "  MEM DRIVE:  040 Ohm   040 Ohm   ",
    "  MEM ODT  :  060 Ohm   060 Ohm   ",
};

TEST(SorlenMcReports, SettingsTableOfAGddr3Board)
{
    ASSERT_NE(StartSorlenMc(kSettingsRegisters), 0u);
    SeedSettingsIoDebug();
    EXPECT_EQ(Printed([] { return SorlenMc().DisplaySettings(); }), Joined(kGddr3Settings, ""));
}

// The same pads on GDDR5: no delay rows, the memory's own drive, ODT and VREFD.
TEST(SorlenMcReports, SettingsOfGddr5HaveNoDelayRowsButTheMemoryVref)
{
    nlohmann::json registers = kSettingsRegisters;
    registers["2688"] = 0x50000000;
    registers["2700"] = 0x2F8;
    ASSERT_NE(StartSorlenMc(registers), 0u);
    Lines expected = kGddr3Settings;
    expected.erase(expected.begin() + 6, expected.begin() + 8);
    expected.resize(expected.size() - 2);
    expected.insert(expected.end(),
                    {"  MEM DRIVE:  66/44     66/44     ", "  MEM ODT  :  180 Ohm   180 Ohm   ",
                     "  MEM VREFD:  VREFD+18.7mV / VREFD-9.4mV"});
    EXPECT_EQ(Printed([] { return SorlenMc().DisplaySettings(); }), Joined(expected, ""));
    SorlenBoard::Registers().PokeIndex(2700, 0x2F0);
    const std::string text = Printed([] { return SorlenMc().DisplaySettings(); });
    EXPECT_TRUE(text.ends_with("\n  MEM VREFD:  VREFD")) << text;
}

// GDDR4 with eight banks: the tFAW, tPA2RD and tPA2WR lines; a 100 MHz memory clock.
TEST(SorlenMcReports, AcParametersOfAGddr4Board)
{
    ASSERT_NE(StartSorlenMc({{"2688", 0x40000000},
                             {"2689", 0xA18},
                             {"2600", 0x28301C06},
                             {"2601", 0x0C0A0000},
                             {"2602", 0x032B001E},
                             {"2603", 0x432},
                             {"2604", 0x5300},
                             {"2607", 9},
                             {"2520", 1},
                             {"2540", 30},
                             {"384", 0x1014},
                             {"386", 98304}}),
              0u);
    const Lines expected = {
        "Current Memory AC Parameters Setting:",
        "   CAS Latency     = 12 Clock(ASIC) / 19 Clock (Memory)",
        "   Write Latency   = 5 Clock(ASIC) / 5 Clock (Memory)",
        "   Burst Length    = 8 (ASIC) / 8 (Memory)",
        "   tRCDWR          = 7 Clock",
        "   tRCDRD          = 8 Clock",
        "   tRRD(or tFAW/4) = 4 Clock",
        "   tRC             = 41 Clock",
        "   tWTR(tCDLR)     = 2 Clock",
        "   tRP             = 12 Clock",
        "   tRAS            = 29 Clock",
        "   tWR             = 10 Clock",
        "   tRFC            = 51 Clock",
        "   tCKE            = 3 Clock",
        "   tPDIX(tPDEX)    = 5 Clock",
        "   tFAW            = 18 Clock",
        "   tPA2RD          = 2 Clock",
        "   tPA2WR          = 3 Clock",
        "   tREF            = 19.52 us",
    };
    EXPECT_EQ(LinesOf(Printed([] { return SorlenMc().DisplayAcParams(0); })), expected);
}

struct LatencyCase {
    std::uint32_t misc0;
    std::uint32_t modeRegister;
    int casLatency;
    int writeLatency;
    int burstLength;
};

class SorlenMcLatency : public testing::TestWithParam<LatencyCase> {};

TEST_P(SorlenMcLatency, FromTheModeRegisterOfEachMemoryType)
{
    const LatencyCase& test = GetParam();
    {
        ASSERT_NE(StartSorlenMc({{"2688", test.misc0}, {"2689", test.modeRegister}}), 0u);
        const Lines lines = LinesOf(Printed([] { return SorlenMc().DisplayAcParams(0); }));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_TRUE(lines[1].ends_with("/ " + std::to_string(test.casLatency) + " Clock (Memory)"))
            << lines[1];
        EXPECT_TRUE(
            lines[2].ends_with("/ " + std::to_string(test.writeLatency) + " Clock (Memory)"))
            << lines[2];
        EXPECT_TRUE(lines[3].ends_with("/ " + std::to_string(test.burstLength) + " (Memory)"))
            << lines[3];
        EXPECT_EQ(lines.back(), "   tREF            = 0.00 us") << "no memory clock";
        EXPECT_EQ(lines.size(), test.misc0 == 0x40000000 ? 18u : 16u) << "tPA2RD, tPA2WR";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, SorlenMcLatency,
    testing::Values(LatencyCase{0x50000000, 0x23, 9, 3, 8},    // GDDR5
                    LatencyCase{0x40000000, 0x38, 7, 0, 8},    // GDDR4, no 16 added from 6 on
                    LatencyCase{0x30000000, 0x24, 14, 0, 1},   // GDDR3: 2 + 8, then 4 for bit 2
                    LatencyCase{0x38000000, 0x51, 9, 6, 4},    // DDR3
                    LatencyCase{0x20000000, 0x52, 5, 4, 4},    // DDR2
                    LatencyCase{0x10000000, 0x33, 3, 1, 8}));  // DDR1

TEST(BelgoMcReports, SettingsTableFromTheControlsGetters)
{
    ASSERT_NE(StartSorlenMc({{"2644", 0x1A},
                             {"2646", 0x2B},
                             {"2648", 0xD1},
                             {"2660", 4},
                             {"2662", 5},
                             {"2650", 0xC0F00},
                             {"2652", 0x82100},
                             {"2654", 0x5FF1F},
                             {"2656", 0x20002},
                             {"2658", 0xC1200},
                             {"2630", 0x15A0},
                             {"2632", 0x340},
                             {"2634", 0x1BC0},
                             {"2636", 0x10},
                             {"2638", 0xF00}},
                            kHemroId),
              0u);
    const std::string expected =
        "             CLK        CMD        DQ         QS         ADD\n"
        "             =========  =========  =========  =========  =========\n"
        "ADJ       :                                   1A,2B\n"
        "WDLY      :  1          2          4          5          3\n"
        "RCV_DUTY  :                        1          2\n"
        "DRV_DUTY  :  3          2          1          0          3\n"
        "P-STR/OFF :  A(A)       4(M)       C(A)       1(M)       0(M)\n"
        "N-STR/OFF :  5(A)       3(M)       B(A)       0(M)       F(M)\n"
        "P-TERM    :                        040 Ohm    240 Ohm\n"
        "N-TERM    :                        120 Ohm    OPEN\n"
        "P-DRIVE   :  040 Ohm    120 Ohm    040 Ohm    OPEN       240 Ohm\n"
        "N-DRIVE   :  OPEN       240 Ohm    040 Ohm    OPEN       120 Ohm\n"
        "\n";
    EXPECT_EQ(Printed([] { return SorlenMc().DisplaySettings(); }), expected);
}

// Memory type 3 is GDDR3 here whatever bit 27 holds; the power-down and CKE lines move.
TEST(BelgoMcReports, AcParametersWithTheirOwnLinesAndMemoryClock)
{
    ASSERT_NE(StartSorlenMc({{"2688", 0x38000000},
                             {"2689", 0x666},
                             {"2600", 0x28301C06},
                             {"2601", 0x0C0A0000},
                             {"2602", 0x932B001E},
                             {"2604", 0x25000},
                             {"2607", 9},
                             {"2598", 0x4000},
                             {"2540", 0x2F0000},
                             {"384", 0x1010},
                             {"386", 0xC8000}},
                            kGorloId),
              0u);
    const Lines expected = {
        "Current Memory AC Parameters Setting:",
        "   CAS Latency     = 12 Clock(ASIC) / 6 Clock (Memory)",
        "   Write Latency   = 5 Clock(ASIC) / 3 Clock (Memory)",
        "   Burst Length    = 4 (ASIC) / 4 (Memory)",
        "   tRCDWR          = 7 Clock",
        "   tRCDRD          = 8 Clock",
        "   tRRD(or tFAW/4) = 4 Clock",
        "   tRC             = 41 Clock",
        "   tWTR(tCDLR)     = 4 Clock",
        "   tRP             = 12 Clock",
        "   tRAS            = 29 Clock",
        "   tWR             = 12 Clock",
        "   tRFC            = 51 Clock",
        "   tPDIX(tPDEX)    = 9 Clock",
        "   tCKE            = 37 Clock",
        "   tREF            = 13.65 us",
    };
    EXPECT_EQ(LinesOf(Printed([] { return SorlenMc().DisplayAcParams(0); })), expected);
}

}  // namespace
}  // namespace pravik::test

// The Varrow memory-controller control's settings and AC-parameter displays through the
// PRAVIK_MC_ exports on simulated GDDR5 and DDR3 boards, and the change of one AC parameter from
// a console input script.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/frame/pravik_mc.h"
#include "tests/families/varrow/vr_mc_control_board.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kRas = 0xA28;

// Pads, strengths and VREF of channel A: termination code 3, data drive 6, address drive 2,
// internal data VREF at 60 % with offset code 0x0D, strobe VREF off.
const nlohmann::json kPadRegisters = {
    {"0xA49", 0x00060300}, {"0xA4B", 0x00020000}, {"0xA4C", 0x0001D000}, {"0xADF", 0x00000004},
    {"0xA4E", 0x11A4C8A4}, {"0xA97", 0x00000C86}, {"0xA36", 0x00000000}, {"0xA82", 0x01000650},
    {"0xA8C", 0x000000B8}, {"0xA95", 0x00000080}, {"0xA9A", 0x09000000}, {"0x9D5", 0x00000001},
    {"0xA7D", 0x00010000}};

// The normal timing set: tRCDWR 10, tRCDRD 8, tRRD 4, tRC 32, tRP 6, tRFC 49; MC_SEQ_MISC_TIMING2
// (0xA2B) is per MCD, the same in each.
const nlohmann::json kTimingRegisters = {{"0xA28", (0x1Fu << 24) | (3u << 20) | (7u << 10) | 9u},
                                         {"0xA29", 0x000C0000},
                                         {"0xA2A", (0x30u << 20) | (5u << 15) | 0x1Eu},
                                         {"0xA2C", 0x00805300},
                                         {"0x9EC", 0x00000040}};
const nlohmann::json kMcdTimingRegisters = {{"0xA2B", 0x00400300}};

class VrMcDisplays : public VrMcTest {
protected:
    void StartBoard(std::uint32_t misc0, const nlohmann::json& more = nlohmann::json::object())
    {
        nlohmann::json registers = kPadRegisters;
        registers.update(kTimingRegisters);
        registers.update(more);
        Start(VrMcBoard(misc0, registers, nlohmann::json::object(),
                        {{"mcd_registers", kMcdTimingRegisters}}));
    }
    std::string Settings() const
    {
        return CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
    }
    std::string AcParams() const
    {
        return CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplayAcParams(handle, 0), 0u); });
    }
};

TEST_F(VrMcDisplays, SettingsOfGddr5)
{
    StartBoard(kVrGddr5Misc0);
    EXPECT_EQ(Settings(),
              "Varrow Channel A Bit[31:0] MC Setting:\n"
              "  MEM PLL: OFF   SCRAMBLE: ON   DPM: Disabled\n"
              "  HIGH SPEED MODE (HCLK >= 500 Mhz)\n"
              "  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD ==\n"
              "  P-TERM   :   080 Ohm   \n"
              "  N-TERM   :   OPEN      \n"
              "  P-DRIVE  :   040 Ohm   040 Ohm   080 Ohm   080 Ohm   \n"
              "  N-DRIVE  :   040 Ohm   040 Ohm   080 Ohm   080 Ohm   \n"
              "  WRITE DLY:                       0x00      0x00       0x00\n"
              "  PSTR_OFF :   0x12(M)   0x06(m)   0x03      0x03\n"
              "  NSTR_OFF :   0x11(m)   0x14(m)   0x19      0x19\n"
              "  MC VREF  :   60%+5.62% MVREFS\n"
              "  MEM DRIVE:   60/40(+2/+0)\n"
              "  MEM ODT  :   ODT OFF   060(+1)             CKE#(+3)   CKE#(+3)\n"
              "  MEM VREFD:   70%(-5)   70%(-5)   VREFC     VREFC      VREFC\n");
}

TEST_F(VrMcDisplays, SettingsOfDdr3)
{
    StartBoard(kVrDdr3Misc0);
    // Clock-select codes below 9 show edge 0.
    EXPECT_EQ(Settings(),
              "Varrow Channel A Bit[31:0] MC Setting:\n"
              "  MEM DLL: ON    SCRAMBLE: ON   DPM: Disabled\n"
              "  =========+==== DQ ==+=== QS ===+== CLK =+== ADDR ==+== CMD ==\n"
              "  P-TERM   :   080 Ohm   080 Ohm   \n"
              "  N-TERM   :   OPEN      OPEN      \n"
              "  P-DRIVE  :   040 Ohm   040 Ohm   080 Ohm   080 Ohm   \n"
              "  N-DRIVE  :   040 Ohm   040 Ohm   080 Ohm   080 Ohm   \n"
              "  YCLK Edge:   00+02     00+04     00        00        00   (1/4 HCLK)\n"
              "  WRITE DLY:   0x00      0x0/0x0   0x00      0x00      0x00\n"
              "  READ  DLY:   0x00      off/0x00\n"
              "  PSTR_OFF :   0x12(M)   0x06(m)   0x03      0x03\n"
              "  NSTR_OFF :   0x11(m)   0x14(m)   0x19      0x19\n"
              "  MC VREF  :   60%+5.62% MVREFS\n"
              "  MEM DRIVE:   040 Ohm   040 Ohm   \n"
              "  MEM ODT  :   ODT OFF   ODT OFF   \n");
}

TEST_F(VrMcDisplays, AcParamsOfGddr5)
{
    StartBoard(kVrGddr5Misc0);
    // Without an engine clock tREF has no value.
    EXPECT_EQ(AcParams(),
              "Current Memory AC Parameters Setting (0.00M / 0.00E / S1):\n"
              "   CL(CAS Latency)   = 0 Clock (ASIC) / 5 Clock (DRAM)\n"
              "   WL(Write Latency) = 0 Clock (ASIC) / 0 Clock (DRAM)\n"
              "   Burst Length      = 8 (ASIC) / 8 (DRAM)\n"
              "   tRCDWR            = 10 Clock\n"
              "   tRCDRD            = 8 Clock\n"
              "   tRRD(or tFAW/4)   = 4 Clock\n"
              "   tRC               = 32 Clock\n"
              "   tWTR(tCDLR)       = 9 Clock\n"
              "   tRP               = 6 Clock\n"
              "   tRAS(tRC-tRP)     = 26 Clock\n"
              "   tWR               = 21 Clock (ASIC) / 4 Clock (DRAM)\n"
              "   t32AW             = 64 Clock\n"
              "   tRFC              = 49 Clock\n"
              "   tPDIX(tPDEX)      = 5 Clock\n"
              "   tCKE(_PULSE)      = 20 Clock\n"
              "   tREF              = N/A\n");
}

TEST_F(VrMcDisplays, AcParamsOfDdr3)
{
    StartBoard(kVrDdr3Misc0);
    EXPECT_EQ(AcParams(),
              "Current Memory AC Parameters Setting (0.00M / 0.00E / S1):\n"
              "   CL(CAS Latency)   = 0 Clock (ASIC) / 4 Clock (DRAM)\n"
              "   WL(Write Latency) = 0 Clock (ASIC) / 7 Clock (DRAM)\n"
              "   Burst Length      = 8 (ASIC) / 8 (DRAM)\n"
              "   tRCDWR            = 10 Clock\n"
              "   tRCDRD            = 8 Clock\n"
              "   tRRD(or tFAW/4)   = 4 Clock\n"
              "   tRC               = 32 Clock\n"
              "   tWTR(tCDLR)       = 2 Clock\n"
              "   tRP               = 6 Clock\n"
              "   tRAS(tRC-tRP)     = 26 Clock\n"
              "   tWR               = 14 Clock (ASIC) / 0 Clock (DRAM)\n"
              "   tRFC              = 49 Clock\n"
              "   tPDIX(tPDEX)      = 5 Clock\n"
              "   tCKE(_PULSE)      = 20 Clock\n"
              "   tREF              = N/A\n");
}

TEST_F(VrMcDisplays, SettingsOfGddr5InHighStrobeMode)
{
    // MC_SEQ_RESERVE_M bit 21 and a clock code of 9 at a threshold of 4; no training microcode
    // version: the TX delay of MC_SEQ_RESERVE_0_S.
    StartBoard(kVrGddr5Misc0, {{"0xA82", 0x01200650},
                               {"0xA99", 0x00040000},
                               {"0xA1E", (3u << 2) | (1u << 10) | (2u << 16)}});
    // Two columns, the WCK write delay, the read delays and the strobe-mode DRAM VREF.
    EXPECT_EQ(Settings(),
              "Varrow Channel A Bit[31:0] MC Setting:\n"
              "  MEM PLL: OFF   SCRAMBLE: ON   DPM: Disabled\n"
              "  STROBE MODE HIGH (>=200M) : TX_DELAY=3.1.0.d\n"
              "  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD ==\n"
              "  P-TERM   :   080 Ohm   080 Ohm   \n"
              "  N-TERM   :   OPEN      OPEN      \n"
              "  P-DRIVE  :   040 Ohm   040 Ohm   080 Ohm   080 Ohm   \n"
              "  N-DRIVE  :   040 Ohm   040 Ohm   080 Ohm   080 Ohm   \n"
              "  WRITE DLY:   0x00      0x0       0x00      0x00      0x00\n"
              "  READ  DLY:   0x00      off/0x00\n"
              "  PSTR_OFF :   0x12(M)   0x06(m)   0x03      0x03\n"
              "  NSTR_OFF :   0x11(m)   0x14(m)   0x19      0x19\n"
              "  MC VREF  :   60%+5.62% MVREFS\n"
              "  MEM DRIVE:   60/40(+2/+0)\n"
              "  MEM ODT  :   ODT OFF   060(+1)             CKE#(+3)   CKE#(+3)\n"
              "  MEM VREFD:   70%(-8)   70%(-8)   VREFC     VREFC      VREFC\n");
}

TEST_F(VrMcDisplays, TheLowSpeedLineAtTheThreshold)
{
    StartBoard(kVrGddr5Misc0, {{"0xA9A", 0x08000000}});
    EXPECT_NE(Settings().find("  LOW SPEED MODE (HCLK < 500 Mhz)\n"), std::string::npos);
}

struct EditCase {
    const char* name;
    const char* input;
    const char* printed;
    std::uint32_t ras;
};

TEST_F(VrMcDisplays, EditModeReadsOneNumberAndWritesItWithinTheFieldWidth)
{
    const std::uint32_t ras = (0x1Fu << 24) | (3u << 20) | (7u << 10) | 9u;
    const std::uint32_t edited = (ras & ~0x3FFu) | (11u << 5) | 11u;
    const EditCase cases[] = {
        {"trcdwr", "12\n", "tRCDWR (Current=10): Timing parameter [trcdwr] updated.\n", edited},
        // 19 does not fit the four bits of tRRD: its low bits only, tRC's bits kept.
        {"trrd", "20\n", "tRRD (Current=4): Timing parameter [trrd] updated.\n",
         (edited & ~0xF00000u) | (3u << 20)},
        {"cl", "7\n", "CAS Latency (Current=5): ", (edited & ~0xF00000u) | (3u << 20)},
        {"trc", "x\n", "tRC (Current=32): ", (edited & ~0xF00000u) | (3u << 20)},
        {"twr", "7\n", "", (edited & ~0xF00000u) | (3u << 20)},
        {"TRC", "7\n", "Can not change timing parameter [TRC].\n",
         (edited & ~0xF00000u) | (3u << 20)},
        // Four banks: no tFAW.
        {"tfaw", "7\n", "Can not change timing parameter [tfaw].\n",
         (edited & ~0xF00000u) | (3u << 20)},
        // 40 - 1 does not fit tRCDRD's five bits twice: 7 in both.
        {"trcdrd", "40\n", "tRCDRD (Current=8): Timing parameter [trcdrd] updated.\n",
         (edited & ~0xFFC00u & ~0xF00000u) | (3u << 20) | (7u << 15) | (7u << 10)},
    };
    StartBoard(kVrGddr5Misc0);
    for (const EditCase& c : cases) {
        std::FILE* input = std::tmpfile();
        ASSERT_NE(input, nullptr);
        std::fputs(c.input, input);
        std::rewind(input);
        pravik::mc::Console().input = input;
        const std::string text =
            CapturedStdout([&] { EXPECT_TRUE(VrMc().DisplayAcParams(c.name)); });
        pravik::mc::Console().input = stdin;
        std::fclose(input);
        EXPECT_EQ(text, c.printed) << c.name;
        EXPECT_EQ(Reg(kRas), c.ras) << c.name;
    }
}

}  // namespace
}  // namespace pravik::test

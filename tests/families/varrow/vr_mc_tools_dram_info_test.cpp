// The Varrow memory-controller control's DRAM information through PRAVIK_MC_Gddr5Functions and
// ReadDramInfo on simulated boards: the GDDR5 mode-register readout with the board's byte and
// bit swizzling undone, the MR1 readout of DDR3 and the temperature log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"
#include "tests/families/varrow/vr_mc_control_board.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSeqTrainControl = 0xA3A;
constexpr std::uint32_t kRxControl = 0xA4C;
// Bit maps that keep each bit, and one that swaps bits 0 and 7.
constexpr std::uint32_t kBitsInOrder = 0xFAC688;
constexpr std::uint32_t kBits0And7Swapped = 0x1AC68F;

// MR3 0x3000 and MR7 0x7000 as programmed; D0's bytes in order, D1's lanes 1, 0, 3, 2 and its
// lane 0 with bits 0 and 7 swapped.
const nlohmann::json kModeRegisters = {{"0xA82", 0x30000000}, {"0xA8C", 0x70000000}};
const nlohmann::json kRemapRegisters = {{"0xA93", 0xE4},
                                        {"0xA94", 0xB1},
                                        {"0xAA3", kBitsInOrder},
                                        {"0xAA4", kBitsInOrder},
                                        {"0xAA5", kBitsInOrder},
                                        {"0xAA6", kBitsInOrder},
                                        {"0xAA7", kBits0And7Swapped},
                                        {"0xAA8", kBitsInOrder},
                                        {"0xAA9", kBitsInOrder},
                                        {"0xAAA", kBitsInOrder}};

class VrMcDramInfo : public VrMcTest {
protected:
    void SetUp() override { std::filesystem::current_path(MakeScratchDir()); }
    static sim::Gddr5ModeRegisterReadout& Readout()
    {
        return VarrowBoard::Registers().Blocks<sim::VarrowMcConfigBlocks>().DramReadout();
    }
    // ioDebug: {IO-debug index: value}.
    void StartReadoutBoard(const nlohmann::json& ioDebug = nlohmann::json::object())
    {
        Start(VrMcBoard(kVrGddr5Misc0, kModeRegisters, nlohmann::json::object(),
                        {{"mcd_registers", kRemapRegisters}, {"training_words", ioDebug}}));
    }
    bool Gddr5(std::uint32_t code) const
    {
        return PRAVIK_MC_Gddr5Functions(handle, code, nullptr, nullptr) == 0;
    }
};

TEST_F(VrMcDramInfo, TheReadoutUndoesTheBoardsSwizzlingAndRestoresWhatItChanged)
{
    StartReadoutBoard();
    SetReg(kRxControl, 0x1234);
    // D1 of MCD 2 sends the word 0x44332211 on lanes 1, 0, 3, 2; its lane 0 (logical byte 1)
    // with bits 0 and 7 swapped: the vendor id's 0x22 goes out as 0x22, the temperature's 0x01
    // as 0x80.
    Readout().SetWords(2, 1, 0x33441122, 0x33442280);
    const std::uint32_t config = Reg(kVrMcConfig);
    const std::uint32_t select = Reg(kVrMcdSelect);
    EXPECT_EQ(VrMc().ReadDramInfo(5, 1), 0x44332211u);
    EXPECT_EQ(VrMc().ReadDramInfo(5, 2), 0x44330122u);
    EXPECT_EQ(Reg(kVrMcConfig), config);
    EXPECT_EQ(Reg(kVrMcdSelect), select);
    EXPECT_EQ(Reg(kSeqTrainControl) & 0x0F000000, 0u);
    EXPECT_EQ(Reg(kRxControl), 0x1234u);
    EXPECT_EQ(Readout().Mode(), sim::Gddr5ModeRegisterReadout::Readout::kOff);
    // The vendor id sends MR3 with it and back, then MR7; the temperature MR7 with bit 6, MR3
    // with it, then both back.
    EXPECT_EQ(Readout().Commands(), 3u + 4u);
    EXPECT_EQ(Reg(kVrModeRegisterCommand), 0x17000u);
}

TEST_F(VrMcDramInfo, Ddr3ReadsMr1WithBit10SetFromTheD0Capture)
{
    Start(VrMcBoard(kVrDdr3Misc0, {{"0xA81", 0x00440000}, {"0xA7E", 0x5A5A1234}}));
    EXPECT_EQ(VrMc().ReadDramInfo(3, 1), 0x5A5A1234u);
    EXPECT_EQ(Reg(kVrModeRegisterCommand), 0x10044u);
    EXPECT_EQ(Readout().Commands(), 2u);
}

TEST_F(VrMcDramInfo, TheReportNamesEachSubChannelsDram)
{
    StartReadoutBoard();
    // Vendor 3, revision 1, 2048 Mbit, FIFO 4 in the first layout with a temperature byte of
    // 0x3C; D1 of MCD 0 in the second layout only, its
    // lanes swapped in pairs.
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        Readout().SetWords(mcd, 0, 0x00020013, 0x3C);
    }
    Readout().SetWords(0, 1, 0x00130002, 0x00003C00);
    const std::string text = CapturedStdout([&] { EXPECT_TRUE(Gddr5(24)); });
    EXPECT_EQ(text.rfind("GDDR5 Information (", 0), 0u) << text;
    EXPECT_NE(
        text.find("CH A0: VID=0x00020013 ELPIDA EDW2032BBBG Rev:0x1 Density:2048Mb FIFO:4  80'C\n"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find("CH A1: VID=0x13000200 ELPIDA EDW2032BBBG Rev:0x1 Density:2048Mb FIFO:4  80'C\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("CH D0: "), std::string::npos) << text;
}

// Byte 0 of D0 gives the first temperature, byte 3 the second (IO-debug 0xB bit 1); D1 is not
// read.
TEST_F(VrMcDramInfo, TheTemperatureLogHasARowPerChannelPair)
{
    struct LogCase {
        std::uint32_t ioDebug11;
        const char* rowA;
        const char* rowD;
    };
    const LogCase cases[] = {{0, "A0           80        \n", "D0           0        \n"},
                             {2, "A0           80        -40\n", "D0           0        160\n"}};
    StartReadoutBoard();
    Readout().SetWords(0, 0, 0, 0x0000003C);
    Readout().SetWords(0, 1, 0, 0x7F7F7F7F);
    Readout().SetWords(3, 0, 0, 0x64000014);
    for (const LogCase& c : cases) {
        VrMc().IoDebugWrite(0xB, c.ioDebug11);
        const std::string out = CapturedStdout([&] { EXPECT_TRUE(Gddr5(14)); });
        const std::string log = ReadFile("agtvid.log");
        EXPECT_EQ(log.rfind(std::string("Channel      DRAM temp ('C)\n") + c.rowA, 0), 0u) << log;
        EXPECT_NE(log.find(c.rowD), std::string::npos) << log;
        EXPECT_EQ(log.find("A1"), std::string::npos) << log;
        EXPECT_EQ(log.find("E0"), std::string::npos) << log;
        EXPECT_NE(out.find(log + "\n"), std::string::npos) << out;
        EXPECT_EQ(Readout().Mode(), sim::Gddr5ModeRegisterReadout::Readout::kOff);
    }
}

// Half 1 takes its own DQ offsets only with IO-debug 1 bit 0 set, and its DBI offsets are N/A
// without it.
TEST_F(VrMcDramInfo, TheOffsetTableHasAColumnPerSubChannel)
{
    StartReadoutBoard({{"0x1", 0x05000400}, {"0x9", 0x07030004}});
    SetReg(0xA75, 0x00230009);
    std::string out = CapturedStdout([&] { EXPECT_TRUE(Gddr5(10)); });
    EXPECT_EQ(out.rfind("           CH0   CH1   CH2", 0), 0u) << out;
    EXPECT_NE(out.find("\n\nDQTX:     0x05  0x05"), std::string::npos) << out;
    EXPECT_NE(out.find("\nDBITX:   -0x02   N/A"), std::string::npos) << out;
    EXPECT_NE(out.find("\nDQRX:    -0x00 -0x00"), std::string::npos) << out;
    EXPECT_NE(out.find("\nDBIRX:    0x08   N/A"), std::string::npos) << out;
    VrMc().IoDebugWrite(0x1, 0x05000401);
    out = CapturedStdout([&] { EXPECT_TRUE(Gddr5(10)); });
    EXPECT_NE(out.find("\n\nDQTX:     0x05 -0x07"), std::string::npos) << out;
    EXPECT_NE(out.find("\nDQRX:    -0x00  0x03"), std::string::npos) << out;
}

TEST_F(VrMcDramInfo, Ddr3WritesNoTemperatureLog)
{
    Start(VrMcBoard(kVrDdr3Misc0));
    const std::size_t mark = Mark();
    const std::string out = CapturedStdout([&] { EXPECT_FALSE(Gddr5(14)); });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(std::filesystem::exists("agtvid.log"));
    EXPECT_EQ(Mark(), mark);
}

}  // namespace
}  // namespace pravik::test

// The shared GDDR5 mode-register readout block: an MR3 command switches the capture registers
// to the vendor-id or the temperature word of the selected MCD's DRAMs, or back to plain
// registers.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/gddr5_mode_register_readout.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::Gddr5ModeRegisterReadout;

// A readout block watches the memory command register and decides what two capture registers
// return. Words are stored for each MCD and DRAM, a command picks which kind of word is shown, and
// a callback names the MCD at the time of a read. The tests send commands through registers and
// check the captures, the mode and the count of commands.
constexpr std::uint32_t kGddr5ModeRegisterReadoutCommand = 0xA31 * 4;
constexpr std::uint32_t kCaptureD0 = 0xA7E * 4;
constexpr std::uint32_t kCaptureD1 = kCaptureD0 + 4;

// The callback captures this and reads mcd when called, so a test can change mcd later. A copy of
// the struct would keep a callback that points at the old object.
struct ReadoutGpu {
    SimGpu gpu;
    std::uint32_t mcd = 0;
    Gddr5ModeRegisterReadout& readout = gpu.Model().AddBlock<Gddr5ModeRegisterReadout>(
        gpu.Model(), Gddr5ModeRegisterReadout::Layout{kGddr5ModeRegisterReadoutCommand, kCaptureD0},
        [this] { return mcd; });

    ReadoutGpu()
    {
        // The arguments are the MCD, the DRAM, its vendor-id word and its temperature word. DRAM 0
        // answers in D0 and DRAM 1 in D1.
        readout.SetWords(0, 0, 0x00050106, 0x3F);
        readout.SetWords(0, 1, 0x00050206, 0x40);
        readout.SetWords(3, 1, 0x00010003, 0x50);
    }
};

TEST(Gddr5ModeRegisterReadoutBlock, Mr3BitsSwitchTheCapturesBetweenTheReadouts)
{
    struct Case {
        std::uint32_t word;
        std::uint32_t d0;
        std::uint32_t d1;
    };
    // Bit 6 asks for the vendor id and bit 7 for the temperature, which wins when both are set.
    const Case cases[] = {
        {0x3040, 0x00050106, 0x00050206},  // vendor id
        {0x3080, 0x3F, 0x40},              // temperature
        {0x30C0, 0x3F, 0x40},              // temperature before vendor id
        {0x3000, 0x11, 0x22},              // off: plain registers
    };
    for (const Case& c : cases) {
        // A fresh GPU for each case starts with the readout off and no commands counted.
        ReadoutGpu r;
        // These plain values are hidden while a readout is on and show in the case that leaves it
        // off.
        r.gpu.Write(kCaptureD0, 0x11);
        r.gpu.Write(kCaptureD1, 0x22);
        r.gpu.Write(kGddr5ModeRegisterReadoutCommand, c.word | 0x10000);
        EXPECT_EQ(r.gpu.Read(kCaptureD0), c.d0) << std::hex << c.word;
        EXPECT_EQ(r.gpu.ReadByMmPair(kCaptureD1), c.d1) << std::hex << c.word;
        EXPECT_EQ(r.gpu.Read(kGddr5ModeRegisterReadoutCommand), c.word | 0x10000);
        EXPECT_EQ(r.readout.Commands(), 1u);
    }
}

TEST(Gddr5ModeRegisterReadoutBlock, OnlyASentMr3CommandSwitchesAndReadsFollowTheSelectedMcd)
{
    ReadoutGpu r;
    r.gpu.Write(kGddr5ModeRegisterReadoutCommand, 0x3040);
    EXPECT_EQ(r.readout.Mode(), Gddr5ModeRegisterReadout::Readout::kOff) << "not sent";
    // Bit 16 sends the command. The 7 in bits 15:12 names another mode register, so it counts as a
    // command but leaves the mode alone.
    r.gpu.Write(kGddr5ModeRegisterReadoutCommand, 0x7040 | 0x10000);
    EXPECT_EQ(r.readout.Mode(), Gddr5ModeRegisterReadout::Readout::kOff) << "MR7";
    EXPECT_EQ(r.readout.Commands(), 1u);
    r.gpu.Write(kGddr5ModeRegisterReadoutCommand, 0x3080 | 0x10000);
    // The MCD changes after the command was sent, and the reads follow it without a new one.
    r.mcd = 3;
    EXPECT_EQ(r.gpu.Read(kCaptureD1), 0x50u);
    EXPECT_EQ(r.gpu.Read(kCaptureD0), 0u) << "a DRAM without words sends 0";
    r.gpu.Write(kGddr5ModeRegisterReadoutCommand, 0x3000 | 0x10000);
    EXPECT_EQ(r.readout.Mode(), Gddr5ModeRegisterReadout::Readout::kOff);
}

}  // namespace
}  // namespace pravik::test

// The shared JTAG command port block: its scripted replies, done bit and command log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/jtag_port.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::JtagPort;
using testing::ElementsAre;

// Exercises a command port whose replies come from a script. A write to the second register sends
// a command and brings up the next scripted word in the data register, while a write to the
// control register begins a new sequence. Both kinds of write also restart the wait for the done
// bit, which counts reads of the control register. The tests set up replies and delays on the
// block itself, then act through GPU register accesses.
constexpr std::uint32_t kFirst = 0x184;
constexpr std::uint32_t kSecond = 0x188;
constexpr std::uint32_t kJtagPortData = 0x190;
constexpr std::uint32_t kJtagPortControl = 0x194;
constexpr std::uint32_t kJtagPortDone = 0x2;
constexpr JtagPort::Layout kJtagPortLayout{kFirst, kSecond, kJtagPortData, kJtagPortControl,
                                           kJtagPortDone};

// The port is added to the model of gpu, so gpu has to be declared first: members are initialized
// in declaration order.
class JtagPortBlock : public testing::Test {
protected:
    SimGpu gpu;
    JtagPort& port = gpu.Model().AddBlock<JtagPort>(kJtagPortLayout);
};

TEST_F(JtagPortBlock, EachCommandShowsItsReplyOnEveryReadUntilTheNext)
{
    port.ScriptReplies({0x11, 0x22}, 0xF0);
    gpu.Write(kFirst, 0xA);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0u) << "nothing shifted out before a command";
    gpu.Write(kSecond, 0xB);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0x11u);
    // Reading again, even by another access path, does not use up a reply; the next command does.
    EXPECT_EQ(gpu.ReadByMmPair(kJtagPortData), 0x11u);
    gpu.Write(kSecond, 0xC);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0x22u);
    gpu.Write(kSecond, 0xD);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0xF0u) << "past the script: the fill word";
    gpu.Write(kJtagPortControl, 1);
    gpu.Write(kSecond, 0xE);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0x11u) << "a new sequence starts the script again";
    // The control write restarts the count, so just the 0xE command is counted, while the log
    // below still holds the writes from before it.
    EXPECT_EQ(port.CommandsSent(), 1u);
    EXPECT_EQ(gpu.Read(kFirst), 0xAu);
    EXPECT_EQ(gpu.Read(kSecond), 0xEu);
    EXPECT_THAT(
        port.Commands(),
        ElementsAre(JtagPort::LoggedWrite{kFirst, 0xA}, JtagPort::LoggedWrite{kSecond, 0xB},
                    JtagPort::LoggedWrite{kSecond, 0xC}, JtagPort::LoggedWrite{kSecond, 0xD},
                    JtagPort::LoggedWrite{kJtagPortControl, 1},
                    JtagPort::LoggedWrite{kSecond, 0xE}));
}

TEST_F(JtagPortBlock, TheDoneBitFollowsAWriteAfterItsBusyReads)
{
    port.SetBusyReads(2);
    gpu.Write(kJtagPortControl, 0x5);
    EXPECT_EQ(gpu.Read(kJtagPortControl), 0x5u);
    EXPECT_EQ(gpu.Read(kJtagPortControl), 0x5u);
    // Two busy reads have passed, so the third shows 0x5 | 0x2 = 0x7.
    EXPECT_EQ(gpu.Read(kJtagPortControl), 0x7u) << "the written bits stay beside the done bit";
    // A command makes the port busy again, so the done bit seen just before disappears.
    gpu.Write(kSecond, 0);
    EXPECT_EQ(gpu.Read(kJtagPortControl) & kJtagPortDone, 0u);
    port.SetNeverDone(true);
    // Ten reads go well past the two busy reads, so a done bit that was merely late would show up
    // here.
    for (int read = 0; read < 10; ++read) {
        EXPECT_EQ(gpu.Read(kJtagPortControl) & kJtagPortDone, 0u);
    }
}

TEST_F(JtagPortBlock, ASettlingWordShowsThePreviousOneFirst)
{
    port.ScriptReplies({0x11, 0x22});
    port.SetSettleReads(1);
    gpu.Write(kSecond, 0);
    // The second command makes 0x22 the current word, with 0x11 as the previous one shown for a
    // single settling read.
    gpu.Write(kSecond, 0);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0x11u);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0x22u);
    EXPECT_EQ(gpu.Read(kJtagPortData), 0x22u);
}

}  // namespace
}  // namespace pravik::test

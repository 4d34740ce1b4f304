// The shared handshake block: when the acknowledge of a request shows, and its fault knobs.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::Handshake;

// A handshake block turns a request bit in one register into an acknowledge bit in another, after
// a delay counted in reads, in clock ticks or in both. The parameterized test polls on a virtual
// clock and compares the first poll that sees the acknowledge with the expected one, also under
// faults. The other tests follow single reads through clearing and repeating a request, a shared
// register and a stuck bit. The last ones cover the toggled mode, where a change of the request
// bit is the request.
constexpr std::uint32_t kHandshakeRequest = 0x600;
constexpr std::uint32_t kHandshakeRequestBit = 0x1;
constexpr std::uint32_t kHandshakeStatus = 0x604;
constexpr std::uint32_t kAckBit = 0x100;
constexpr Handshake::Layout kHandshakeLayout{kHandshakeRequest, kHandshakeRequestBit,
                                             kHandshakeStatus, kAckBit};
constexpr std::uint32_t kHandshakePolls = 50;
constexpr std::uint64_t kTicksPerPoll = 100;

// The late delay matters only for the kLate fault, and an empty firstAcknowledged means that no
// poll sees the bit.
struct HandshakeCase {
    const char* name;
    Handshake::Delay delay;
    Handshake::Fault fault;
    Handshake::Delay late;
    std::optional<std::uint32_t> firstAcknowledged;  // poll that first sees it, from 0
};

// The first of kHandshakePolls polls of the status register (each a poll interval later) that shows
// the acknowledge; none when it never shows.
std::optional<std::uint32_t> FirstAcknowledged(SimGpu& gpu)
{
    for (std::uint32_t poll = 0; poll < kHandshakePolls; ++poll) {
        // Time moves before the read, so poll n happens (n + 1) * 100 ticks after the request.
        // Each read also counts towards a delay given in reads.
        gpu.Clock().Advance(kTicksPerPoll);
        if ((gpu.Read(kHandshakeStatus) & kAckBit) != 0) {
            return poll;
        }
    }
    return std::nullopt;
}

class HandshakeBlock : public testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeBlock, AcknowledgeShowsWhenItsDelayHasPassed)
{
    const HandshakeCase& test = GetParam();
    SimGpu gpu;
    Handshake& handshake =
        gpu.Model().AddBlock<Handshake>(gpu.Model(), gpu.Clock(), kHandshakeLayout, test.delay);
    // The fault is set before the request, so the whole wait runs under it.
    handshake.SetFault(test.fault, test.late);
    gpu.Write(kHandshakeRequest, kHandshakeRequestBit);
    EXPECT_EQ(FirstAcknowledged(gpu), test.firstAcknowledged);
    EXPECT_EQ(handshake.Requests(), 1u);
}

// Three reads without an answer are polls 0 to 2, so poll 3 is the first to see it. 1000 ticks
// have passed at poll 9. With 12 reads and 1000 ticks both must be over, so the reads decide and
// poll 12 is first. 4000 ticks give poll 39, still inside the 50 polls.
INSTANTIATE_TEST_SUITE_P(
    Delays, HandshakeBlock,
    testing::Values(HandshakeCase{"AtOnce", {}, Handshake::Fault::kNone, {}, 0},
                    HandshakeCase{"AfterReads", {3, 0}, Handshake::Fault::kNone, {}, 3},
                    HandshakeCase{"AfterTime", {0, 1000}, Handshake::Fault::kNone, {}, 9},
                    HandshakeCase{"AfterReadsAndTime", {12, 1000}, Handshake::Fault::kNone, {}, 12},
                    HandshakeCase{"Late", {3, 0}, Handshake::Fault::kLate, {0, 4000}, 39},
                    HandshakeCase{"Never", {3, 0}, Handshake::Fault::kNever, {}, std::nullopt},
                    HandshakeCase{"Stuck", {3, 0}, Handshake::Fault::kStuck, {}, 0}),
    [](const testing::TestParamInfo<HandshakeCase>& param) {
        // GoogleTest makes this part of the test's name, so it must be unique in the suite and
        // hold no spaces or dashes.
        return std::string(param.param.name);
    });

TEST(HandshakeBlock, ClearingTheRequestDropsTheAcknowledgeAndANewRequestWaitsAgain)
{
    SimGpu gpu;
    // The status register already holds other bits, which must show through unchanged while the
    // acknowledge comes and goes.
    gpu.Model().Poke(kHandshakeStatus, 0x5);
    gpu.Model().AddBlock<Handshake>(gpu.Model(), gpu.Clock(), kHandshakeLayout,
                                    Handshake::Delay{2, 0});
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x5u)
        << "no acknowledge before a request; other bits are plain";
    gpu.Write(kHandshakeRequest, 0xF0 | kHandshakeRequestBit);
    EXPECT_EQ(gpu.Read(kHandshakeRequest), 0xF1u);
    // The delay of two reads starts with the request, so the read before it did not count. This
    // read and the next use the delay up, and the third shows 0x105.
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x5u);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x5u);
    EXPECT_EQ(gpu.ReadByIoPair(kHandshakeStatus), 0x105u);
    EXPECT_EQ(gpu.ReadByMmPair(kHandshakeStatus), 0x105u) << "stays set";

    // Only the request bit is dropped, and the acknowledge goes with it at the very next read.
    gpu.Write(kHandshakeRequest, 0xF0);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x5u);
    gpu.Write(kHandshakeRequest, kHandshakeRequestBit);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x5u) << "a new request waits its delay again";
}

TEST(HandshakeBlock, RequestAndAcknowledgeInOneRegister)
{
    SimGpu gpu;
    gpu.Model().AddBlock<Handshake>(
        gpu.Model(), gpu.Clock(),
        Handshake::Layout{kHandshakeRequest, 0x1, kHandshakeRequest, 0x80000000},
        Handshake::Delay{1, 0});
    // Bit 0 is the request and bit 31 the acknowledge. The first read uses up the delay of one,
    // and the second returns the written value with bit 31 added.
    gpu.Write(kHandshakeRequest, 0x31);
    EXPECT_EQ(gpu.Read(kHandshakeRequest), 0x31u);
    EXPECT_EQ(gpu.Read(kHandshakeRequest), 0x80000031u);
}

TEST(HandshakeBlock, StuckAcknowledgeShowsWithoutARequest)
{
    SimGpu gpu;
    Handshake& handshake = gpu.Model().AddBlock<Handshake>(gpu.Model(), gpu.Clock(),
                                                           kHandshakeLayout, Handshake::Delay{});
    handshake.SetFault(Handshake::Fault::kStuck);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), kAckBit);
    // A write without the request bit neither clears the stuck acknowledge nor counts as a
    // request.
    gpu.Write(kHandshakeRequest, 0);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), kAckBit);
    EXPECT_EQ(handshake.Requests(), 0u);
}

// A toggled client: the acknowledge bit follows the request bit, with the followed bits, once
// the delay has passed; a write that keeps the request bit starts nothing.
TEST(HandshakeBlock, ToggledRequestIsAnsweredByFollowingTheToggle)
{
    // These bits of the request are copied to the status register together with the toggle.
    constexpr std::uint32_t kLevel = 0x6;
    SimGpu gpu;
    gpu.Model().Poke(kHandshakeStatus, 0x30);
    Handshake& handshake = gpu.Model().AddBlock<Handshake>(
        gpu.Model(), gpu.Clock(), Handshake::Layout{kHandshakeRequest, 0x1, kHandshakeStatus, 0x1},
        Handshake::Delay{1, 0});
    handshake.FollowToggle(kLevel);
    // The level changes but bit 0 stays 0, so nothing is requested.
    gpu.Write(kHandshakeRequest, 0x4);
    EXPECT_EQ(handshake.Requests(), 0u) << "bit 0 kept";
    // Bit 0 goes from 0 to 1, which is a request. After one read the status takes bits 2:0 of the
    // request and keeps its own 0x30, giving 0x35.
    gpu.Write(kHandshakeRequest, 0x5);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x30u) << "before the delay nothing changed";
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x35u) << "toggle and level shown";
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x35u) << "and kept";

    // Bit 0 is still 1, so this write only changes the level. The next one toggles bit 0 back to 0
    // and is the second request.
    gpu.Write(kHandshakeRequest, 0x3);
    gpu.Write(kHandshakeRequest, 0x2);
    EXPECT_EQ(handshake.Requests(), 2u);
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x35u) << "the pending request shows nothing yet";
    // Toggle 0 and level 0x2 replace the old low bits: 0x30 | 0x2 = 0x32.
    EXPECT_EQ(gpu.Read(kHandshakeStatus), 0x32u) << "the last toggle back to 0, with its level";
}

TEST(HandshakeBlock, ToggledRequestNeverAnsweredKeepsTheOldToggle)
{
    SimGpu gpu;
    Handshake& handshake = gpu.Model().AddBlock<Handshake>(
        gpu.Model(), gpu.Clock(), Handshake::Layout{kHandshakeRequest, 0x1, kHandshakeStatus, 0x1},
        Handshake::Delay{});
    handshake.FollowToggle(0x6);
    handshake.SetFault(Handshake::Fault::kNever);
    gpu.Write(kHandshakeRequest, 0x7);
    // With no delay the first read would already show the answer, so repeated zeros mean that
    // neither toggle nor level gets through.
    for (int read = 0; read < 5; ++read) {
        EXPECT_EQ(gpu.Read(kHandshakeStatus), 0u);
    }
}

// A client whose toggle bit and acknowledge bit differ (an APU's CFG voltage client): the
// acknowledge register keeps its other bits, takes the followed bits of the request, and the
// request through the MM index/data pair is answered alike.
TEST(HandshakeBlock, ToggledClientWithItsOwnAcknowledgeBitKeepsTheOtherBits)
{
    constexpr std::uint32_t kClientRequest = 0x1DC * 4;
    constexpr std::uint32_t kClientAcknowledge = 0x1DD * 4;
    SimGpu gpu;
    // The request toggles in bit 2 but is acknowledged in bit 0, so the bit has to be moved, while
    // the followed bits 15:8 keep their place.
    Handshake& handshake = gpu.Model().AddBlock<Handshake>(
        gpu.Model(), gpu.Clock(),
        Handshake::Layout{kClientRequest, 1u << 2, kClientAcknowledge, 1u << 0},
        Handshake::Delay{});
    handshake.FollowToggle(0xFFu << 8);
    gpu.Write(kClientAcknowledge, 0xF0000000);
    // Bit 2 goes from 0 to 1 with level 0x58, so the acknowledge register becomes 0xF0000000 |
    // 0x5800 | 1.
    gpu.Write(kClientRequest, 0x00005804);
    EXPECT_EQ(gpu.Read(kClientAcknowledge), 0xF0005801u);
    EXPECT_EQ(gpu.Read(kClientRequest), 0x00005804u);
    // Bit 2 falls back to 0, which is a new request. Acknowledge bit 0 clears with it and the
    // level becomes 0x78.
    gpu.WriteByMmPair(kClientRequest, 0x00007800);
    EXPECT_EQ(gpu.Read(kClientAcknowledge), 0xF0007800u);
}

}  // namespace
}  // namespace pravik::test

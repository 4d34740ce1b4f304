// The shared handshake group: handshakes whose request and acknowledge bits share registers,
// as a PLL's control register holds two requests and the acknowledge bits of one of them.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/handshake_group.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::Handshake;

// Two handshakes live in one group and take their requests from different bits of the same control
// register. One acknowledges in that register after a delay, the other at once in a status
// register. The test raises the requests one after the other and then drops both, checking that
// neither answers for the other.
constexpr std::uint32_t kHandshakeGroupControl = 0x718;
constexpr std::uint32_t kHandshakeGroupStatus = 0x858;

TEST(HandshakeGroupBlock, RequestsOfOneRegisterAcknowledgeApart)
{
    SimGpu gpu;
    sim::HandshakeGroup& group =
        gpu.Model().AddBlock<sim::HandshakeGroup>(gpu.Model(), gpu.Clock());
    Handshake& control =
        group.Add({kHandshakeGroupControl, 1u << 3, kHandshakeGroupControl, 0xC0000000}, {1, 0});
    // The reference from the first Add is used after this one, so adding a handshake must leave
    // earlier ones in place.
    Handshake& feedback =
        group.Add({kHandshakeGroupControl, 1u << 6, kHandshakeGroupStatus, 1u << 2}, {0, 0});

    gpu.Write(kHandshakeGroupControl, 0x30008);
    EXPECT_EQ(gpu.Read(kHandshakeGroupControl), 0x30008u) << "one read before the acknowledge";
    EXPECT_EQ(gpu.Read(kHandshakeGroupControl), 0xC0030008u);
    EXPECT_EQ(gpu.Read(kHandshakeGroupStatus), 0u) << "the other request was not made";

    // The value read is written back with bit 6 added. The acknowledge bits in it are not stored,
    // so the model keeps 0x30048.
    gpu.Write(kHandshakeGroupControl, 0xC0030048);
    EXPECT_EQ(gpu.Model().Peek(kHandshakeGroupControl), 0x30048u)
        << "acknowledge bits are no storage";
    EXPECT_EQ(gpu.Read(kHandshakeGroupStatus), 1u << 2);
    EXPECT_EQ(control.Requests(), 2u) << "every write with the request bit starts one";
    EXPECT_EQ(feedback.Requests(), 1u);

    // Clearing both request bits drops both acknowledges, in either register.
    gpu.Write(kHandshakeGroupControl, 0x30000);
    EXPECT_EQ(gpu.Read(kHandshakeGroupControl), 0x30000u);
    EXPECT_EQ(gpu.Read(kHandshakeGroupStatus), 0u);
}

}  // namespace
}  // namespace pravik::test

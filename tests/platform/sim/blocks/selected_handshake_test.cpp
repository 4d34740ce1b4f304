// The handshake of every copy behind a selection: one request starts every copy, and the
// acknowledge register shows the selected copy's acknowledge.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/selected_handshake.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using sim::SelectedHandshake;

// Checks a handshake kept separately for four copies that share one request and one status
// register. Writing the request bits starts the handshake of every copy, and a status read shows
// the acknowledge of the copy chosen by the selection callback. The board supplies that selection
// from a plain member, so a test can switch copies between reads. Delays and faults belong to the
// single copy.
constexpr std::uint32_t kSelectedHandshakeRequest = 0x600;
constexpr std::uint32_t kSelectedHandshakeRequestBit = 0x5;
constexpr std::uint32_t kSelectedHandshakeStatus = 0x604;
constexpr std::uint32_t kAckBits = 0xC0000000;
constexpr std::uint32_t kSelectedHandshakeCopies = 4;

// The callback captures this and reads selected at the time of the access, so the board must not
// be moved. It returns the copy number from bit 8 upward.
struct SelectedHandshakeBoard {
    SimGpu gpu;
    std::uint32_t selected = 0;
    SelectedHandshake& handshake = gpu.Model().AddBlock<SelectedHandshake>(
        gpu.Model(), gpu.Clock(), [this] { return selected << 8; },
        Handshake::Layout{kSelectedHandshakeRequest, kSelectedHandshakeRequestBit,
                          kSelectedHandshakeStatus, kAckBits},
        kSelectedHandshakeCopies, sim::HandshakeDelay{1, 0});

    // Not a pure query: it leaves the copy selected, and its status read counts toward that copy's
    // delay. Both acknowledge bits must be set for it to return true.
    bool Acknowledged(std::uint32_t copy)
    {
        selected = copy;
        return (gpu.Read(kSelectedHandshakeStatus) & kAckBits) == kAckBits;
    }
};

TEST(SelectedHandshakeBlock, OneRequestStartsEveryCopyAndEachCopyCountsItsOwnReads)
{
    SelectedHandshakeBoard board;
    board.gpu.Write(kSelectedHandshakeStatus, 0x0F000000);
    board.gpu.Write(kSelectedHandshakeRequest, kSelectedHandshakeRequestBit);
    for (std::uint32_t copy = 0; copy < kSelectedHandshakeCopies; ++copy) {
        // The delay is one read. Copy 1 is still early here although copy 0 has already been read
        // twice, so the reads are not pooled.
        EXPECT_FALSE(board.Acknowledged(copy)) << "copy " << copy << ": the first read is early";
        EXPECT_TRUE(board.Acknowledged(copy)) << "copy " << copy;
        EXPECT_EQ(board.handshake.Copy(copy).Requests(), 1u);
    }
    EXPECT_EQ(board.gpu.Read(kSelectedHandshakeStatus) & ~kAckBits, 0x0F000000u)
        << "the other bits are plain";
}

TEST(SelectedHandshakeBlock, AFaultOnOneCopyShowsOnlyWhileThatCopyIsSelected)
{
    SelectedHandshakeBoard board;
    board.handshake.Copy(2).SetFault(Handshake::Fault::kNever);
    board.gpu.Write(kSelectedHandshakeRequest, kSelectedHandshakeRequestBit);
    for (std::uint32_t copy = 0; copy < kSelectedHandshakeCopies; ++copy) {
        // Uses up the early read, so that a false result on the next line can come from the fault
        // alone.
        board.Acknowledged(copy);
        EXPECT_EQ(board.Acknowledged(copy), copy != 2) << "copy " << copy;
    }
    // Copy 0 was acknowledged in the loop, so the false below comes from withdrawing the request.
    board.gpu.Write(kSelectedHandshakeRequest, 0);
    EXPECT_FALSE(board.Acknowledged(0)) << "clearing the request withdraws every acknowledge";
}

}  // namespace
}  // namespace pravik::test

// The Varrow graphics engine's soft reset and busy items, and the system-DMA microcode load,
// through the exports over the sim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/varrow/varrow_sdma_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/varrow/varrow_sdma_blocks.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/reset_status_items.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGraphicsEngine = 1;

// The given map replaces whatever registers VarrowChipBoard set, and it is in place before Start,
// so the device meets these values from its first access. A handle of 0 means the start failed,
// which is why callers assert on it before any export.
DeviceHandle StartWithRegisters(const nlohmann::json& registers = nlohmann::json::object())
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = registers;
    return board.Start();
}

TEST(VarrowReset, MasksPulseTheirBitsAndKeep0x2418)
{
    const DeviceHandle handle = StartWithRegisters({{"0x2418", "0x1234"}});
    ASSERT_NE(handle, 0u);
    // The six reset bits are 0, 2 and 16 to 19, together 0xF0005. An all-ones mask is a case of
    // its own that leaves out bit 2, the RLC; any other mask is cut down to the six. So 0xFFFFFFFE
    // gives 0xFFFFFFFE & 0xF0005 = 0xF0004, and 0x30002 gives 0x30000.
    const ResetPulse pulses[] = {
        {0xFFFFFFFF, 0xF0001},  // every branch but RLC
        {0xFFFFFFFE, 0xF0004},  // named bit by bit, RLC among them
        {0x4, 0x4},             // RLC alone
        {0x30002, 0x30000},     // bits outside the six dropped
        {0x100, 0},             // none of the six: released all the same
    };
    ExpectResetPulses(handle, pulses, 0x1234);
}

TEST(VarrowReset, SixBranchesAndNinetyFiveStatusItems)
{
    // Few bits are set, so that neighbouring items differ. The low digit 0xA of 0x2004 is the 10
    // expected of item 0, and 0x50000000 has bits 28 and 30 set with 29 clear, matching the 1, 0,
    // 1 of items 48 to 50.
    const DeviceHandle handle = StartWithRegisters({{"0x2004", "0x8000000A"},
                                                    {"0x2002", "0x50000000"},
                                                    {"0x2005", "0x80000000"},
                                                    {"0x200E", "0x00000002"},
                                                    {"0x200F", "0x00000002"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, kGraphicsEngine, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 6u);
    EXPECT_NE(PRAVIK_RESET_GetControlBranchCount(handle, 0, &count), PRAVIK_RESULT_OK)
        << "no branches of another type";
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, kGraphicsEngine, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 95u);

    char name[PRAVIK_RESET_NAME_SIZE] = {};
    for (const auto& [branch, expected] :
         {std::pair{0u, "CP"}, {1u, "RLC"}, {2u, "GFX"}, {5u, "CPG"}}) {
        ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, branch, name),
                  PRAVIK_RESULT_OK);
        EXPECT_STREQ(name, expected);
    }
    EXPECT_NE(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 6, name),
              PRAVIK_RESULT_OK);

    // The per-engine items repeat every 11 ids: DB_CLEAN stands at 51 + 11 * SE, so 51, 62, 73 and
    // 84, and CB_BUSY ten further on, at 61 for SE0 and 94 for SE3.
    const ResetStatusItem items[] = {
        {0, "ME0PIPE0_CMDFIFO_AVAIL", 10},
        {1, "SRBM_RQ_PENDING", 0},
        {23, "GUI_ACTIVE", 1},
        {24, "ME0PIPE1_CMDFIFO_AVAIL", 0},
        {37, "TC_BUSY", 0},
        {48, "CPF_BUSY", 1},
        {49, "CPC_BUSY", 0},
        {50, "CPG_BUSY", 1},
        {51, "DB_CLEAN (SE0)", 0},
        {61, "CB_BUSY (SE0)", 1},
        {62, "DB_CLEAN (SE1)", 0},
        {73, "DB_CLEAN (SE2)", 1},
        {84, "DB_CLEAN (SE3)", 1},
        {94, "CB_BUSY (SE3)", 0},
    };
    ExpectResetStatusItems(handle, items);
    // 38 and 47 lie below the count of 95, so the count bounds the ids but does not promise that
    // each one exists: a caller looping up to it must expect refusals. 95 is the first id past the
    // end. A refusal leaves the value at 7.
    for (const std::uint32_t unassigned : {38u, 47u, 95u}) {
        std::uint32_t value = 7;
        EXPECT_NE(PRAVIK_RESET_GetStatus(handle, kGraphicsEngine, unassigned, name, &value),
                  PRAVIK_RESULT_OK)
            << unassigned;
        EXPECT_EQ(value, 7u);
    }
}

std::string ListingOf(const std::vector<std::uint32_t>& words)
{
    std::string listing;
    // An entry with a four-digit index takes 19 characters and a terminator; even a ten-digit
    // index would need 26, so 32 bytes hold it.
    char line[32];
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::snprintf(line, sizeof line, "[%04d]: 0x%08X\n", static_cast<int>(i), words[i]);
        listing += line;
    }
    return listing;
}

TEST(VarrowSdma, BothEnginesTakeTheImageAndTheFirstIsListed)
{
    // Engine 0's control register has bit 0 set already; the others are kept.
    const DeviceHandle handle =
        StartWithRegisters({{"0x3412", "0x00A00001"}, {"0x3612", "0x00000300"}});
    ASSERT_NE(handle, 0u);
    char version[PRAVIK_SDMA_VERSION_SIZE];
    // With no zero byte left in the buffer, the comparison with "#60" holds only if the export
    // writes its own terminator.
    std::fill(std::begin(version), std::end(version), 'x');
    testing::internal::CaptureStdout();
    ASSERT_EQ(PRAVIK_LoadSDMAUcode(handle, version), PRAVIK_RESULT_OK);
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(version, "#60");

    const std::vector<std::uint32_t> image(CVarrowSDMAControl::kImage.words.begin(),
                                           CVarrowSDMAControl::kImage.words.end());
    // This has to stop the test on a mismatch, because the loop below indexes the image up to 1049
    // without a bounds check.
    ASSERT_EQ(image.size(), 1050u);
    EXPECT_EQ(listing, ListingOf(image));
    EXPECT_EQ(listing.substr(0, 19), "[0000]: 0x4B469919\n");
    // The substring starts at the newline before the last entry: 1 + 6 + 2 + 2 = 11 characters,
    // which pins the last index at 1049.
    EXPECT_EQ(listing.substr(listing.rfind('[') - 1, 11), "\n[1049]: 0x");
    auto& sdma = VarrowBoard::Registers().Blocks<sim::VarrowSdmaBlocks>();
    for (std::size_t engine = 0; engine < sim::VarrowSdmaBlocks::kEngines; ++engine) {
        for (const std::uint32_t at : {0u, 1u, 524u, 1049u}) {
            EXPECT_EQ(sdma.Ram(engine).Read(at), image[at]) << engine << " " << at;
        }
        EXPECT_EQ(sdma.Ram(engine).Read(1050), 0u) << "nothing past the image";
    }
    // The whole list of writes is compared. Each engine has bit 0 set for the load and cleared
    // after it, with the other bits carried along: 0x300 becomes 0x301, then 0x300 again. Engine 0
    // gets both writes although its bit was set from the start.
    EXPECT_EQ(RegisterWrites(0x3412), (std::vector<std::uint32_t>{0x00A00001, 0x00A00000}));
    EXPECT_EQ(RegisterWrites(0x3612), (std::vector<std::uint32_t>{0x00000301, 0x00000300}));
    EXPECT_EQ(RegisterWrites(0x3400), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(RegisterWrites(0x3601).size(), 1050u);
}

}  // namespace
}  // namespace pravik::test

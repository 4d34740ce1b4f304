// The Calvik power-management control through the PM exports on a simulated Calvik board: QVN
// clock gating behind the gating locals, QVN power gating by SMC message pairs, the power numbers
// from the SMU and the host bridge, and the memory-bus register this generation cannot reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_pm.h"
#include "pravik/platform/sim/calvik/calvik_northbridge_blocks.h"
#include "pravik/platform/sim/calvik/calvik_power_blocks.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

// Clock gating and power gating are numbered apart, so 8 here and 0 below both name QVN, each in
// its own export's index range.
constexpr std::uint32_t kQvnClockIndex = 8;
constexpr std::uint32_t kQvnPowerIndex = 0;
// The bit has the opposite sense of the exports: set means gating is off, so enabling gating
// clears it.
constexpr std::uint32_t kQvnGatingOff = 1u << 26;

// The store belongs to the running board's register blocks, so tests call this only after Start.
sim::IndexedStore& GatingLocals()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikPowerBlocks>().ClockGatingLocals();
}

// Start is called by each test rather than by SetUp, because most of them fill SMU words into the
// board before it boots.
class CVPowerManagement : public ::testing::Test {
protected:
    void Start(CalvikBoard board = CalvikApuBoard())
    {
        // ASSERT_NE leaves only Start, not the test that called it; a handle of 0 marks a board
        // that did not come up.
        m_handle = board.Start();
        ASSERT_NE(m_handle, 0u);
    }
    std::uint32_t Number(std::uint32_t number)
    {
        // The odd starting value keeps an export that reports success without writing anything
        // from passing as a reading of 0.
        std::uint32_t value = 0xDEAD;
        EXPECT_EQ(PRAVIK_PM_GetPowerNumber(m_handle, number, &value), PRAVIK_RESULT_OK) << number;
        return value;
    }
    std::uint32_t ClockGating()
    {
        // 7 is neither of the two status values, 1 for gated and 0 for not gated, so a status that
        // was not written shows up.
        std::uint32_t status = 7;
        EXPECT_EQ(PRAVIK_PM_GetClockGatingStatus(m_handle, kQvnClockIndex, &status),
                  PRAVIK_RESULT_OK);
        return status;
    }

    DeviceHandle m_handle = 0;
};

// Indices that are not listed still answer PRAVIK_RESULT_OK, with the value 0; only QVN's own
// index gives 3.
TEST_F(CVPowerManagement, OnlyQvnGatingIsListed)
{
    Start();
    for (std::uint32_t index = 0; index < 16; ++index) {
        std::uint32_t clock = 7;
        std::uint32_t power = 7;
        ASSERT_EQ(PRAVIK_PM_QueryClockGating(m_handle, index, &clock), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_PM_QueryPowerGating(m_handle, index, &power), PRAVIK_RESULT_OK);
        EXPECT_EQ(clock, index == kQvnClockIndex ? 3u : 0u) << index;
        EXPECT_EQ(power, index == kQvnPowerIndex ? 3u : 0u) << index;
    }
}

TEST_F(CVPowerManagement, QvnClockGatingIsBit26ClearInTheFirstLocal)
{
    Start();
    // The extra 0x5 stands for unrelated bits of the same word. Both directions below must change
    // bit 26 alone and leave 0x5 as it was.
    GatingLocals().Write(0, kQvnGatingOff | 0x5);
    EXPECT_EQ(ClockGating(), 0u);

    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kQvnClockIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(GatingLocals().Read(0), 0x5u);
    EXPECT_EQ(ClockGating(), 1u);

    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kQvnClockIndex, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(GatingLocals().Read(0), kQvnGatingOff | 0x5);
}

TEST_F(CVPowerManagement, QvnPowerGatingSendsTheSecondMessageOnlyAfterTheFirstIsTaken)
{
    CalvikBoard board = CalvikApuBoard();
    // Bit 7 of this SMU word is what makes the power gating status read 1.
    SetSmu(board, 0xE0300300, 1u << 7);
    Start(board);
    std::uint32_t status = 7;
    ASSERT_EQ(PRAVIK_PM_GetPowerGatingStatus(m_handle, kQvnPowerIndex, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u);

    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kQvnPowerIndex, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kQvnPowerIndex, 0), PRAVIK_RESULT_OK);
    // Enabling sends 0x110 and then 0x10E, disabling sends 0x10F and then 0x111, so the order
    // within each pair is checked as well as the ids.
    EXPECT_EQ(SmcMessages(), (Words{0x110, 0x10E, 0x10F, 0x111}));
    EXPECT_TRUE(LogLines("Failed to").empty());

    // With 0x110 answered by 0xFF the second message stays unsent: the log grows from four
    // messages to five, not six. The export still returns PRAVIK_RESULT_OK, so the failure is
    // visible only in the log.
    SmcMailbox().SetScript(0x110, {.response = 0xFF, .results = {}});
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kQvnPowerIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmcMessages().size(), 5u);
    EXPECT_EQ(LogLines("CCalvikPowerManagementControl::SetPowerGatingControl() : Failed to "
                       "enable QVN power gating.")
                  .size(),
              1u);
}

TEST_F(CVPowerManagement, PowerNumbersFromTheSmuWords)
{
    CalvikBoard board = CalvikApuBoard();
    // A word packs two numbers, the lower one in the low half: 0x00220011 gives 0x11 for number 1
    // and 0x22 for number 2.
    SetSmu(board, 0x1F44C, 0x00220011);
    SetSmu(board, 0x1F450, 0x00440033);
    SetSmu(board, 0x1F16C, 0x12345678);
    // All bits are set to show the field's width: number 6 comes back as 0x1FFFFF, the low 21
    // bits.
    SetSmu(board, 0x1F448, 0xFFFFFFFF);
    SetSmu(board, 0x1F62C, 0x00500010);
    SetSmu(board, 0x1F874, 0x00200060);
    SetSmu(board, 0x1F634, 0x00080007);
    SetSmu(board, 0x1F624, 0x99);
    // Only the low half counts, so number 18 is 0x1234 and 0xABCD is dropped.
    SetSmu(board, 0x1F110, 0xABCD1234);
    Start(board);
    // Export numbers count from 0: number n is power number n + 1.
    const struct {
        std::uint32_t number;
        std::uint32_t value;
    } cases[] = {{1, 0x11},     {2, 0x22}, {3, 0x33},  {4, 0x44},   {5, 0x12345678},
                 {6, 0x1FFFFF}, {7, 0x11}, {8, 0x33},  {13, 0x10},  {14, 0x50},
                 {15, 0x7},     {16, 0x8}, {17, 0x99}, {18, 0x1234}};
    for (const auto& test : cases) {
        EXPECT_EQ(Number(test.number), test.value) << test.number;
    }
    // The board never sets bit 17 itself; it has to be set by the time the numbers have been read.
    EXPECT_EQ(SmuWord(0x1F428) & (1u << 17), 1u << 17);
    std::uint32_t value = 0;
    // 18 is the last export number, so 19 fails instead of answering with a value.
    EXPECT_EQ(PRAVIK_PM_GetPowerNumber(m_handle, 19, &value), PRAVIK_RESULT_FAILED);
}

TEST_F(CVPowerManagement, PowerNumbersFromTheHostBridge)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F850, 512);  // half a unit
    SetSmu(board, 0x1F840, 100);  // current scale A 1.0, B kept at 65
    Start(board);
    auto& northbridge = CalvikBoard::Registers().Blocks<sim::CalvikNorthbridgeBlocks>();
    // Magnitude 8 over 2^(3 + 1), positive and as two's complement with the sign bit 25.
    northbridge.Function5().SetDword(0xE0, (8u << 4) | 3);
    // 8 / 16 is 0.5, and half a unit from SMU 0x1F850 makes it 0.25, reported in thousandths as
    // 250.
    EXPECT_EQ(Number(0), 250u);
    // 0x1FFFF8 in bits 24:4 with bit 25 set is -8. The answer is not two's complement: bit 31
    // carries the sign and the low bits keep the magnitude 250.
    northbridge.Function5().SetDword(0xE0, (1u << 25) | ((0x1FFFFFu - 7) << 4) | 3);
    EXPECT_EQ(Number(0), (1u << 31) | 250u);
    // 1.45 V (code 16 below 1.55 V) times 255 steps of 1/255 A: 1450 mW.
    northbridge.Function5().SetDword(0x158, (1u << 24) | (16u << 16) | 0xFF);
    EXPECT_EQ(Number(9), 1450u);
    // 65 A / 255 is about 0.2549 A, and times 1450 mV that is 369.6 mW; the fraction is cut off,
    // not rounded.
    northbridge.Function5().SetDword(0x15C, (1u << 24) | (16u << 16) | 1);
    EXPECT_EQ(Number(10), 369u);  // 65 A scale, one step
    northbridge.Function4().SetDword(0x10C, 6u << 16);
    northbridge.Function4().SetDword(0x158, 0x104);
    EXPECT_EQ(Number(11), 3000u);
    EXPECT_EQ(Number(12), 2000u);
}

// Count and name are answered without reaching the register, so a caller can enumerate it and
// still get a failure from both the read and the write.
TEST_F(CVPowerManagement, TheMemoryBusRegisterIsListedButUnreachable)
{
    Start();
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_PMM_GetRegCount(m_handle, &count), PRAVIK_RESULT_OK);
    ASSERT_EQ(count, 1u);
    char name[16] = {};
    ASSERT_EQ(PRAVIK_PMM_GetRegName(m_handle, 0, name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(name), "MEMBUS");
    EXPECT_EQ(PRAVIK_PMM_ReadReg(m_handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PMM_WriteReg(m_handle, 0), PRAVIK_RESULT_FAILED);
}

}  // namespace
}  // namespace pravik::test

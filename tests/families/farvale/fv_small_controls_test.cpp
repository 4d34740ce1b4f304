// The Morvane reset, clock observation and PCIe debug status controls on simulated Farvale
// boards, through their exports down to the registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_controls.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/reset_status_items.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGraphicsEngine = 1;
// This is a dword index. The trace shows byte offsets, so the same register appears there as
// 0x2008 * 4 = 0x8020.
constexpr std::uint32_t kSoftReset = 0x2008;

// The given registers replace those the chip's board came with and are not merged into them. A
// returned handle of 0 means that the board did not start, so each test checks it before using the
// exports.
DeviceHandle StartWithRegisters(std::uint16_t deviceId,
                                const nlohmann::json& registers = nlohmann::json::object())
{
    FarvaleBoard board = FarvaleChipBoard(deviceId);
    board.registers = registers;
    return board.Start();
}

// ---- Getters

struct Getter {
    // The getters return different control types, so each is wrapped to give a void pointer. That
    // lets one table hold them all, and comparing addresses is enough for the test. The wrappers
    // capture nothing, which is what allows them to convert to a plain function pointer.
    const char* banner;
    void* (*get)();
};

class FVControlGetters : public testing::TestWithParam<Getter> {};

// The control is built on the first call with its banner, the same one is given after.
TEST_P(FVControlGetters, BuildOnceWithTheBanner)
{
    ASSERT_NE(StartWithRegisters(kSaquelId), 0u);
    void* first = GetParam().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParam().get(), first);
    // Counting the banner after both calls shows that the second call did not build the control
    // again, which equal pointers alone would not prove.
    EXPECT_EQ(LogLines(GetParam().banner).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FVControlGetters,
    testing::Values(
        Getter{"== Reset Control ==",
               [] { return static_cast<void*>(FarvaleBoard::Device().GetResetControl()); }},
        Getter{
            "== Clock Observation Control ==",
            [] { return static_cast<void*>(FarvaleBoard::Device().GetClockObservationControl()); }},
        Getter{"== PCIE Control ==",
               [] { return static_cast<void*>(FarvaleBoard::Device().GetPCIEControl()); }},
        Getter{"== EDC Control ==",
               [] { return static_cast<void*>(FarvaleBoard::Device().GetEDCControl()); }}));

// ---- Reset

TEST(MorvaneReset, TheMaskPulsesTheBlocksBitsOfTheSoftResetRegister)
{
    const DeviceHandle handle = StartWithRegisters(kMorvaneId);
    ASSERT_NE(handle, 0u);
    // 0x1FFF selects all thirteen blocks, and 0xDF7B has exactly thirteen bits set, one per block.
    // The register is set, read back once and then cleared.
    ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, kGraphicsEngine, 0x1FFF), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kSoftReset), (std::vector<std::uint32_t>{0xDF7B, 0}));
    EXPECT_EQ(TraceLines(" READ direct offset=0x8020 ").size(), 1u) << "read back between";
    // An empty mask isn't refused: the pulse still runs and writes 0 twice. That explains the two
    // extra zeros in the list below, before the pair for block 12.
    ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, kGraphicsEngine, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, kGraphicsEngine, 1u << 12), PRAVIK_RESULT_OK)
        << "IA";
    // Block numbers are not bit positions: block 12 drives bit 15. The list is cumulative from the
    // start of the test, so the first pair is the full reset above.
    EXPECT_EQ(RegisterWrites(kSoftReset),
              (std::vector<std::uint32_t>{0xDF7B, 0, 0, 0, 1u << 15, 0}));

    EXPECT_NE(PRAVIK_RESET_ResetDevice(handle, 2, 0x1FFF), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kSoftReset).size(), 6u) << "another branch touches nothing";
}

TEST(MorvaneReset, ThirteenBlocksAndFiftyOneStatusItemsByName)
{
    const DeviceHandle handle = StartWithRegisters(kMorvaneId);
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, kGraphicsEngine, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 13u);
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, kGraphicsEngine, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 51u);

    char name[PRAVIK_RESET_NAME_SIZE] = {};
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 3, name),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "GDS");
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 12, name),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "IA");
    // Thirteen blocks make 12 the last valid index, so 13 is refused just as an unknown branch is.
    EXPECT_NE(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 13, name),
              PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_RESET_GetControlBranchName(handle, 2, 0, name), PRAVIK_RESULT_OK);
}

TEST(MorvaneReset, StatusItemsAreFieldsOfTheThreeStatusRegisters)
{
    // The keys are decimal for 0x2004 to 0x2006, the three status registers. Just a few bits are
    // set in each, so an item read from the wrong register or the wrong bit gives a different
    // value.
    const DeviceHandle handle = StartWithRegisters(
        kMorvaneId, {{"8196", "0x0004000D"}, {"8197", "0x00800004"}, {"8198", "0x01000000"}});
    ASSERT_NE(handle, 0u);
    // Item 0 is a four-bit field, the low nibble of 0x0004000D, hence 0xD. Items 9 and 25 have the
    // same name, so the index and not the name identifies an item. The SE0 and SE1 items differ
    // because their registers are seeded differently.
    const ResetStatusItem items[] = {
        {0, "CMDFIFO_AVAIL", 0xD}, {9, "IA_BUSY_NO_DMA", 1},    {25, "IA_BUSY_NO_DMA", 1},
        {26, "IA_BUSY", 0},        {21, "RING2_RQ_PENDING", 0}, {29, "CB_CLEAN (SE0)", 1},
        {37, "VGT_BUSY (SE0)", 1}, {49, "VGT_BUSY (SE1)", 0},   {50, "PA_BUSY (SE1)", 1},
    };
    ExpectResetStatusItems(handle, items);
    char name[PRAVIK_RESET_NAME_SIZE] = {};
    std::uint32_t value = 7;
    // Index 51 is one past the end. Both refused calls must leave the caller's value at 7.
    EXPECT_NE(PRAVIK_RESET_GetStatus(handle, kGraphicsEngine, 51, name, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_RESET_GetStatus(handle, 2, 0, name, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
}

TEST(MorvaneReset, OtherChipsResetTheTamselWay)
{
    const DeviceHandle handle = StartWithRegisters(kQuistId);
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, kGraphicsEngine, &count),
              PRAVIK_RESULT_OK);
    // Quist has one block fewer than Morvane and a different bit layout: the full mask 0xFFF gives
    // 0x7F6B, which has twelve bits set.
    EXPECT_EQ(count, 12u);
    ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, kGraphicsEngine, 0xFFF), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kSoftReset), (std::vector<std::uint32_t>{0x7F6B, 0}));
}

// ---- Clock observation

constexpr std::uint32_t kOutputEnable = 0x198;
// Outputs 0 and 2 change this register and output 1 leaves it alone, which the write counts in the
// test below check.
constexpr std::uint32_t kPinMux = 0x214;
// Shared by two outputs: output 0 owns bits 7:0 and output 1 owns bits 15:8, so each update has to
// keep the other's byte.
constexpr std::uint32_t kClockSelect = 0x1C2;

TEST(FVClockObservation, RoutesAClockToAnOutputPinByReadModifyWrite)
{
    // The seeds, under decimal keys, put known bits around the fields so that a plain overwrite
    // would show. The three calls that follow build on each other and must keep their order.
    const DeviceHandle handle = StartWithRegisters(
        kQuistId, {{"408", "0x100"}, {"532", "0xFFFFFFA8"}, {"450", "0x12345600"}});
    ASSERT_NE(handle, 0u);
    // The value is one bit wider than the field: 0x1FF is cut to 0xFF, and 0x12345600 becomes
    // 0x123456FF. The output enable gains bit 3 and keeps the 0x100 that was already there.
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 0, 0x1FF), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kOutputEnable).back(), 0x108u);
    EXPECT_EQ(RegisterWrites(kPinMux).back(), 0xFFFFFF5Fu);
    EXPECT_EQ(RegisterWrites(kClockSelect).back(), 0x123456FFu) << "bits 7:0 only";
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 1, 0x1F), PRAVIK_RESULT_OK);
    // Bit 7 is added to the earlier 0x108, so output 0 stays enabled while output 1 is switched
    // on.
    EXPECT_EQ(RegisterWrites(kOutputEnable).back(), 0x188u);
    EXPECT_EQ(RegisterWrites(kClockSelect).back(), 0x12341FFFu) << "bits 15:8";
    EXPECT_EQ(RegisterWrites(kPinMux).size(), 1u) << "output 1 leaves the pin mux";
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 2, 9), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPinMux).back(), 0xFFFFFF49u) << "bits 2:0 = 1, bit 6 set";
    EXPECT_EQ(RegisterWrites(kClockSelect).size(), 2u);

    const std::size_t writes = RegisterWrites(kOutputEnable).size();
    // Output 3 does not exist. The call is logged with its arguments but fails without touching
    // the output enable.
    EXPECT_NE(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kOutputEnable).size(), writes);
    EXPECT_EQ(LogLines("CFVClockObservationControl::SetCGClockOutputPinControl --  control = 3 "
                       "val = 1")
                  .size(),
              1u);
}

TEST(FVClockObservation, NamesThirtyTwoClocksAndSixPllStages)
{
    const DeviceHandle handle = StartWithRegisters(kNambreId);
    ASSERT_NE(handle, 0u);
    struct Case {
        std::uint32_t control;
        std::uint32_t index;
        const char* name;  // null: refused
    };
    // Controls 0 and 1 accept indices 0 to 31, and control 2 accepts 0 to 5. A gap inside the
    // range, such as control 0 index 13, succeeds with the text "N/A"; only an index or control
    // outside the range is refused.
    const Case cases[] = {
        {0, 0, "PCIE reference clock (BCLK)"},
        {0, 12, "Core MCLK, channel D"},
        {0, 13, "N/A"},
        {1, 16, "smc_idle"},
        {1, 31, "CG_MC_display_allow_stop"},
        {0, 32, nullptr},
        {2, 5, "Post divider B output"},
        {2, 6, nullptr},
        {3, 0, nullptr},
    };
    for (const Case& c : cases) {
        char text[PRAVIK_CLOCK_TEXT_SIZE] = "untouched";
        const ExportResult result =
            PRAVIK_CLOCK_GetCGOutputClockDescription(handle, c.control, c.index, text);
        if (c.name == nullptr) {
            EXPECT_NE(result, PRAVIK_RESULT_OK) << c.control << " " << c.index;
            continue;
        }
        ASSERT_EQ(result, PRAVIK_RESULT_OK) << c.control << " " << c.index;
        EXPECT_STREQ(text, c.name);
    }
}

// ---- PCIe debug status

// Export items of the debug status kinds.
constexpr std::uint32_t kTrainingItem = 2;
constexpr std::uint32_t kDataRateItem = 3;
// An item number that stands for no debug status kind, used to check that it is refused.
constexpr std::uint32_t kNoKindItem = 5;
constexpr std::uint32_t kWidthItem = 7;
constexpr std::uint32_t kCapabilityItem = 14;

// One port register value and the status expected from it. The status 0 marks a refusal, which
// works because no accepted row expects 0.
struct PortCase {
    std::uint32_t item;
    std::uint32_t port;
    std::uint32_t value;
    std::uint32_t status;  // 0: refused
};

TEST(FVPcieDebugStatus, KindsFromThePortRegisters)
{
    const DeviceHandle handle = StartWithRegisters(kQuistId);
    ASSERT_NE(handle, 0u);
    // The width comes from bits 6:4: 0x30 holds 3 and gives 4 lanes, and 0x60 holds 6 and gives
    // 16. The codes 0 and 7, from 0x00 and 0x7F, name no width and are refused.
    const PortCase cases[] = {
        {kTrainingItem, 0xA1, 0x000, 1}, {kTrainingItem, 0xA1, 0x3FF, 4},
        {kTrainingItem, 0xA1, 0x500, 0}, {kDataRateItem, 0x50, 0x0, 1},
        {kDataRateItem, 0x50, 0x3, 2},   {kWidthItem, 0xA2, 0x00, 0},
        {kWidthItem, 0xA2, 0x30, 4},     {kWidthItem, 0xA2, 0x60, 16},
        {kWidthItem, 0xA2, 0x7F, 0},
    };
    for (const PortCase& c : cases) {
        // The value is put straight into the simulated port register before each call, so a row
        // does not depend on the ones before it.
        FarvaleBoard::Registers().PortRegisters().Write(c.port, c.value);
        // No row expects 99, so finding it after a refusal proves that the output wasn't written.
        std::uint32_t status = 99;
        const ExportResult result = PRAVIK_PCIE_GetDebugStatus(handle, c.item, &status);
        if (c.status == 0) {
            EXPECT_NE(result, PRAVIK_RESULT_OK) << c.item << " " << c.value;
            EXPECT_EQ(status, 99u);
            continue;
        }
        ASSERT_EQ(result, PRAVIK_RESULT_OK) << c.item << " " << c.value;
        EXPECT_EQ(status, c.status) << c.item << " " << c.value;
    }
    // Of the refused rows, the training value 0x500 must also leave its raw value in the log,
    // exactly once.
    EXPECT_EQ(LogLines("PCIE_LC_TRAINING_CNTL = 0x500").size(), 1u);
    std::uint32_t status = 99;
    EXPECT_NE(PRAVIK_PCIE_GetDebugStatus(handle, kNoKindItem, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 99u);
}

// The parameter tells whether the board is given a PCI Express capability.
class FVPcieCapability : public testing::TestWithParam<bool> {};

TEST_P(FVPcieCapability, TheCapabilityKindAnswersWhetherTheExpressCapabilityReads)
{
    const bool express = GetParam();
    FarvaleBoard board = FarvaleChipBoard(kMorvaneId);
    if (express) {
        board.gpuCapabilities = {sim::PciExpressCapability(0x50, 0x12, 1u << 16)};
    }
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t status = 99;
    ASSERT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, kCapabilityItem, &status), PRAVIK_RESULT_OK);
    // The call succeeds either way and the answer is in the status, where 0 means that the
    // capability was read and 1 that it was not. A caller must not take the result code for the
    // answer.
    EXPECT_EQ(status, express ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, FVPcieCapability, testing::Bool());

}  // namespace
}  // namespace pravik::test

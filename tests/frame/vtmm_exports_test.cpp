// The VTMM exports over the test family's I2C engine and a VTMM chip on a simulated line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/vtmm_chip.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::EndsWith;

// No reading can come out as -7.0 by accident, so a value still at -7.0 means the export wrote
// nothing. That differs from 0.0, which a failed reading writes.
constexpr double kUntouchedVtmmReading = -7.0;
// Line number 4 is line code 8.
constexpr std::uint32_t kLineNumber = 4;

// A VTMM chip on line code 8: calibration high byte 0x0D, low byte 0x1F (gain 2.0 %,
// offset -1), channel 0 reading 0x100.
void StartWithChip(const nlohmann::json& options = nlohmann::json::object())
{
    // The address is in its eight-bit form: the transfers below show 40 for a write and 41 for a
    // read.
    nlohmann::json chip = {{"chip", "vtmm"}, {"address", "0x40"}, {"calibration", "0xD1F"},
                           {"channel0", "0x100"}, {"channel1", "0x0"}};
    // Keys in the options replace those of the same name, and new ones such as "presence" are
    // added.
    chip.update(options);
    TestGpu gpu;
    gpu.gpuParams = {{"i2c", {{"8", {{"chips", {chip}}}}}}};
    StartWithGpu(gpu);
}

TEST(VTMMExports, CalibratesSwitchesAndReadsBothChannels)
{
    StartWithChip();
    const DeviceHandle handle = HandleAt();
    ASSERT_EQ(PRAVIK_VCTF_VTMM_SetI2CLine(handle, kLineNumber), PRAVIK_RESULT_OK);
    // Transfers up to here are counted so they can be cut off below, which leaves just those of
    // the Control call.
    const std::size_t mark = TraceLines("i2c ").size();
    ASSERT_EQ(PRAVIK_VCTF_VTMM_Control(handle, 1, 0), PRAVIK_RESULT_OK);
    std::vector<std::string> transfers = TraceLines("i2c ");
    transfers.erase(transfers.begin(), transfers.begin() + static_cast<std::ptrdiff_t>(mark));
    // The high calibration byte 0x0D is read from register 1 and the low byte 0x1F from register
    // 0, after registers 6, 7 and 3 are written. ElementsAre fixes the order as well as the number
    // of transfers.
    EXPECT_THAT(transfers, ElementsAre(EndsWith("line=8 S 40+ 06+ FF+ P"), EndsWith("line=8 S 40+ 07+ 0F+ P"),
                                       EndsWith("line=8 S 40+ 03+ F0+ P"),
                                       EndsWith("line=8 S 40+ 01+ Sr 41+ r:0D P"),
                                       EndsWith("line=8 S 40+ 00+ Sr 41+ r:1F P"),
                                       EndsWith("line=8 S 40+ 03+ D0+ P"), EndsWith("line=8 S 40+ 03+ 00+ P")));

    double value = kUntouchedVtmmReading;
    ASSERT_EQ(PRAVIK_VCTF_VTMM_GetItemValue(handle, 0, &value), PRAVIK_RESULT_OK);
    // Channel 0 holds 0x100, which is 256 and enters the sum as 64, a quarter of it. With gain and
    // offset that gives 65.28 + 512 - 1 = 576.28; channel 1 at zero leaves 511.
    EXPECT_DOUBLE_EQ(value, 64 * 1.02 + 512 - 1);
    ASSERT_EQ(PRAVIK_VCTF_VTMM_GetItemValue(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(value, 511.0);
    // Control left register 3 at 0x00, so finding 0x40 here shows that the readings switch it.
    EXPECT_EQ(GpuOn().I2C().ChipAt<pravik::sim::VtmmChip>(8, 0x40)->Register(3), 0x40);
}

TEST(VTMMExports, PresenceTestsAndRefusedCommandsAndItems)
{
    StartWithChip({{"presence", "0x7F"}});
    const DeviceHandle handle = HandleAt();
    ASSERT_EQ(PRAVIK_VCTF_VTMM_SetI2CLine(handle, kLineNumber), PRAVIK_RESULT_OK);
    const std::size_t mark = TraceLines("i2c ").size();
    EXPECT_EQ(PRAVIK_VCTF_VTMM_Control(handle, 3, 0), PRAVIK_RESULT_FAILED);
    double value = kUntouchedVtmmReading;
    EXPECT_EQ(PRAVIK_VCTF_VTMM_GetItemValue(handle, 2, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedVtmmReading);
    EXPECT_EQ(TraceLines("i2c ").size(), mark) << "a refused command or item reached the chip";

    EXPECT_EQ(PRAVIK_VCTF_VTMM_Control(handle, 2, 0), PRAVIK_RESULT_FAILED) << "register 2 reads 0x7F";
    EXPECT_EQ(PRAVIK_VCTF_VTMM_Control(handle, 2, 5), PRAVIK_RESULT_OK) << "but it can be read";
}

TEST(VTMMExports, NoChipOrNoLineFailsCalibrationAndReadings)
{
    StartWithChip();
    const DeviceHandle handle = HandleAt();
    // Line number 12 selects no line; line number 0 (code 1) has no chip.
    for (const std::uint32_t line : {12u, 0u}) {
        // Choosing a line succeeds even when nothing answers there; the failure shows in the calls
        // that follow.
        ASSERT_EQ(PRAVIK_VCTF_VTMM_SetI2CLine(handle, line), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_VCTF_VTMM_Control(handle, 0, 0), PRAVIK_RESULT_FAILED) << line;
        EXPECT_EQ(PRAVIK_VCTF_VTMM_Control(handle, 2, 1), PRAVIK_RESULT_FAILED) << line;
        double value = kUntouchedVtmmReading;
        EXPECT_EQ(PRAVIK_VCTF_VTMM_GetItemValue(handle, 0, &value), PRAVIK_RESULT_FAILED) << line;
        // A reading that was tried and failed writes 0.0, unlike a refused item. The value is set
        // afresh on each pass, so the first line's zero cannot pass for the second's.
        EXPECT_EQ(value, 0.0) << line;
    }
    EXPECT_THAT(LogLines("VTMM"), ElementsAre("(Debug) == VTMM Control ==")) << "the control logs nothing";
}

}  // namespace

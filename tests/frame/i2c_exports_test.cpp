// The display I2C exports over the test family's I2C engine and the simulated lines of its GPU.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::EndsWith;

// Unlike the status words the tests expect (0, 1 and 8), so it marks a status the export did not
// write.
constexpr std::uint32_t kUntouchedI2cValue = 0xCAFE;
// The address in its 8-bit form, with bit 0 clear for writing. Reads use kBoard | 1, which is
// 0xE1.
constexpr std::uint8_t kBoard = 0xE0;
// The transfer ends with a stop, shown as P in the trace.
constexpr std::uint32_t kModeStartStop = 0;
// The transfer ends without a stop and keeps the bus, so the next one begins with a repeated
// start, Sr in the trace. This is how a register is selected and then read in one go.
constexpr std::uint32_t kModeNoStop = 1;

// A register-pointer chip at 0xE0 on line code 9, where the flash utility finds its board.
nlohmann::json BoardOnLineNine()
{
    // The brace depth matters: a list made of string and value pairs becomes an object, and the
    // extra pair of braces around the chip makes "chips" an array with one object in it.
    return {{"i2c", {{"9", {{"chips", {{{"chip", "register_pointer"}, {"address", "0xE0"}}}}}}}}};
}

// The I2C control of the device as the simulated class that the test family builds. The cast is
// unchecked and the pointer is dereferenced, so it must not be used in a test that takes the
// control away.
CSimI2CControl& Engine()
{
    return static_cast<CSimI2CControl&>(*DeviceAt().GetI2CControl());
}

// The chip at the board's address, for looking at its registers directly. It needs a machine
// started with BoardOnLineNine, or there is no chip to refer to.
pravik::sim::RegisterPointerChip& Board()
{
    return static_cast<pravik::sim::RegisterPointerChip&>(*GpuOn().I2C().ChipAt(9, kBoard));
}

void StartWithBoard()
{
    // The control's line codes have to be scripted before the start. Code 9 must be among them, as
    // the board sits there.
    FamilyScript().i2cLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    TestGpu gpu;
    gpu.gpuParams = BoardOnLineNine();
    StartWithGpu(gpu);
}

// Plays a whole session: save the clock, slow it down, select the line, write a register, read it
// back and restore the clock. Line number 8 at the export stands for line code 9 at the control.
TEST(I2CExports, FlashUtilitySequenceReachesTheBoardOnLineEight)
{
    StartWithBoard();
    const DeviceHandle handle = HandleAt();
    const std::uint32_t savedClock = GetI2CClock(handle);
    EXPECT_EQ(savedClock, 100u);
    ASSERT_EQ(SetI2CClock(handle, 10), PRAVIK_RESULT_OK);
    ASSERT_EQ(DCI2C_SetLine(handle, 8), PRAVIK_RESULT_OK);
    EXPECT_EQ(Engine().SelectedLine(), 9u);

    std::uint32_t status = kUntouchedI2cValue;
    // The count of a write includes the address: three bytes are the address 0xE0, the register
    // 0x31 and the value 0x5A.
    std::array<std::uint8_t, 3> write = {kBoard, 0x31, 0x5A};
    EXPECT_EQ(DCI2C_SetData(handle, 3, write.data(), kModeStartStop, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Board().Register(0x31), 0x5A);

    std::array<std::uint8_t, 2> select = {kBoard, 0x31};
    std::array<std::uint8_t, 2> read{};
    status = kUntouchedI2cValue;
    // Sends just the address and the register number, which sets the chip's pointer. Without the
    // stop the bus stays held until the read below.
    EXPECT_EQ(DCI2C_SetData(handle, 2, select.data(), kModeNoStop, &status), PRAVIK_RESULT_OK);
    // For a read the address is an argument of its own, so the count of 2 covers data alone: 0x5A
    // from register 0x31 and then 0x00 from the one after it.
    EXPECT_EQ(DCI2C_GetData(handle, kBoard | 1, 2, read.data(), kModeStartStop, &status),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(read[0], 0x5A);

    EXPECT_EQ(SetI2CClock(handle, savedClock), PRAVIK_RESULT_OK);
    EXPECT_EQ(GetI2CClock(handle), savedClock);
    // Three transfers give two trace lines, because the select and the read form one transaction
    // joined by Sr. A plus marks an acknowledged byte and r: a byte read.
    EXPECT_THAT(TraceLines("i2c "), ElementsAre(EndsWith("line=9 S E0+ 31+ 5A+ P"),
                                                EndsWith("line=9 S E0+ 31+ Sr E1+ r:5A r:00 P")));
}

// line is the number given to the export, result the code it returns, and selected the control's
// line code afterwards, also when the call was refused.
struct LineCase {
    std::uint32_t line;
    ExportResult result;
    std::uint32_t selected;
};

TEST(I2CExports, LineNumbersMapToTheControlsLineCodes)
{
    FamilyScript().i2cLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    StartWithGpu();
    // The rows run on one device and build on each other. Number 4 maps to code 8 and 8 to 9,
    // while 5 to 7 keep their number. Refused numbers keep the previous code: 9 leaves 9, and 255
    // leaves the 3 that the row before it selected for this purpose.
    const std::vector<LineCase> cases = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4},
                                         {4, 0, 8}, {5, 0, 5}, {6, 0, 6}, {7, 0, 7},
                                         {8, 0, 9}, {9, 1, 9}, {2, 0, 3}, {255, 1, 3}};
    for (const LineCase& c : cases) {
        EXPECT_EQ(PRAVIK_I2C_SetLine(HandleAt(), c.line), c.result) << "line " << c.line;
        EXPECT_EQ(Engine().SelectedLine(), c.selected) << "line " << c.line;
    }
}

TEST(I2CExports, EngineWithoutListsTakesOnlyTheFirstThreeLinesForNormalSelection)
{
    FamilyScript().i2cLines.clear();
    StartWithGpu();
    // Code 3 is selected right after the start, so the refusal of number 3 below can be seen to
    // change nothing.
    EXPECT_EQ(Engine().SelectedLine(), 3u);
    EXPECT_EQ(PRAVIK_I2C_SetLine(HandleAt(), 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Engine().SelectedLine(), 3u);
    EXPECT_EQ(PRAVIK_I2C_SetLine(HandleAt(), 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Engine().SelectedLine(), 1u);
    // The debug export takes the number that the normal one refused, and it selects code 4, the
    // same mapping as with lists.
    EXPECT_EQ(PRAVIK_I2C_SetLine_Debug(HandleAt(), 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(Engine().SelectedLine(), 4u);
}

struct I2cFailureCase {
    const char* name;
    nlohmann::json faults;
    std::uint8_t address;
    const char* traced;
    bool readFails;

    // Defined inside the type so that gtest finds it by argument lookup and prints the name
    // instead of the raw bytes.
    friend void PrintTo(const I2cFailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailedTransfer : public testing::TestWithParam<I2cFailureCase> {};

TEST_P(FailedTransfer, ReturnsOneAndLeavesTheStatusWordAlone)
{
    TestGpu gpu;
    gpu.gpuParams = BoardOnLineNine();
    // Added to the machine description before the start. The absent chip needs no fault: it has an
    // empty object here and uses the address 0xE2, where no chip sits.
    gpu.gpuParams["i2c"]["9"]["faults"] = GetParam().faults;
    // Number 8 selects code 9 even when 9 is the one entry in the list, so the number is
    // translated to a code and is not an index into the list.
    FamilyScript().i2cLines = {9};
    StartWithGpu(gpu);
    ASSERT_EQ(PRAVIK_I2C_SetLine(HandleAt(), 8), PRAVIK_RESULT_OK);
    std::array<std::uint8_t, 3> write = {GetParam().address, 0x31, 0x5A};
    std::uint32_t status = kUntouchedI2cValue;
    EXPECT_EQ(PRAVIK_I2C_SetData(HandleAt(), 3, write.data(), kModeStartStop, &status),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(status, kUntouchedI2cValue);
    // A fault on a written data byte has no part in a one-byte read, so that case skips this
    // block. The others fail at the address or on the bus itself.
    if (GetParam().readFails) {
        std::array<std::uint8_t, 1> read{};
        EXPECT_EQ(PRAVIK_I2C_GetData(HandleAt(), GetParam().address | 1u, 1, read.data(),
                                     kModeStartStop, &status),
                  PRAVIK_RESULT_FAILED);
        EXPECT_EQ(status, kUntouchedI2cValue);
    }
    // The write came first, so its transaction is the front line of the trace. The read's lines
    // are not compared.
    EXPECT_THAT(TraceLines("i2c ").front(), EndsWith(GetParam().traced));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedTransfer,
    testing::Values(
        I2cFailureCase{"AbsentChip", nlohmann::json::object(), 0xE2, "S E2- P", true},
        I2cFailureCase{"NakOnTheAddress", {{"nak_address", true}}, kBoard, "S E0- P", true},
        I2cFailureCase{"NakOnTheSecondByte", {{"nak_byte", 1}}, kBoard, "S E0+ 31+ 5A- P", false},
        I2cFailureCase{"EngineTimeOut", {{"timeout", true}}, kBoard, "S timeout P", true},
        I2cFailureCase{"BusHangs", {{"hang", true}}, kBoard, "S hang P", true}),
    [](const testing::TestParamInfo<I2cFailureCase>& failure) { return failure.param.name; });

TEST(I2CExports, SuccessPassesOnlyTheFourStatusBits)
{
    // 0x18 is 11000 in binary. Its low four bits are 1000, so the caller sees 8 and the bit above
    // them is dropped.
    FamilyScript().statusOnSuccess = 0x18;
    StartWithBoard();
    ASSERT_EQ(PRAVIK_I2C_SetLine(HandleAt(), 8), PRAVIK_RESULT_OK);
    std::array<std::uint8_t, 2> write = {kBoard, 0x31};
    std::uint32_t status = kUntouchedI2cValue;
    EXPECT_EQ(PRAVIK_I2C_SetData(HandleAt(), 2, write.data(), kModeStartStop, &status),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 8u);
}

TEST(I2CExports, UnknownModeIsRefused)
{
    StartWithBoard();
    std::array<std::uint8_t, 2> bytes = {kBoard, 0x31};
    std::uint32_t status = kUntouchedI2cValue;
    // The read goes first because it must leave the status alone. The write after it overwrites
    // the word with 1, and the untouched check would then fail.
    EXPECT_EQ(PRAVIK_I2C_GetData(HandleAt(), kBoard | 1, 1, bytes.data(), 3, &status),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(status, kUntouchedI2cValue);
    EXPECT_EQ(PRAVIK_I2C_SetData(HandleAt(), 2, bytes.data(), 3, &status), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(status, 1u) << "the write names its refused mode";
    // The mode is checked before the transfer starts, so not even a start condition reaches the
    // bus.
    EXPECT_TRUE(TraceLines("i2c ").empty());
}

TEST(I2CExports, BoardMakersLinesAreTranslatedBack)
{
    // These are the control's line codes, and the export gives line numbers back: 8 becomes 4 and
    // 9 becomes 8. Code 12 has no number, so it gives 255 with a good result.
    FamilyScript().oemLines = {8, 9, 12};
    StartWithGpu();
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_I2C_GetNumOEMI2CLines(HandleAt(), &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 3u);
    // The last pair is for index 3, past the three lines. Its value is the same 255 as for code
    // 12, so the result has to be looked at to tell the two apart.
    const std::vector<std::pair<ExportResult, std::uint32_t>> expected = {
        {0, 4}, {0, 8}, {0, 255}, {1, 255}};
    for (std::uint32_t index = 0; index < expected.size(); ++index) {
        std::uint32_t line = kUntouchedI2cValue;
        EXPECT_EQ(PRAVIK_I2C_GetOEMI2CLine(HandleAt(), index, &line), expected[index].first);
        EXPECT_EQ(line, expected[index].second) << "index " << index;
    }
}

TEST(I2CExports, DeviceWithoutAnI2CControl)
{
    // Both controls are taken away before the start, leaving the device with neither.
    FamilyScript().withI2CControl = false;
    FamilyScript().withFlashControl = false;
    StartWithGpu();
    std::uint32_t count = kUntouchedI2cValue;
    EXPECT_EQ(PRAVIK_I2C_GetNumOEMI2CLines(HandleAt(), &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, kUntouchedI2cValue);
    std::array<char, 64> text{};
    // Here the failure does store a last error, so the export returns OK and hands out the text.
    ASSERT_EQ(PRAVIK_GetLastErrorMessage(text.data(), text.size()), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text.data(), "I2C control not supported on this device");
    // The clock export returns the clock itself and has no result code, so 0 stands for failure.
    EXPECT_EQ(GetI2CClock(HandleAt()), 0u);
}

TEST(I2CExports, NullHandle)
{
    StartWithBoard();
    EXPECT_EQ(GetI2CClock(0), 0u);
    EXPECT_EQ(SetI2CClock(0, 100), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(DCI2C_SetLine(0, 8), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(DCI2C_FreeBus(0), PRAVIK_RESULT_FAILED);
    // The same call succeeds with a real handle, so the refusal just above is due to the null
    // handle.
    EXPECT_EQ(DCI2C_FreeBus(HandleAt()), PRAVIK_RESULT_OK);
}

}  // namespace

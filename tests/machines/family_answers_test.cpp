// The answers that differ per family, on the shipped machine files, as the public headers give
// them: the indirect spaces, the leakage values, the thermal sensor ids served and the
// identification text of a device without a board-id control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

// Starts the library on a shipped machine file, calls the public exports on one device and
// compares the answers with a table of cases. StartShipped gives each test its device handle; the
// suites then ask for an indirect register, the leakage values, the served sensor ids, or the
// image and its identification text. Outputs of the register and leakage calls start at this
// marker, so a case can tell an output left alone from one set to 0. Order matters for the TCC
// space: on Glent the read fails until a thermal export has run.
constexpr std::uint32_t kAnswerNotWritten = 0xDEADBEEF;

// The device at index of the shipped machine, the library started on it.
DeviceHandle StartShipped(const char* machine, std::uint32_t index = 0)
{
    // A file that does not open leaves a stream with nothing to read, on which parse throws, so a
    // wrong machine name fails the test here.
    std::ifstream in(MachineFile(machine));
    if (StartMachine(nlohmann::json::parse(in)) == 0) {
        return 0;
    }
    DeviceHandle handle = 0;
    // A library that does not start and an index that gives no device both end in 0, which the
    // tests reject with ASSERT_NE before they use the handle.
    return PRAVIK_GetDevice(index, &handle) == PRAVIK_RESULT_OK ? handle : 0;
}

enum class Space { kSmu, kRcu, kNbmisc, kTcc };

ExportResult ReadSpace(Space space, DeviceHandle handle, std::uint32_t* value)
{
    switch (space) {
    case Space::kSmu:
        return PRAVIK_SMUINDRead32(handle, 0, value);
    case Space::kRcu:
        return PRAVIK_RCUINDRead32(handle, 0, value);
    case Space::kNbmisc:
        return PRAVIK_NBMISCRead32(handle, 0, value);
    case Space::kTcc:
        return PRAVIK_TCCRead32(handle, 0, value);
    }
    return PRAVIK_RESULT_FAILED;
}

// result and logged vary independently: Varrow's RCU read answers OK and still logs an error,
// while Glent's TCC read before the thermal export fails and logs one. A null logged demands that
// the read adds no Error line.
struct SpaceCase {
    const char* name;
    const char* machine;
    Space space;
    bool thermalFirst;  // a thermal export builds the thermal control before the read
    ExportResult result;
    const char* logged;  // the Error line, nullptr for none
};

class IndirectSpace : public testing::TestWithParam<SpaceCase> {};

TEST_P(IndirectSpace, AnswersAsItsFamily)
{
    const SpaceCase& test = GetParam();
    const DeviceHandle handle = StartShipped(test.machine);
    ASSERT_NE(handle, 0u);
    // The query is made for its side effect, and served is not looked at. GlentTccBeforeThermal
    // skips it and the read fails; GlentTcc makes it and the same read answers OK.
    if (test.thermalFirst) {
        std::uint32_t served = 0;
        ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 0, 0, &served), PRAVIK_RESULT_OK);
    }
    // Counted after start-up and the thermal query, so that errors logged by either are not
    // charged to the read.
    const std::size_t errorsBefore = LogLines("(Error)").size();
    std::uint32_t value = kAnswerNotWritten;
    EXPECT_EQ(ReadSpace(test.space, handle, &value), test.result);
    if (test.result != PRAVIK_RESULT_OK) {
        EXPECT_EQ(value, kAnswerNotWritten);
    } else if (test.logged != nullptr) {
        EXPECT_EQ(value, 0u) << "a space the family has not reads 0";
    }
    if (test.logged != nullptr) {
        // Counts over the whole log, not from errorsBefore, so the same text logged during
        // start-up would fail the case too.
        EXPECT_THAT(LogLines(std::string("(Error) ") + test.logged), SizeIs(1));
    } else {
        EXPECT_THAT(LogLines("(Error)"), SizeIs(errorsBefore));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, IndirectSpace,
    testing::Values(
        SpaceCase{"GlentSmu", "glent", Space::kSmu, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"GlentRcu", "glent", Space::kRcu, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"GlentNbmisc", "glent", Space::kNbmisc, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"GlentTccBeforeThermal", "glent", Space::kTcc, false, PRAVIK_RESULT_FAILED,
                  "PRAVIK_TCCRead32 : Not supported"},
        SpaceCase{"GlentTcc", "glent", Space::kTcc, true, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"CalvikRcu", "calvik", Space::kRcu, false, PRAVIK_RESULT_FAILED,
                  "CCalvikGraphicsDevice::ReadRCUIND32 - This call should not be used on "
                  "Calvik. Indicates software bug."},
        SpaceCase{"CalvikNbmisc", "calvik", Space::kNbmisc, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"CalvikTcc", "calvik", Space::kTcc, true, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"MoxenSmu", "moxen", Space::kSmu, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"MoxenRcu", "moxen", Space::kRcu, false, PRAVIK_RESULT_FAILED,
                  "PRAVIK_RCUINDRead32 : Not supported"},
        SpaceCase{"MoxenNbmisc", "moxen", Space::kNbmisc, false, PRAVIK_RESULT_FAILED,
                  "PRAVIK_ReadNBMISC32 : Not supported"},
        SpaceCase{"TezlinSmu", "tezlin", Space::kSmu, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"TezlinTcc", "tezlin", Space::kTcc, true, PRAVIK_RESULT_FAILED,
                  "PRAVIK_TCCRead32 : Not supported"},
        SpaceCase{"YarrelNbmisc", "yarrel", Space::kNbmisc, false, PRAVIK_RESULT_FAILED,
                  "PRAVIK_ReadNBMISC32 : Not supported"},
        SpaceCase{"VarrowSmu", "varrow", Space::kSmu, false, PRAVIK_RESULT_OK, nullptr},
        SpaceCase{"VarrowRcu", "varrow", Space::kRcu, false, PRAVIK_RESULT_OK,
                  "CVarrowGraphicsDevice::ReadRCUIND32 - not supported on Varrow."},
        SpaceCase{"VarrowNbmisc", "varrow", Space::kNbmisc, false, PRAVIK_RESULT_OK,
                  "CVarrowGraphicsDevice::ReadNBMISC32 - not supported on Varrow."},
        SpaceCase{"VarrowTcc", "varrow", Space::kTcc, true, PRAVIK_RESULT_OK,
                  "CVarrowGraphicsDevice::ReadTCC32 - not supported on Varrow."},
        SpaceCase{"TamselSmu", "tamsel", Space::kSmu, false, PRAVIK_RESULT_FAILED,
                  "PRAVIK_SMUINDRead32 : Not supported"}),
    [](const testing::TestParamInfo<SpaceCase>& space) { return space.param.name; });

// Result and outputs are checked separately because a failing call may still write: Tamsel's fails
// with the id set to 0 and the current left at -1, Tezlin's fails with both left alone.
struct LeakageCase {
    const char* machine;
    std::uint32_t device;
    ExportResult result;
    std::uint32_t id;  // kAnswerNotWritten: not written
    float current;     // -1: not written
};

class LeakageValues : public testing::TestWithParam<LeakageCase> {};

TEST_P(LeakageValues, AnswerAsTheFamilyKeepsThem)
{
    const LeakageCase& test = GetParam();
    const DeviceHandle handle = StartShipped(test.machine, test.device);
    ASSERT_NE(handle, 0u);
    std::uint32_t id = kAnswerNotWritten;
    float current = -1.0f;
    EXPECT_EQ(PRAVIK_GetLeakageID(handle, &id, &current), test.result);
    EXPECT_EQ(id, test.id);
    EXPECT_NEAR(current, test.current, 1e-6);
    // This export must answer OK even where the one above fails, as on Tezlin. Its result alone is
    // checked, not the id it gives.
    std::uint32_t deviceId = kAnswerNotWritten;
    EXPECT_EQ(PRAVIK_VCTF_GetLeakageID(handle, &deviceId), PRAVIK_RESULT_OK)
        << "the device's own value answers on every family";
}

// Gorvale keeps the device's values (id 0x123); Varrow and Yarrel read the fused id (0 and 341,
// currents 0.05 and 0.5); Tamsel's id 0 and Tezlin's missing values fail.
INSTANTIATE_TEST_SUITE_P(
    Machines, LeakageValues,
    testing::Values(LeakageCase{"tamsel", 0, PRAVIK_RESULT_FAILED, 0, -1.0f},
                    LeakageCase{"gorvale", 0, PRAVIK_RESULT_OK, 0x123, 0.356732f},
                    LeakageCase{"varrow", 0, PRAVIK_RESULT_OK, 0, 0.05f},
                    LeakageCase{"yarrel", 0, PRAVIK_RESULT_OK, 341, 0.5f},
                    LeakageCase{"tezlin", 0, PRAVIK_RESULT_FAILED, kAnswerNotWritten, -1.0f},
                    LeakageCase{"glent", 0, PRAVIK_RESULT_FAILED, kAnswerNotWritten, -1.0f}));

// served is the complete list for ids below 100, so an extra sensor fails the case just as a
// missing one does. An empty list, as for Ravo, means that no id is served.
struct SensorCase {
    const char* machine;
    std::uint32_t device;
    std::vector<std::uint32_t> served;
};

class ServedSensors : public testing::TestWithParam<SensorCase> {};

// Both ends are included: Range(39, 43) gives 39, 40, 41, 42 and 43. A first above last gives an
// empty list.
std::vector<std::uint32_t> Range(std::uint32_t first, std::uint32_t last)
{
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Appends the parts as given, without sorting or dropping duplicates. The result is compared with
// ids gathered in ascending order, so the parts must ascend and not overlap: Join({{46}, Range(53,
// 60)}) gives 46, then 53 to 60.
std::vector<std::uint32_t> Join(std::vector<std::vector<std::uint32_t>> parts)
{
    std::vector<std::uint32_t> ids;
    for (const std::vector<std::uint32_t>& part : parts) {
        ids.insert(ids.end(), part.begin(), part.end());
    }
    return ids;
}

TEST_P(ServedSensors, AreTheFamilysIds)
{
    const SensorCase& test = GetParam();
    const DeviceHandle handle = StartShipped(test.machine, test.device);
    ASSERT_NE(handle, 0u);
    std::vector<std::uint32_t> served;
    for (std::uint32_t id = 0; id < 100; ++id) {
        std::uint32_t answer = kAnswerNotWritten;
        const ExportResult result = PRAVIK_VCTF_QueryTempSensor(handle, id, 0, &answer);
        // An id counts when the call succeeds and also writes 1. A failing call or another answer
        // leaves the id out without failing the test by itself.
        if (result == PRAVIK_RESULT_OK && answer == 1) {
            served.push_back(id);
        }
    }
    EXPECT_EQ(served, test.served);
}

// The cases go by number, since Farvale stands in three of them and Glent in two, and test names
// must be unique. The device index matters: Glent's device 0 serves 0 to 8, its device 1 only 8.
INSTANTIATE_TEST_SUITE_P(
    Machines, ServedSensors,
    testing::Values(
        SensorCase{"sorlen", 0, {39, 40, 41, 42, 45}}, SensorCase{"tamsel", 0, Range(39, 43)},
        SensorCase{"kettar", 0, {39, 40}}, SensorCase{"farvale", 1, {39, 40, 45}},
        SensorCase{"farvale", 3, {39, 40}}, SensorCase{"farvale", 4, {39, 40}},
        SensorCase{"gorvale", 0, Join({{45, 46, 47}, Range(51, 60), Range(65, 72), Range(77, 93)})},
        SensorCase{"varrow", 1, Join({{45, 46, 47, 51}, Range(53, 60), Range(65, 72)})},
        SensorCase{"glent", 0, Range(0, 8)}, SensorCase{"glent", 1, {8}},
        SensorCase{"calvik", 0,
                   Join({Range(0, 6), Range(8, 15), Range(17, 23), Range(25, 27), {48, 49, 50}})},
        SensorCase{"moxen", 0, Join({Range(0, 6), Range(8, 15), Range(17, 23)})},
        SensorCase{"tezlin", 0, Join({{46}, Range(53, 60)})},
        SensorCase{"yarrel", 0, Range(53, 60)}, SensorCase{"ravo", 0, {}}));

class WithoutBoardIdControl : public testing::TestWithParam<const char*> {};

// Tezlin and Yarrel have a valid image and no board-id control.
TEST_P(WithoutBoardIdControl, SaysNoVbiosAndHasNoBoardName)
{
    const DeviceHandle handle = StartShipped(GetParam());
    ASSERT_NE(handle, 0u);
    std::vector<std::uint8_t> image(0x10000);
    std::uint32_t written = 0;
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(handle, image.data(), 0x10000, &written, 0),
              PRAVIK_RESULT_OK);
    // A PCI expansion ROM begins with the bytes 0x55 and 0xAA, so an image is present even though
    // the identification text below says there is none.
    EXPECT_EQ(image[0], 0x55u);
    EXPECT_EQ(image[1], 0xAAu);
    std::string text(256, '\0');
    ASSERT_EQ(PRAVIK_GetDeviceIDString(handle, text.data(), 256), PRAVIK_RESULT_OK);
    // c_str() ends the text at its first null. Matching the 256-character string itself would
    // include the null padding, and the suffix would not be at its end.
    EXPECT_THAT(text.c_str(), testing::EndsWith("No VBIOS"));
    char board[PRAVIK_BOARD_ID_SIZE] = {};
    EXPECT_EQ(PRAVIK_GetBoardID(handle, board), PRAVIK_RESULT_FAILED);
}

INSTANTIATE_TEST_SUITE_P(Families, WithoutBoardIdControl, testing::Values("tezlin", "yarrel"));

}  // namespace
}  // namespace pravik::test

// The exports that work on a whole device, over the test family: the order in which all
// controls are built, the device information items, the board's identity from its video BIOS
// image and the override set before it, the identification text, the revision and the SDMA
// microcode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/device/vbios_image_layout.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Not;

constexpr std::uint32_t kUntouchedDeviceValue = 0xCAFEF00D;

// The getters in the order PRAVIK_DEVICE_LoadAllControls calls them.
const std::vector<std::string> kGetterOrder = {
    "GetClockControl",
    "GetVoltageControl",
    "GetWattmodeVoltageControl",
    "GetThermalControl",
    "GetCurrentControl",
    "GetI2CControl",
    "GetQVXPLLControl",
    "GetWattmodeControl",
    "GetMCControl",
    "GetRomControl",
    "GetPCIEControl",
    "GetDisplayControl",
    "GetQVXControl",
    "GetVIDVoltageControl",
    "GetVIPControl",
    "GetClockObservationControl",
    "GetBoardIDControl",
    "GetEfuseControl",
    "GetHWIDControl",
    "GetResetControl",
    "GetDCCounterControl",
    "GetSIDControl",
    "GetEDCControl",
    "GetI2CFlashControl",
    "GetSMCControl",
    "GetBacoControl",
    "GetGNBDPMControl",
    "GetRegCaptureControl",
    "GetROCaptureControl",
    "GetWattmodeTable",
    "GetPowerManagementControl",
};

// The family's device recording its getters; the calls of the start are forgotten.
DeviceHandle StartRecordingGetters(const std::string& throwingGetter = "")
{
    FamilyScript().recordGetters = true;
    FamilyScript().throwingGetter = throwingGetter;
    StartWithGpu();
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

TEST(LoadAllControls, CallsEveryGetterOnceInItsOrder)
{
    const DeviceHandle handle = StartRecordingGetters();
    EXPECT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    // The register-capture control asks for the power-state control as it is made: its level count.
    std::vector<std::string> calls = kGetterOrder;
    const auto capture = std::find(calls.begin(), calls.end(), "GetRegCaptureControl");
    calls.insert(capture + 1, "GetWattmodeControl");
    EXPECT_EQ(FamilyScript().controlCalls, calls);
    EXPECT_EQ(PRAVIK_DEVICE_LoadAllControls(0), PRAVIK_RESULT_FAILED);
}

TEST(LoadAllControls, AGetterThatThrowsEndsTheOrderWithAnErrorLine)
{
    const DeviceHandle handle = StartRecordingGetters("GetMCControl");
    EXPECT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_FAILED);
    const std::vector<std::string>& calls = FamilyScript().controlCalls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "GetMCControl");
    EXPECT_EQ(calls, std::vector<std::string>(kGetterOrder.begin(), kGetterOrder.begin() + 9));
    EXPECT_THAT(LogLines("PRAVIK_DEVICE_LoadAllControls"),
                ElementsAre("(Error) PRAVIK_DEVICE_LoadAllControls() - error : GetMCControl - "
                            "scripted failure"));
}

// Device 5 on bus 3 (devices are function 0 of theirs), with its subsystem, revision and a PCI
// Express capability after another one.
TestGpu LocatedGpu()
{
    TestGpu gpu;
    gpu.bus = 3;
    gpu.device = 5;
    gpu.capabilities = {pravik::sim::PowerManagementCapability(0x50, 0),
                        pravik::sim::PciExpressCapability(0x58, 0)};
    gpu.configDwords = {{0x08, 0x030000C5}, {0x2C, 0x12341043}};
    return gpu;
}

TEST(GetDeviceInfo, EachItemIsReadFromTheDevice)
{
    StartWithGpu(LocatedGpu());
    const DeviceHandle handle = HandleAt();
    const std::array<std::uint32_t, 11> expected = {0x0FE0, 0x1002, 0x1234, 0x1043, 0x10, 3,
                                                    5,      0,      0xC5,   2,      0};
    for (std::uint32_t item = 1; item <= expected.size(); ++item) {
        std::uint32_t value = kUntouchedDeviceValue;
        EXPECT_EQ(PRAVIK_GetDeviceInfo(handle, item, &value), PRAVIK_RESULT_OK) << item;
        EXPECT_EQ(value, expected[item - 1]) << "item " << item;
    }
}

TEST(GetDeviceInfo, ItemsOutsideOneToElevenAndTheNullHandleLeaveTheValue)
{
    StartWithGpu();
    for (std::uint32_t item : {0u, 12u, 0xFFFFFFFFu}) {
        std::uint32_t value = kUntouchedDeviceValue;
        EXPECT_EQ(PRAVIK_GetDeviceInfo(HandleAt(), item, &value), PRAVIK_RESULT_FAILED) << item;
        EXPECT_EQ(value, kUntouchedDeviceValue);
    }
    std::uint32_t value = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetDeviceInfo(0, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedDeviceValue);
}

TEST(GetDeviceInfo, TheBusInterfaceIsNoneWithoutAnExpressOrAGPCapability)
{
    TestGpu gpu;
    gpu.capabilities = {pravik::sim::PowerManagementCapability(0x50, 0)};
    StartWithGpu(gpu);
    std::uint32_t value = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetDeviceInfo(HandleAt(), PRAVIK_DEVICE_INFO_BUS_INTERFACE, &value),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u) << "not the id of the last capability";
}

struct KindCase {
    const char* name;
    bool integrated;
    bool gnbOnly;
    std::uint32_t kind;
};

class DeviceKind : public testing::TestWithParam<KindCase> {};

TEST_P(DeviceKind, NorthBridgeOnlyIsAskedFirst)
{
    FamilyScript().integratedGPU = GetParam().integrated;
    FamilyScript().gnbOnly = GetParam().gnbOnly;
    StartWithGpu();
    std::uint32_t value = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetDeviceInfo(HandleAt(), PRAVIK_DEVICE_INFO_KIND, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceKind,
                         testing::Values(KindCase{"Discrete", false, false, 2},
                                         KindCase{"Integrated", true, false, 1},
                                         KindCase{"IntegratedNorthBridgeOnly", true, true, 3},
                                         KindCase{"NorthBridgeOnly", false, true, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

class AsicRevision : public testing::TestWithParam<std::pair<std::uint32_t, std::uint32_t>> {};

TEST_P(AsicRevision, RevisionsAboveSevenAndNoneAreEight)
{
    FamilyScript().asicRevision = GetParam().first;
    StartWithGpu();
    std::uint32_t revision = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetASICRevisionId(HandleAt(), &revision), PRAVIK_RESULT_OK);
    EXPECT_EQ(revision, GetParam().second);
    revision = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetASICRevisionId(0, &revision), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(revision, kUntouchedDeviceValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, AsicRevision,
                         testing::Values(std::pair{0u, 0u}, std::pair{5u, 5u}, std::pair{7u, 7u},
                                         std::pair{8u, 8u}, std::pair{0x40u, 8u},
                                         std::pair{~0u, 8u}));

TEST(GetDeviceID, WritesTheSixteenBitId)
{
    StartWithGpu();
    std::uint16_t id = 0;
    EXPECT_EQ(PRAVIK_GetDeviceID(HandleAt(), &id), PRAVIK_RESULT_OK);
    EXPECT_EQ(id, kRegisterTestId);
}

// The family's device reading its image from its default file: strings of the image and a
// part number that is no board name.
void StartWithImageFile()
{
    pravik::sim::VbiosStrings strings;
    strings.asicType = "SIMGPU-XT";
    strings.productName = std::string(300, 'p');
    const std::vector<std::uint8_t> image = pravik::sim::VbiosImageBuilder()
                                                .SetPciIds(0x1002, kRegisterTestId)
                                                .SetStrings(strings)
                                                .Build();
    WriteFile(vbios::DefaultImageFileName(kRegisterTestId),
              std::string(image.begin(), image.end()));
    FamilyScript().readImage = true;
    StartWithGpu();
}

// A buffer of n bytes of 0x5A and the terminated text it held before, to see what was written.
struct Buffer {
    explicit Buffer(std::size_t size) : bytes(size, 0x5A) {}
    std::vector<char> bytes;
    std::string Text() const { return bytes.data(); }
};

TEST(BoardIdentity, TheBoardsTextsComeZeroPaddedFromTheImageAndTheOverride)
{
    ASSERT_EQ(PRAVIK_OverrideBoardID("c20501xt"), PRAVIK_RESULT_OK);
    StartWithImageFile();
    Buffer board(PRAVIK_BOARD_ID_SIZE + 1);
    EXPECT_EQ(PRAVIK_GetBoardID(HandleAt(), board.bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_THAT(board.bytes, ElementsAre('C', '2', '0', '5', '0', '1', 0, 0, 0x5A));
    Buffer asic(PRAVIK_ASIC_TYPE_SIZE + 1);
    EXPECT_EQ(PRAVIK_GetASICType(HandleAt(), asic.bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(asic.Text(), "SIMGPU-XT");
    EXPECT_EQ(asic.bytes[PRAVIK_ASIC_TYPE_SIZE - 1], 0);
    EXPECT_EQ(asic.bytes[PRAVIK_ASIC_TYPE_SIZE], 0x5A);
    Buffer product(PRAVIK_PRODUCT_NAME_SIZE + 1);
    EXPECT_EQ(PRAVIK_GetProductName(HandleAt(), product.bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(product.Text().size(), PRAVIK_PRODUCT_NAME_SIZE - 1);
    EXPECT_EQ(product.bytes[PRAVIK_PRODUCT_NAME_SIZE], 0x5A);

    // The board's control was made with the first override; a later one changes nothing.
    ASSERT_EQ(PRAVIK_OverrideBoardID("b29801"), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_GetBoardID(HandleAt(), board.bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(board.Text(), "C20501");
}

TEST(BoardIdentity, WithoutAnImageThereIsNoBoardAndNothingIsWritten)
{
    StartWithGpu();
    using Getter = ExportResult (*)(DeviceHandle, char*);
    for (Getter getter :
         {Getter{PRAVIK_GetBoardID}, Getter{PRAVIK_GetASICType}, Getter{PRAVIK_GetProductName}}) {
        Buffer text(PRAVIK_PRODUCT_NAME_SIZE);
        EXPECT_EQ(getter(HandleAt(), text.bytes.data()), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(text.bytes, Buffer(PRAVIK_PRODUCT_NAME_SIZE).bytes);
        EXPECT_EQ(getter(0, text.bytes.data()), PRAVIK_RESULT_FAILED);
    }
}

TEST(GetDeviceIDString, ADeviceWithoutAnImageSaysSoAndTheTextIsCutToTheBuffer)
{
    StartWithGpu();
    const std::string identity = DeviceAt().GetDeviceIDString();
    Buffer whole(256);
    EXPECT_EQ(PRAVIK_GetDeviceIDString(HandleAt(), whole.bytes.data(), 256), PRAVIK_RESULT_OK);
    EXPECT_EQ(whole.Text(), identity + "No VBIOS");
    Buffer cut(8);
    EXPECT_EQ(PRAVIK_GetDeviceIDString(HandleAt(), cut.bytes.data(), 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(cut.Text(), identity.substr(0, 4));
    EXPECT_EQ(cut.bytes[5], 0x5A);
    Buffer none(8);
    EXPECT_EQ(PRAVIK_GetDeviceIDString(HandleAt(), none.bytes.data(), 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(none.bytes, Buffer(8).bytes);
}

// A device with its image: only a board name that starts with B or C names the board.
struct BoardNameCase {
    const char* name;
    const char* boardId;
    const char* added;
};

void PrintTo(const BoardNameCase& board, std::ostream* out)
{
    *out << board.name;
}

class GetDeviceIDStringOfAnImage : public testing::TestWithParam<BoardNameCase> {};

TEST_P(GetDeviceIDStringOfAnImage, TheBoardNameExtendsTheTextWhenValid)
{
    ASSERT_EQ(PRAVIK_OverrideBoardID(GetParam().boardId), PRAVIK_RESULT_OK);
    StartWithImageFile();
    const std::string identity = DeviceAt().GetDeviceIDString();
    Buffer text(256);
    EXPECT_EQ(PRAVIK_GetDeviceIDString(HandleAt(), text.bytes.data(), 256), PRAVIK_RESULT_OK);
    EXPECT_EQ(text.Text(), identity + GetParam().added);
    EXPECT_THAT(text.Text(), Not(EndsWith("No VBIOS")));
}

INSTANTIATE_TEST_SUITE_P(BoardNames, GetDeviceIDStringOfAnImage,
                         testing::Values(BoardNameCase{"Valid", "c20501", "(C20501-SIMGPU-XT)"},
                                         BoardNameCase{"NeitherBNorC", "x20501", ""}),
                         [](const testing::TestParamInfo<BoardNameCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(GetDeviceInitializationStatus, WithoutAWarningOfTheImageTheStatusIsZero)
{
    StartWithGpu();
    std::uint32_t status = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetDeviceInitializationStatus(HandleAt(), &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_THAT(LogLines("GetInitializationStatus()"),
                ElementsAre("(Debug) GetInitializationStatus() = 0x0"));
    status = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_GetDeviceInitializationStatus(0, &status), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(status, kUntouchedDeviceValue);
}

TEST(LoadSDMAUcode, TheVersionTextIsCutAtTheDocumentedMaximum)
{
    FamilyScript().sdmaVersion = std::string(400, 'v');
    StartWithGpu();
    Buffer text(PRAVIK_SDMA_VERSION_SIZE + 8);
    EXPECT_EQ(PRAVIK_LoadSDMAUcode(HandleAt(), text.bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(text.Text(), std::string(PRAVIK_SDMA_VERSION_SIZE - 1, 'v'));
    EXPECT_EQ(text.bytes[PRAVIK_SDMA_VERSION_SIZE], 0x5A) << "nothing past the maximum";
    EXPECT_THAT(FamilyScript().controlCalls, ElementsAre("LoadUcode()"));
}

TEST(LoadSDMAUcode, AShortVersionTextIsCopiedWithItsTerminator)
{
    FamilyScript().sdmaVersion = "SDMA 1.2";
    StartWithGpu();
    Buffer text(16);
    EXPECT_EQ(PRAVIK_LoadSDMAUcode(HandleAt(), text.bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(text.Text(), "SDMA 1.2");
    EXPECT_EQ(text.bytes[9], 0x5A);
}

TEST(LoadSDMAUcode, WithoutAnSDMAEngineNothingIsWritten)
{
    StartWithGpu();
    Buffer none(16);
    EXPECT_EQ(PRAVIK_LoadSDMAUcode(HandleAt(), none.bytes.data()), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(none.bytes, Buffer(16).bytes);
}

TEST(QueryRegistry, WithoutADisplayDriverThereIsNoEntryAndNoKey)
{
    StartWithGpu();
    std::uint32_t value = kUntouchedDeviceValue;
    EXPECT_EQ(PRAVIK_QueryRegistryEntry(HandleAt(), "EnableUlps", &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedDeviceValue);
    Buffer key(64);
    EXPECT_EQ(PRAVIK_QueryRegistryPath(HandleAt(), key.bytes.data(), 64), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(key.bytes, Buffer(64).bytes);
    EXPECT_THAT(LogLines("PRAVIK_QueryRegistry"), IsEmpty());
}

}  // namespace

// The base class's initialisation and board-id getter on a simulated GPU whose video BIOS
// image is in a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

void WriteImageFile(std::uint16_t referenceClock)
{
    pravik::sim::VbiosFirmwareInfo firmware;
    firmware.referenceClock = referenceClock;
    const std::vector<std::uint8_t> image = pravik::sim::VbiosImageBuilder()
                                                .SetPciIds(0x1002, kBaseInitializeId)
                                                .SetFirmwareInfo(firmware)
                                                .Build();
    WriteFile("vanta0fe1.bin", std::string(image.begin(), image.end()));
}

TEST(BaseInitialize, MapsTheApertureReadsTheImageAndTakesItsReferenceClock)
{
    WriteImageFile(10000);
    TestGpu gpu;
    gpu.deviceId = kBaseInitializeId;
    StartWithGpu(gpu);
    CGraphicsDevice& device = DeviceAt();
    EXPECT_TRUE(device.IsApertureMapped());
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_THAT(LogLines("Reference Clock = "),
                ElementsAre(testing::MatchesRegex(R"(\[[0-9]{3}:[0-9]{3}\] \(Debug\) CGraphicsDevice\(\) : Reference Clock = 10000)")));

    // The logger's own settings are back; a second call touches nothing.
    const std::size_t traced = TraceLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(TraceLines().size(), traced);
    Debug() << "after" << std::endl;
    EXPECT_THAT(LogLines("after"), ElementsAre("(Debug) after"));
}

TEST(BaseInitialize, NoReferenceClockInTheImageMeans27Megahertz)
{
    WriteImageFile(0);
    TestGpu gpu;
    gpu.deviceId = kBaseInitializeId;
    StartWithGpu(gpu);
    EXPECT_EQ(DeviceAt().GetReferenceClock(), 2700u);
    EXPECT_THAT(LogLines("cannot obtain reference clock"), testing::SizeIs(1));
}

TEST(BaseInitialize, WithoutARegisterPathTheDeviceIsNotAvailable)
{
    WriteImageFile(10000);
    TestGpu gpu;
    gpu.deviceId = kBaseInitializeId;
    gpu.gpuParams = {{"memory_decode", false}};
    gpu.ioBar = false;
    InstallTestMachine(nlohmann::json{{"pci", {TestGpuFunction(gpu)}}});
    char errorText[255] = {};
    EXPECT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("register aperture not available"),
                ElementsAre(HasSubstr("(Error) CGraphicsDevice() : register aperture not available "
                                      "(MM/IO mapped), device not available")));
    EXPECT_THAT(LogLines("Read ROM"), IsEmpty());
}

CGraphicsDevice& StartWithImage()
{
    WriteImageFile(10000);
    TestGpu gpu;
    gpu.deviceId = kBaseInitializeId;
    StartWithGpu(gpu);
    return DeviceAt();
}

TEST(BoardIDGetter, AValidBoardNameExtendsTheDeviceIdentity)
{
    ASSERT_EQ(PRAVIK_OverrideBoardID("c20501xt"), PRAVIK_RESULT_OK);
    CGraphicsDevice& device = StartWithImage();
    const std::string identity = device.GetDeviceIDString();
    CBoardIDControl* board = device.GetBoardIDControl();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(device.GetBoardIDControl(), board);
    EXPECT_EQ(device.GetDeviceIDString(), identity + "(C20501-SIMGPU)");
    EXPECT_THAT(LogLines("== BoardID Control =="), testing::SizeIs(1));
}

TEST(BoardIDGetter, AnInvalidBoardNameKeepsTheControlAndTheIdentity)
{
    ASSERT_EQ(PRAVIK_OverrideBoardID("X20501"), PRAVIK_RESULT_OK);
    CGraphicsDevice& device = StartWithImage();
    const std::string identity = device.GetDeviceIDString();
    EXPECT_NE(device.GetBoardIDControl(), nullptr);
    EXPECT_EQ(device.GetDeviceIDString(), identity);
}

TEST(BoardIDGetter, WithoutAnImageThereIsNoneAndNoSecondTry)
{
    StartWithGpu();
    CGraphicsDevice& device = DeviceAt();
    EXPECT_EQ(device.GetBoardIDControl(), nullptr);
    EXPECT_EQ(device.GetBoardIDControl(), nullptr);
    EXPECT_THAT(LogLines("== BoardID Control =="), testing::SizeIs(1));
    EXPECT_THAT(LogLines("== Read ROM =="), testing::SizeIs(1));
}

}  // namespace

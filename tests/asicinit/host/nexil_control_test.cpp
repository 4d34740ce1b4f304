// PRAVIK_InitializeDevice and the ASIC-initialisation binding on simulated boards: the flags,
// the mark in bit 30 of the scratch register, and the library run through the host callbacks
// down to the simulated GPU.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/asicinit/host/dravo_callbacks.h"
#include "pravik/asicinit/host/nexil_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "tests/asicinit/nexil_device_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::IsEmpty;
using testing::SizeIs;

const char kExportFailed[] = "PRAVIK_InitializeDevice() : Nexil initialization failed.";
const char kSkipLine[] = "Scratch register indicates Nexil init has been performed already.";
const char kNoScratch[] =
    "CNexilControl::NexilInit() - Valid scratch register not found. PRAVIK cannot "
    "determine current WM mode.";

TEST(InitializeDevice, MarkOnlySetsBit30AndNothingElse)
{
    const DeviceHandle handle = StartNexilBoard();
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x10), 0u);
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits | kNexilInitDone);
    EXPECT_THAT(LogLines("DRAVO_"), IsEmpty()) << "the library did not run";
    EXPECT_THAT(LogLines(kNexilRunLine), IsEmpty());
}

TEST(InitializeDevice, TheLibraryRunsOnAServedAsicAndMarksIt)
{
    const DeviceHandle handle = StartNexilBoard();
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits | kNexilInitDone);
    EXPECT_THAT(LogLines(kNexilRunLine), SizeIs(1));
    EXPECT_THAT(LogLines("DRAVO_GetRegistrykey - Key = NEXILDebugLevel"), SizeIs(1));
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u) << "the run's host memory is freed";
    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(handle, 4, &status), 0u);
    EXPECT_EQ(status, 1u);
}

TEST(InitializeDevice, AnAsicTheLibraryDoesNotServeIsLeftUnmarked)
{
    NexilBoard board;
    board.deviceId = kUnservedAsic;
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 1u);
    EXPECT_THAT(LogLines(kNexilLibraryFailedLine), SizeIs(1));
    EXPECT_THAT(LogLines(kExportFailed), SizeIs(1));
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits);
}

TEST(InitializeDevice, AMarkedAsicIsSkippedUnlessForced)
{
    const DeviceHandle handle = StartNexilBoard();
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x10), 0u);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_THAT(LogLines(kSkipLine), SizeIs(1));
    EXPECT_THAT(LogLines(kNexilRunLine), IsEmpty());
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4 | 0x8), 0u);
    EXPECT_THAT(LogLines(kNexilRunLine), SizeIs(1));
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits | kNexilInitDone);
}

// Only the first present of 0x10, 0x04 and 0x20 is done.
struct FlagCase {
    const char* name;
    std::uint32_t flags;
    bool initRequired;
    std::size_t runs;
    std::uint32_t scratch;
    const char* line;
};

class InitializeDeviceFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(InitializeDeviceFlags, TheFirstPresentFlagIsDone)
{
    NexilBoard board;
    board.initRequired = GetParam().initRequired;
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, GetParam().flags), 0u);
    EXPECT_THAT(LogLines(kNexilRunLine), SizeIs(GetParam().runs));
    EXPECT_EQ(NexilScratch(), GetParam().scratch);
    if (GetParam().line != nullptr) {
        EXPECT_THAT(LogLines(GetParam().line), SizeIs(1));
    }
}

const FlagCase kFlagCases[] = {
    {"MarkOnlyBeforeInit", 0x14, false, 0, kNexilOtherScratchBits | kNexilInitDone, nullptr},
    {"InitBeforeWattmode", 0x24, false, 1, kNexilOtherScratchBits | kNexilInitDone, nullptr},
    {"None", 0x00, false, 0, kNexilOtherScratchBits, nullptr},
    {"WattmodeNotRequired", 0x20, false, 0, kNexilOtherScratchBits,
     "(Debug) PRAVIK_InitializeDevice() : NexilInitForWattmode is NOT Supported ."},
    {"WattmodeRequired", 0x20, true, 1, kNexilOtherScratchBits | kNexilInitDone, nullptr},
    {"ForceOnAFreshAsic", 0x0C, false, 1, kNexilOtherScratchBits | kNexilInitDone, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, InitializeDeviceFlags, testing::ValuesIn(kFlagCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InitializeDevice, WithoutAScratchRegisterOnlyAForcedRunHappensAndStillFails)
{
    NexilBoard board;
    board.scratchRegister = 0;
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 1u);
    EXPECT_THAT(LogLines(kNoScratch), SizeIs(1));
    EXPECT_THAT(LogLines(kNexilRunLine), IsEmpty());
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0xC), 1u);
    EXPECT_THAT(LogLines(kNexilRunLine), SizeIs(1));
    EXPECT_THAT(LogLines(kNoScratch), SizeIs(2));
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x10), 1u);
    EXPECT_THAT(LogLines("PRAVIK_InitializeDevice() : Dummy Nexil initialization failed."),
                SizeIs(1));
}

TEST(InitializeDevice, PostAndDecodingFlagsComeFirst)
{
    NexilBoard board;
    board.postSucceeds = false;
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x1 | 0x10), 1u);
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits) << "nothing marked after a failed post";
    std::uint32_t command = 0;
    ASSERT_EQ(PRAVIK_ReadPCIConfigReg32(1, 0, 0, 4, &command), 0u);
    ASSERT_EQ(PRAVIK_WritePCIConfigReg32(1, 0, 0, 4, command & ~7u), 0u);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x2), 0u);
    ASSERT_EQ(PRAVIK_ReadPCIConfigReg32(1, 0, 0, 4, &command), 0u);
    EXPECT_EQ(command & 7u, 7u);
    EXPECT_EQ(PRAVIK_InitializeDevice(0, 0x10), 1u);
}

TEST(InitializeDevice, AnImageWithoutTheTableFormatFailsTheRun)
{
    NexilBoard board;
    board.signature = "XXXX";
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 1u);
    EXPECT_THAT(LogLines(kNexilLibraryFailedLine), SizeIs(1));
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits);
}

// The library through the binding on a board of each family group.
class InitializeDeviceFamilies : public testing::TestWithParam<std::uint16_t> {};

TEST_P(InitializeDeviceFamilies, TheRunSucceedsAndMarksTheAsic)
{
    NexilBoard board;
    board.deviceId = GetParam();
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits | kNexilInitDone);
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Groups, InitializeDeviceFamilies,
                         testing::Values(kSetBAsic, kSetB100Asic, kSetCAsic, kSetCIntegratedAsic,
                                         kSetAAsic, kSetDAsic, kSetDIntegratedAsic, kSetD130Asic));

TEST(InitializeDevice, OptionsComeFromNexilreg)
{
    NexilBoard board;
    board.options = "DisableAdapterInitSkip = 1\nNEXILDebugLevel 0x3\n";
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    const std::vector<std::string> reads = LogLines("DRAVO_GetRegistrykey - ");
    ASSERT_THAT(reads, testing::SizeIs(testing::Gt(2u)));
    EXPECT_EQ(reads[0],
              "(Debug) DRAVO_GetRegistrykey - Key = NEXILDebugLevel, default value = 0x0, flags = "
              "0x1, buffer size = 4, dravoReg = 0");
    EXPECT_EQ(reads[1], "(Debug) DRAVO_GetRegistrykey - val = 3");
    // Posting was asked for: the image has no command table 0, which counts as posted.
    EXPECT_THAT(LogLines(kNexilRunLine), SizeIs(1));
}

}  // namespace

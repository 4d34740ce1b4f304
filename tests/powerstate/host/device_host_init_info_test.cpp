// The host's init info, ASIC capability, waits and memory over simulated devices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pravik/powerstate/common/host.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The tests call the KIVO_ functions on a simulated device and judge them by the returned value,
// the filled structure and the exact lines left in the log. StartDevice comes first in each test,
// since it picks the chip by device id, and Host() and GpuOn() then give that device's context and
// registers. Values planted with Poke decide what a wait or a revision lookup finds.
class DeviceHostContext : public PowerStateDevice {};

// One row: the device to start, the value planted in its revision register, and what the call must
// give back. Family and revision are compared on failing rows too, for example 110 and 0 for the
// refused Borrak chip.
struct InitInfoCase {
    std::uint16_t deviceId;
    std::uint32_t revisionId;  // what the chip reports
    WM_Result result;
    std::uint32_t family;
    std::uint32_t revision;
    const char* message;  // the Debug line of a failure
};

class InitInfo : public DeviceHostContext, public testing::WithParamInterface<InitInfoCase> {};

TEST_P(InitInfo, FamilyAndRevisionFollowTheIdRulesTheAsicCodeAndTheChip)
{
    const InitInfoCase& c = GetParam();
    StartDevice(c.deviceId);
    // kRevisionRegister counts 32-bit registers while Poke takes a byte address, hence the factor
    // of 4. The value must be there before the call, because the Borrak rows depend on it.
    GpuOn().Poke(kRevisionRegister * 4, c.revisionId);
    ZYM_InitInfo info{};
    // A wrong starting value, so the later check for 0 shows that the call wrote the field, on
    // failing rows as well.
    info.softTableSize = 99;
    EXPECT_EQ(KIVO_SetupInitInfo(Host(), &info), c.result);
    EXPECT_EQ(info.familyId, c.family);
    EXPECT_EQ(info.deviceId, c.deviceId);
    EXPECT_EQ(info.hardwareRevision, c.revision);
    EXPECT_EQ(info.softTableSize, 0u);
    if (c.message != nullptr) {
        EXPECT_THAT(LogLines("KIVO_SetupInitInfo"),
                    ElementsAre(std::string("(Debug) ") + c.message));
    }
}

// The two Borrak rows start the same chip and differ only in the planted value: 6 gives OK and
// revision 5, while 5 gives Failed and revision 0. The other rows all plant 0, so their differing
// revisions follow from the device id.
INSTANTIATE_TEST_SUITE_P(
    PowerState, InitInfo,
    testing::Values(InitInfoCase{kBriskoId, 0, WM_Result_OK, 71, 81, nullptr},
                    InitInfoCase{kFaskoId, 0, WM_Result_OK, 71, 41, nullptr},
                    // The Ulmar chips outside the id rules.
                    InitInfoCase{kDulmoId, 0, WM_Result_OK, 71, 1, nullptr},
                    InitInfoCase{kBriskoLowId, 0, WM_Result_OK, 71, 21, nullptr},
                    InitInfoCase{kGlentAsicId, 0, WM_Result_OK, 95, 0, nullptr},
                    InitInfoCase{kMorvaneId, 0, WM_Result_OK, 100, 1, nullptr},
                    InitInfoCase{kIlvarId, 0, WM_Result_OK, 81, 61, nullptr},
                    InitInfoCase{kBorrakAsicId, 6, WM_Result_OK, 110, 5, nullptr},
                    InitInfoCase{kBorrakAsicId, 5, WM_Result_Failed, 110, 0,
                                 "KIVO_SetupInitInfo - Error: Unknown Borrak hwRevision."},
                    InitInfoCase{kHalvoId, 0, WM_Result_Failed, 70, 0,
                                 "KIVO_SetupInitInfo - Error: Unknown device type = 6"}));

TEST_F(DeviceHostContext, WithoutADeviceInitInfoAndMemoryFail)
{
    StartDevice();
    ZYM_InitInfo info{};
    EXPECT_EQ(KIVO_SetupInitInfo(nullptr, &info), WM_Result_Failed);
    EXPECT_EQ(KIVO_AllocateMemory(nullptr, 16, 2), nullptr);
    int local = 0;
    EXPECT_EQ(KIVO_ReleaseMemory(nullptr, &local), WM_Result_Failed);
    EXPECT_EQ(KIVO_WaitOnRegister(nullptr, 0x10, 1, 1), WM_Result_Failed);
    EXPECT_EQ(KIVO_WaitForMCIdle(nullptr), WM_Result_Failed);
    // Only the two memory calls leave an Error line of this form; the init info call and both
    // waits fail without one.
    EXPECT_THAT(LogLines("(Error) KIVO_"),
                ElementsAre("(Error) KIVO_AllocateMemory - Cannot find active device in CTool",
                            "(Error) KIVO_ReleaseMemory - Cannot find active device in CTool"));
}

TEST_F(DeviceHostContext, TheAmbrelCapabilityIsAnsweredFromTheAsicCode)
{
    StartDevice(kFelvoId);
    EXPECT_TRUE(KIVO_IsAsicCapEnabled(Host(), 194));
    EXPECT_FALSE(KIVO_IsAsicCapEnabled(Host(), 195));
    EXPECT_THAT(
        LogLines("PRAVIK_ERROR"),
        ElementsAre(
            "(Error) PRAVIK_ERROR : KIVO_IsAsicCapEnabled() - KIVO call not implemented !!!"));
}

TEST_F(DeviceHostContext, BlocksComeFromTheDevicesPoolAndForeignBlocksAreRefused)
{
    StartDevice();
    void* block = KIVO_AllocateMemory(Host(), 64, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KIVO_AllocateMemory(Host(), 200000, 2), nullptr);
    EXPECT_THAT(
        LogLines("KIVO_AllocateMemory size = 200000"),
        ElementsAre("(Debug) KIVO_LOG : KIVO_AllocateMemory size = 200000, ptr = 0x00000000"));
    int foreign = 0;
    EXPECT_EQ(KIVO_ReleaseMemory(Host(), &foreign), WM_Result_Failed);
    EXPECT_THAT(LogLines("is no block of the device's pool"), SizeIs(1));
    EXPECT_EQ(KIVO_ReleaseMemory(Host(), block), WM_Result_OK);
    // The first release ended the block, so the same address is now refused like a foreign one.
    EXPECT_EQ(KIVO_ReleaseMemory(Host(), block), WM_Result_Failed);

    char source[4] = {1, 2, 3, 4};
    char destination[4] = {};
    // The source comes before the destination, the reverse of memcpy.
    EXPECT_EQ(KIVO_CopyMemory(Host(), source, nullptr, 4), WM_Result_Failed);
    EXPECT_EQ(KIVO_CopyMemory(Host(), source, destination, 4), WM_Result_OK);
    EXPECT_EQ(destination[3], 4);
    EXPECT_EQ(KIVO_ZeroMemory(Host(), destination, 4), WM_Result_OK);
    EXPECT_EQ(destination[3], 0);
    EXPECT_EQ(KIVO_ZeroMemory(Host(), nullptr, 4), WM_Result_Failed);
}

TEST_F(DeviceHostContext, AWaitOnAValueAlreadyThereReadsOnceAndLogsItsOutcome)
{
    StartDevice();
    GpuOn().Poke(0x60 * 4, 0x12345678);
    // Only the masked bits count: 0x12345678 & 0xFF00 is 0x5600, a match on the first read. The
    // wanted value keeps its bit position and is not shifted down to 0x56.
    EXPECT_EQ(KIVO_WaitOnRegister(Host(), 0x60, 0xFF00, 0x5600), WM_Result_OK);
    EXPECT_THAT(LogLines("KIVO_WaitOnRegister"),
                ElementsAre("(Debug) KIVO_WaitOnRegister - current value = 0x12345678",
                            "(Debug) KIVO_WaitOnRegister - after polling = 0x12345678",
                            "(Debug) KIVO_WaitOnRegister - Status = 1"));
    EXPECT_THAT(LogLines("TARGET_AND_PROFILE"),
                ElementsAre("(Debug) TARGET_AND_PROFILE_INDEX  = 0x00000000",
                            "(Debug) TARGET_AND_PROFILE_INDEX1 = 0x00000000"));
}

// About three seconds of the virtual clock, then 2; on register 0x8C the target lines twice.
TEST_F(DeviceHostContext, AWaitThatNeverMatchesGivesUpAfterTwoTries)
{
    StartDevice();
    // This wait ends once the masked register differs from the value. Nothing was planted, so
    // register 0x8C reads 0, and 0 & 0xFF stays equal to 0 through both tries.
    EXPECT_EQ(KIVO_WaitOnRegisterUnequal(Host(), 0x8C, 0xFF, 0), WM_Result_Failed);
    EXPECT_THAT(LogLines("KIVO_WaitOnRegisterUnequal - "),
                ElementsAre("(Debug) KIVO_WaitOnRegisterUnequal - reg = 0x0000008C",
                            "(Debug) KIVO_WaitOnRegisterUnequal - mask = 0x000000FF",
                            "(Debug) KIVO_WaitOnRegisterUnequal - value = 0x00000000",
                            "(Debug) KIVO_WaitOnRegisterUnequal - current value = 0x00000000",
                            "(Debug) KIVO_WaitOnRegisterUnequal - after polling = 0x00000000",
                            "(Debug) KIVO_WaitOnRegisterUnequal - Status = 0",
                            "(Debug) KIVO_WaitOnRegisterUnequal - polling for 1 second failed, "
                            "giving 2 more seconds",
                            "(Debug) KIVO_WaitOnRegisterUnequal - after polling = 0x00000000",
                            "(Debug) KIVO_WaitOnRegisterUnequal - Status = 0"));
    EXPECT_THAT(LogLines("TARGET_AND_PROFILE_INDEX1"), SizeIs(2));
}

TEST_F(DeviceHostContext, TheMemoryControllerWaitEndsWhenItsBusyBitsClear)
{
    StartDevice();
    EXPECT_EQ(KIVO_WaitForMCIdle(Host()), WM_Result_OK);
    // The wait takes this bit for busy and nothing clears it afterwards, so the second call can
    // only end by giving up.
    GpuOn().Poke(kMCStatusRegister * 4, 0x100);
    EXPECT_EQ(KIVO_WaitForMCIdle(Host()), WM_Result_Failed);
    // The logged number differs between waits: a failure reads 2 here but 0 in
    // KIVO_WaitOnRegisterUnequal.
    EXPECT_THAT(LogLines("KIVO_WaitForMCIdle"),
                ElementsAre("(Debug) KIVO_WaitForMCIdle - Status = 1",
                            "(Debug) KIVO_WaitForMCIdle - Status = 2"));
}

}  // namespace

// The graphics device's control slots and getters, and the operations that forward to a
// control, on devices of the test family.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

#include "pravik/asicinit/host/nexil_control.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/vtmm_control.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/regdb/reg_capture_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

CRegisterTestDevice& StartDevice()
{
    StartWithGpu();
    return static_cast<CRegisterTestDevice&>(DeviceAt());
}

TEST(ControlGetters, ClockControlNeedsAValidImageAtTheFirstCallAndNeverRetries)
{
    CRegisterTestDevice& device = StartDevice();
    EXPECT_EQ(device.GetClockControl(), nullptr);
    device.MarkImageValid();
    EXPECT_EQ(device.GetClockControl(), nullptr);
    EXPECT_THAT(LogLines("== Clock Control =="), SizeIs(1));
}

TEST(ControlGetters, ClockControlIsBuiltOnceWhenTheImageIsValid)
{
    CRegisterTestDevice& device = StartDevice();
    device.MarkImageValid();
    CClockControl* clock = device.GetClockControl();
    EXPECT_NE(clock, nullptr);
    EXPECT_EQ(device.GetClockControl(), clock);
    EXPECT_THAT(LogLines("== Clock Control =="), SizeIs(1));
}

TEST(ControlGetters, AControlTheFamilyStoredIsHandedOutWithoutABanner)
{
    FamilyScript().storeClockControl = true;
    CRegisterTestDevice& device = StartDevice();
    EXPECT_NE(device.GetClockControl(), nullptr);
    EXPECT_THAT(LogLines("== Clock Control =="), IsEmpty());
}

TEST(ControlGetters, CreatingGettersLogTheirBannerOnceAndKeepTheirControl)
{
    CRegisterTestDevice& device = StartDevice();
    CRegCaptureControl* capture = device.GetRegCaptureControl();
    CNexilControl* nexil = device.GetNexilControl();
    CVTMMControl* vtmm = device.GetVTMMControl();
    CVoltageControl* voltage = device.GetVoltageControl();
    EXPECT_NE(capture, nullptr);
    EXPECT_NE(nexil, nullptr);
    EXPECT_NE(vtmm, nullptr);
    EXPECT_NE(voltage, nullptr);
    EXPECT_EQ(device.GetRegCaptureControl(), capture);
    EXPECT_EQ(device.GetNexilControl(), nexil);
    EXPECT_EQ(device.GetVTMMControl(), vtmm);
    EXPECT_EQ(device.GetVoltageControl(), voltage);
    EXPECT_THAT(LogLines("Control =="),
                ElementsAre(HasSubstr("== Reg Capture Control =="), HasSubstr("== Nexil Control =="),
                            HasSubstr("== VTMM Control ==")));
}

TEST(ControlGetters, AFailedCreationIsLoggedOnceAndFinal)
{
    FamilyScript().edcControlThrows = true;
    CRegisterTestDevice& device = StartDevice();
    EXPECT_EQ(device.GetEDCControl(), nullptr);
    FamilyScript().edcControlThrows = false;
    EXPECT_EQ(device.GetEDCControl(), nullptr);
    EXPECT_THAT(LogLines("EDC"),
                ElementsAre("(Debug) == EDC Control ==",
                            "(Error) Exception occurred while setting up EDC control : no EDC "
                            "counters on this chip"));
}

TEST(ControlGetters, StoredGettersOfABareDeviceGiveNull)
{
    CRegisterTestDevice& device = StartDevice();
    EXPECT_EQ(device.GetWattmodeControl(), nullptr);
    EXPECT_EQ(device.GetSDMAControl(), nullptr);
    EXPECT_EQ(device.GetBacoControl(), nullptr);
    EXPECT_EQ(device.GetDisplayControl(), nullptr);
}

TEST(ControlOperations, MicrocodeLoadingWithoutTheControlsThatDoIt)
{
    CRegisterTestDevice& device = StartDevice();
    EXPECT_TRUE(device.EnsureMCUcodeLoaded());
    char version[16] = {};
    EXPECT_FALSE(device.LoadUcode(version, sizeof version));
    EXPECT_THAT(LogLines("LoadUcode()"),
                ElementsAre("(Debug) CGraphicsDevice::LoadUcode() enter.",
                            "(Debug) CGraphicsDevice::LoadUcode() - SDMAControl does not exist.",
                            "(Debug) CGraphicsDevice::LoadUcode() exit."));
}

TEST(ControlOperations, IndirectSpacesAndServicesOfTheBaseAreNotSupported)
{
    CRegisterTestDevice& device = StartDevice();
    EXPECT_THROW(device.SMUINDConfigRegRead32(0), std::logic_error);
    EXPECT_THROW(device.WriteTCC32(0, 0), std::logic_error);
    EXPECT_THROW(device.SMU_BIOS_ServiceRequest(1, 0), std::logic_error);
    EXPECT_THROW(device.DriverServiceRequest(1), std::logic_error);
    EXPECT_EQ(device.GetASICRevisionId(), 0xFFFFFFFFu);
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(0x1234), 0x1234u);
}

struct DuomarCase {
    const char* name;
    std::uint16_t bridgeVendor;
    const char* vendorLine;
    std::uint32_t gpuClass;
    bool secondary;

    friend void PrintTo(const DuomarCase& c, std::ostream* out) { *out << c.name; }
};

class DuomarSecondary : public testing::TestWithParam<DuomarCase> {};

TEST_P(DuomarSecondary, NeedsSubclassOtherBehindTheBoardBridge)
{
    const DuomarCase& c = GetParam();
    TestGpu gpu;
    gpu.bus = 2;
    gpu.classCode = c.gpuClass;
    StartWithGpus({pravik::sim::PciBridgeFunction(0, 1, 2, 2).Ids(c.bridgeVendor, 0x8747).Build(),
                   TestGpuFunction(gpu)});
    EXPECT_EQ(DeviceAt().IsDuomarSecondary(), c.secondary);
    EXPECT_THAT(LogLines("Vendor ID of Bridge = 0x"), ElementsAre(HasSubstr(c.vendorLine)));
    EXPECT_THAT(LogLines("duomar secondary = "),
                ElementsAre(HasSubstr(c.secondary ? "= 1" : "= 0")));
}

INSTANTIATE_TEST_SUITE_P(Boards, DuomarSecondary,
                         testing::Values(DuomarCase{"SecondGpu", 0x10B5, "= 0x10b5", 0x038000, true},
                                         DuomarCase{"PrimaryGpu", 0x10B5, "= 0x10b5", 0x030000, false},
                                         DuomarCase{"OtherBridge", 0x1022, "= 0x1022", 0x038000, false}),
                         [](const testing::TestParamInfo<DuomarCase>& board) {
                             return board.param.name;
                         });

}  // namespace

// The Moxen device on simulated APU boards: the ids it serves, Initialize, the SMU behind the SMC
// index pair and its BIOS service, the delay on the GPU clock counter, the measured clock and the
// ACP status, the video-BIOS clock and voltage controls and the kinds it answers null for.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/glent/glent_mc_control.h"
#include "pravik/families/moxen/moxen_dc_counter_control.h"
#include "pravik/families/moxen/moxen_thermal_control.h"
#include "pravik/families/shared/clocks/rlc_gpu_clock.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/pravik_vbios.h"
#include "pravik/frame/pravik_video.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "tests/families/moxen/moxen_board.h"
#include "tests/support/hex_key.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kCounterLatch = 0x30E6;

void SetSmu(MoxenBoard& board, std::uint32_t address, std::uint32_t value)
{
    board.block["smu"][HexKey(address)] = value;
}

sim::CalvikDeviceBlocks& DeviceBlocks()
{
    return MoxenBoard::Registers().Blocks<sim::CalvikDeviceBlocks>();
}

std::uint32_t SmuWord(std::uint32_t address)
{
    return DeviceBlocks().Smu().Read(address);
}

CMoxenGraphicsDevice& StartedDevice(const MoxenBoard& board = MoxenApuBoard())
{
    if (board.Start() == 0) {
        throw std::runtime_error("the Moxen board did not start");
    }
    return MoxenBoard::Device();
}

class MXChip : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(MXChip, EnumerationBuildsTheMoxenDevice)
{
    ASSERT_NE(MoxenApuBoard(GetParam()).Start(), 0u);
    EXPECT_EQ(MoxenBoard::Device().GetDeviceID(), GetParam());
    // The BIOS scratch register the parents' constructors set.
    EXPECT_EQ(MoxenBoard::Device().GetStatusScratchRegister(), 0x184Bu);
    ASSERT_EQ(LogLines("CMoxenGraphicsDevice::Initialize() complete").size(), 1u);
    EXPECT_FALSE(LogLines("CMoxenGraphicsDevice() : ").empty());
}

INSTANTIATE_TEST_SUITE_P(Ids, MXChip,
                         ::testing::Values(0x1304, 0x1307, 0x1309, 0x130F, 0x1311, 0x1313));

class MXGap : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(MXGap, IsNotServed)
{
    EXPECT_EQ(MoxenApuBoard(GetParam()).Start(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ids, MXGap, ::testing::Values(0x1303, 0x1308, 0x1310, 0x1314));

TEST(MXDevice, InitializeAgainSkipsTheApertureTest)
{
    CMoxenGraphicsDevice& device = StartedDevice();
    const std::size_t tests = LogLines("CGlentGraphicsDevice::TestRegAperture()").size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines("CGlentGraphicsDevice::TestRegAperture()").size(), tests);
    EXPECT_EQ(LogLines("CMoxenGraphicsDevice::Initialize() complete").size(), 1u);
}

TEST(MXDevice, FailedApertureTestRefusesTheDevice)
{
    MoxenBoard board = MoxenApuBoard();
    board.block["scratch_misreads"] = {{"0xAA55AA55", "0xAA55AA54"}};
    EXPECT_EQ(board.Start(), 0u);
    const std::vector<std::string> refused =
        LogLines("register aperture not available (MM/IO mapped), device not available");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("CMoxenGraphicsDevice() : "), std::string::npos);
    EXPECT_TRUE(LogLines("CMoxenGraphicsDevice::Initialize() complete").empty());
}

// The address into 0x82, the data at 0x83, and no log line of the Calvik path.
TEST(MXDevice, SmuRegistersGoThroughTheSmcIndexPairSilently)
{
    MoxenBoard board = MoxenApuBoard();
    SetSmu(board, 0x1F000, 0xCAFE);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x1F000, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFEu);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x1F004, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmuWord(0x1F004), 0x1234u);
    EXPECT_EQ(RegisterWrites(kSmcIndex).back(), 0x1F004u);
    EXPECT_TRUE(LogLines("SMUINDConfigRegRead32_SMC_IND1").empty());
}

// The RCU, NBMISC and TCC spaces are not on this device: each export fails.
TEST(MXDevice, RetiredSpacesFailThroughTheExports)
{
    const DeviceHandle handle = MoxenApuBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    EXPECT_NE(PRAVIK_RCUINDRead32(handle, 0x600, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_RCUINDWrite32(handle, 0x600, 1), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_NBMISCRead32(handle, 0x4D, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_NBMISCWrite32(handle, 0x4D, 1), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_TCCRead32(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_TCCWrite32(handle, 0, 1), PRAVIK_RESULT_OK);
    CMoxenGraphicsDevice& device = MoxenBoard::Device();
    EXPECT_THROW(device.ReadRCUIND32(0x600), std::logic_error);
    EXPECT_THROW(device.WriteNBMISC32(0x4D, 1), std::logic_error);
    EXPECT_THROW(device.ReadTCC32(0), std::logic_error);
}

// The shipped machine's thermal control has a TCC window, but the device has no TCC space: the
// TCC exports fail with the device's "Not supported" and leave the value alone.
TEST(MXDevice, TheShippedMachineHasNoTccSpace)
{
    InstallShippedMachine("moxen");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    std::uint32_t value = 0xA5A5A5A5;
    EXPECT_EQ(PRAVIK_TCCRead32(handle, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 0xA5A5A5A5u);
    EXPECT_EQ(PRAVIK_TCCWrite32(handle, 0, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("Not supported").size(), 2u);
}

struct ServiceCase {
    std::uint32_t request;  // 0xC2100000 before the request
    std::uint32_t index;
    std::uint32_t written;  // 0xC2100000 after it
};

class MXService : public ::testing::TestWithParam<ServiceCase> {};

// Bit 0 inverted, the index in bits 16:1, bits 31:17 kept; the argument cleared first.
TEST_P(MXService, TogglesBitZeroWithTheIndex)
{
    MoxenBoard board = MoxenApuBoard();
    SetSmu(board, 0xC2100000, GetParam().request);
    SetSmu(board, 0xC210003C, 0x77);
    CMoxenGraphicsDevice& device = StartedDevice(board);
    EXPECT_TRUE(device.SMU_BIOS_ServiceRequest(GetParam().index));
    EXPECT_EQ(SmuWord(0xC2100000), GetParam().written);
    EXPECT_EQ(SmuWord(0xC210003C), 0u);
    EXPECT_EQ(DeviceBlocks().Services(), std::vector<std::uint32_t>{GetParam().index & 0xFFFF});
    EXPECT_EQ(LogLines("CMoxenGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = " +
                       std::to_string(GetParam().index))
                  .size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, MXService,
                         ::testing::Values(ServiceCase{0, 5, 0x0000000B},
                                           ServiceCase{0x00030001, 0x2A, 0x00020054},
                                           ServiceCase{0xFFFFFFFE, 0xFFFF, 0xFFFFFFFF}));

TEST(MXDevice, UnansweredServiceRequestFails)
{
    MoxenBoard board = MoxenApuBoard();
    board.block["smu_service_answers"] = false;
    EXPECT_FALSE(StartedDevice(board).SMU_BIOS_ServiceRequest(5));
    EXPECT_EQ(DeviceBlocks().Services(), std::vector<std::uint32_t>{5});
}

TEST(MXDevice, DriverServiceIsNotImplemented)
{
    EXPECT_FALSE(StartedDevice().SMU_DRIVER_ServiceRequest(7));
    EXPECT_EQ(LogLines("CMoxenGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not Implemented - "
                       "service index = 7")
                  .size(),
              1u);
}

// 100 ticks a microsecond at the 100 MHz reference clock.
TEST(MXDevice, DelayRunsOnTheGpuClockCounter)
{
    const DeviceHandle handle = MoxenApuBoard().Start();
    ASSERT_NE(handle, 0u);
    CMoxenGraphicsDevice& device = MoxenBoard::Device();
    std::size_t from = TraceLines().size();
    device.MicroSecondDelay(0);
    EXPECT_EQ(RegisterWrites(kCounterLatch, from).size(), 1u);
    const std::uint64_t before = ReadRlcGpuClock(device);
    from = TraceLines().size();
    ASSERT_EQ(PRAVIK_MicroSecondDelay(handle, 10), PRAVIK_RESULT_OK);
    EXPECT_GE(ReadRlcGpuClock(device) - before, 1000u);
    EXPECT_GT(RegisterWrites(kCounterLatch, from).size(), 2u);
    EXPECT_TRUE(LogLines("RLC_GPU_CLOCK_COUNT not incrementing").empty());
}

TEST(MXDevice, StoppedCounterEndsTheDelayWithAnError)
{
    MoxenBoard board = MoxenApuBoard();
    board.block["gpu_counter_stopped"] = true;
    StartedDevice(board).MicroSecondDelay(10);
    EXPECT_EQ(
        LogLines("CMoxenGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not incrementing.")
            .size(),
        1u);
}

TEST(MXDevice, MeasuredClockScalesCounter13ByTheReferenceClock)
{
    MoxenBoard board = MoxenApuBoard();
    board.registers = {{"0x3102", "100"}};
    EXPECT_EQ(StartedDevice(board).GetMeasuredClock(), 8192u);
    EXPECT_EQ(RegisterWrites(0x3101), (std::vector<std::uint32_t>{13}));
}

struct ACPCase {
    const char* status;    // register 0x5288
    std::uint8_t bit;      // what the device stores
    std::uint32_t active;  // what the export reports: active while bit 0 is clear
};

class MXACP : public ::testing::TestWithParam<ACPCase> {};

TEST_P(MXACP, StatusIsBitZero)
{
    MoxenBoard board = MoxenApuBoard();
    board.registers = {{"0x5288", GetParam().status}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t present = 0;
    std::uint32_t active = 2;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 0, &present), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 1, &active), PRAVIK_RESULT_OK);
    EXPECT_EQ(present, 1u);
    EXPECT_EQ(active, GetParam().active);
    std::uint8_t stored = 2;
    EXPECT_TRUE(MoxenBoard::Device().GetACPStatus(&stored));
    EXPECT_EQ(stored, GetParam().bit);
}

INSTANTIATE_TEST_SUITE_P(Registers, MXACP,
                         ::testing::Values(ACPCase{"0xFFFFFFFE", 0, 1}, ACPCase{"0x1", 1, 0}));

// An image whose clock tables keep the engine and memory clock in dwords 600 and 601.
nlohmann::json ImageWithClockTables()
{
    nlohmann::json image = MoxenBoard::Image(kMoxenId);
    image["firmwareInfo"]["defaultEngineClock"] = 60000u;
    image["firmwareInfo"]["defaultMemoryClock"] = 50000u;
    image["clockTables"] = {{"engineRequest", 600u},
                            {"engineReached", 600u},
                            {"memoryRequest", 601u},
                            {"memoryReached", 601u}};
    return image;
}

ExportResult ReadClocks(DeviceHandle handle, std::uint32_t* engine, std::uint32_t* memory)
{
    return PRAVIK_CLOCK_GetClocks(handle, engine, memory, 0);
}

// The clock control is the video BIOS's when the image was read before its first use.
TEST(MXDevice, ClocksComeFromTheVideoBios)
{
    MoxenBoard board = MoxenApuBoard();
    board.image = ImageWithClockTables();
    board.registers = {{"600", "60000"}, {"601", "50000"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::vector<std::uint8_t> image(0x10000);
    std::uint32_t written = 0;
    ASSERT_EQ(PRAVIK_RetrieveVBIOSImage(handle, image.data(), 0x10000, &written, 0),
              PRAVIK_RESULT_OK);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(ReadClocks(handle, &engine, &memory), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 60000u);
    EXPECT_EQ(memory, 50000u);
}

// The video-BIOS voltage control wants an I2C control once there is an image; this device has
// none, so the control is not built.
TEST(MXDevice, VoltageControlNeedsTheI2CControlTheDeviceLacks)
{
    MoxenBoard board = MoxenApuBoard();
    board.image = ImageWithClockTables();
    ASSERT_NE(board.Start(), 0u);
    CMoxenGraphicsDevice& device = MoxenBoard::Device();
    ASSERT_TRUE(device.IsROMImageAvailable());
    EXPECT_EQ(device.GetVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("CGraphicsDevice::GetVoltageControl() - Error : CVANTABIOSVoltageControl() "
                       "- cannot locate CI2CControl")
                  .size(),
              1u);
}

// Asked before the image is read there is none, and none later.
TEST(MXDevice, ClockControlAskedBeforeTheImageStaysAbsent)
{
    MoxenBoard board = MoxenApuBoard();
    board.image = ImageWithClockTables();
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_NE(ReadClocks(handle, &engine, &memory), PRAVIK_RESULT_OK);
    EXPECT_TRUE(MoxenBoard::Device().IsROMImageAvailable());
    EXPECT_NE(ReadClocks(handle, &engine, &memory), PRAVIK_RESULT_OK);
    EXPECT_EQ(MoxenBoard::Device().GetClockControl(), nullptr);
}

// Its own controls log their banner once and are built once.
TEST(MXDevice, OwnControlsAreBuiltOnceAfterOneBanner)
{
    CMoxenGraphicsDevice& device = StartedDevice();
    CThermalControl* thermal = device.GetThermalControl();
    CMcControl* mc = device.GetMCControl();
    CDCCounterControl* counters = device.GetDCCounterControl();
    CPowerManagementControl* power = device.GetPowerManagementControl();
    EXPECT_NE(dynamic_cast<CMoxenThermalControl*>(thermal), nullptr);
    EXPECT_NE(dynamic_cast<CGlentMcControl*>(mc), nullptr);
    EXPECT_NE(dynamic_cast<CMoxenDCCounterControl*>(counters), nullptr);
    EXPECT_NE(power, nullptr);
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(device.GetThermalControl(), thermal);
        EXPECT_EQ(device.GetMCControl(), mc);
        EXPECT_EQ(device.GetDCCounterControl(), counters);
        EXPECT_EQ(device.GetPowerManagementControl(), power);
    }
    for (const char* banner : {"== Thermal Control ==", "== MC Control ==",
                               "== DC Counter Control ==", "== Power Management Control =="}) {
        EXPECT_EQ(LogLines(banner).size(), 1u) << banner;
    }
}

TEST(MXDevice, KindsOfTheParentsAreAbsent)
{
    CMoxenGraphicsDevice& device = StartedDevice();
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(device.GetWattmodeControl(), nullptr);
        EXPECT_EQ(device.GetWattmodeTable(), nullptr);
        EXPECT_EQ(device.GetGNBDPMControl(), nullptr);
        EXPECT_EQ(device.GetSMCControl(), nullptr);
        EXPECT_EQ(device.GetResetControl(), nullptr);
    }
    EXPECT_TRUE(LogLines("== Reset Control ==").empty());
}

TEST(MXDevice, QueriesAnswerWithoutTouchingHardware)
{
    CMoxenGraphicsDevice& device = StartedDevice();
    const std::size_t lines = LogLines().size();
    EXPECT_TRUE(device.IsIntegratedGPU());
    EXPECT_TRUE(device.CheckMCIdle());
    device.DisableDisplays();
    device.EnableDisplays();
    EXPECT_FALSE(device.IsDuomarSecondary());
    EXPECT_FALSE(device.IsRealTimeClockSupported());
    std::uint32_t engine = 0;
    std::uint32_t link = 0;
    EXPECT_FALSE(device.GetRealTimeClockInfo(&engine, &link, 0));
    double value = 0;
    EXPECT_FALSE(device.GetDeviceStatusValue(&value));
    bool flag = false;
    EXPECT_FALSE(device.IsInBaco(&flag));
    EXPECT_FALSE(device.EnsureMCUcodeLoaded());
    EXPECT_EQ(device.GetASICRevisionId(), 0xFFFFFFFFu);
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(0x1234), 0x1234u);
    EXPECT_EQ(LogLines().size(), lines);
}

}  // namespace
}  // namespace pravik::test

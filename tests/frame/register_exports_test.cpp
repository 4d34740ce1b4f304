// Register, configuration-space, frame-buffer and indirect-space exports on simulated GPUs of
// the test family.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kUntouchedRegisterValue = 0xCAFEF00D;

nlohmann::json GpuWithConfiguration()
{
    nlohmann::json function = TestGpuFunction(TestGpu{});
    function["config_dwords"] = {{"0xFC", "0x11111111"}, {"0x100", "0x22222222"}, {"0xFFC", "0x33333333"}};
    return function;
}

TEST(ConfigurationByLocation, ClassicAndExtendedRegistersOfOneFunction)
{
    StartWithGpus({GpuWithConfiguration()});
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg32(1, 0, 0, 0xFC, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x11111111u);
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg32(1, 0, 0, 0x100, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x22222222u);
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg32(1, 0, 0, 0xFFC, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x33333333u);
    EXPECT_THAT(TraceLines("reg=0xFC "), ElementsAre(HasSubstr("PCI_READ")));
    EXPECT_THAT(TraceLines("reg=0x100 "), ElementsAre(HasSubstr("PCIEX_READ")));

    EXPECT_EQ(PRAVIK_WritePCIConfigReg16(1, 0, 0, 0x102, 0xABCD1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WritePCIConfigReg8(1, 0, 0, 0x101, 0x1FF), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg32(1, 0, 0, 0x100, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x1234FF22u);
}

struct LocationCase {
    const char* name;
    std::uint32_t bus, device, function;
    std::uint16_t reg;

    friend void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedLocation : public testing::TestWithParam<LocationCase> {};

// Masked into the configuration address, these would reach another function or past the
// function's 4 KB.
TEST_P(RefusedLocation, TouchesNothing)
{
    const LocationCase& c = GetParam();
    StartWithGpus({GpuWithConfiguration()});
    const std::size_t requests = TraceLines("gantrel PCI").size();
    std::uint32_t value = kUntouchedRegisterValue;
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg32(c.bus, c.device, c.function, c.reg, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedRegisterValue);
    EXPECT_EQ(PRAVIK_WritePCIConfigReg32(c.bus, c.device, c.function, c.reg, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(TraceLines("gantrel PCI"), SizeIs(requests));
}

INSTANTIATE_TEST_SUITE_P(Locations, RefusedLocation,
                         testing::Values(LocationCase{"Device32", 1, 32, 0, 0},
                                         LocationCase{"Function8", 1, 0, 8, 0},
                                         LocationCase{"Bus256", 256, 0, 0, 0},
                                         LocationCase{"DwordPastTheEnd", 1, 0, 0, 0xFFE}),
                         [](const testing::TestParamInfo<LocationCase>& location) {
                             return location.param.name;
                         });

TEST(DeviceRegisters, RoundTripThroughTheHandle)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    EXPECT_EQ(PRAVIK_MMRegWrite32(handle, 0x123, 0xA5A5), PRAVIK_RESULT_OK);
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_MMRegRead32(handle, 0x123, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xA5A5u);
    EXPECT_EQ(GpuOn().Peek(0x123 * 4), 0xA5A5u);

    EXPECT_EQ(PRAVIK_PCIConfigRegWrite32(handle, 0x4C, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_PCIConfigRegRead32(handle, 0x4C, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x1234u);
    EXPECT_EQ(PRAVIK_PCIConfigRegRead32(handle, 0x00, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x0FE01002u);

    value = kUntouchedRegisterValue;
    EXPECT_EQ(PRAVIK_MMRegRead32(0, 0x123, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MMRegRead32(handle + 100, 0x123, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedRegisterValue);
}

class FrameBuffer : public testing::Test {
protected:
    void SetUp() override { StartWithGpu(); }

    static ExportResult Read(std::uint64_t offset, void* buffer, std::uint32_t count, std::uint32_t code)
    {
        return PRAVIK_GPU_MemRead(HandleAt(), static_cast<std::uint32_t>(offset),
                                  static_cast<std::uint32_t>(offset >> 32), buffer, count, code);
    }
    static ExportResult Write(std::uint64_t offset, const void* buffer, std::uint32_t count, std::uint32_t code)
    {
        return PRAVIK_GPU_MemWrite(HandleAt(), static_cast<std::uint32_t>(offset),
                                   static_cast<std::uint32_t>(offset >> 32), buffer, count, code);
    }
};

TEST_F(FrameBuffer, WritesAndReadsInTheUnitsOfTheAccessCode)
{
    const std::array<std::uint8_t, 8> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(Write(0x1000, bytes.data(), 8, 0), PRAVIK_RESULT_OK);

    std::array<std::uint8_t, 8> words{};
    words.fill(0xEE);
    EXPECT_EQ(Read(0x1000, words.data(), 7, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(words, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 0xEE, 0xEE}));

    std::array<std::uint8_t, 8> dwords{};
    dwords.fill(0xEE);
    EXPECT_EQ(Read(0x1000, dwords.data(), 6, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(dwords, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_THAT(TraceLines("MAP physical=0x410001000"), SizeIs(3));
}

TEST_F(FrameBuffer, UnknownAccessCodeTouchesNothing)
{
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(Read(0, buffer.data(), 4, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Write(0, buffer.data(), 4, 3), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(TraceLines("MAP physical=0x41"), IsEmpty());
}

TEST_F(FrameBuffer, AreaMustEndInsideTheFirst128Megabytes)
{
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(Read(0x8000000 - 16, buffer.data(), 16, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Read(0x8000000 - 15, buffer.data(), 16, 0), PRAVIK_RESULT_FAILED);
    // An offset whose sum with the count wraps past 64 bits.
    EXPECT_EQ(Write(0xFFFFFFFFFFFFFFF8u, buffer.data(), 16, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("outside of aperture"),
                ElementsAre("(Error) CGraphicsDevice::MemRead() - access to area outside of aperture requested.",
                            "(Error) CGraphicsDevice::MemWrite() - access to area outside of aperture requested."));
    EXPECT_THAT(TraceLines("MAP physical=0x41"), SizeIs(1));
}

TEST(DeviceExports, MicroSecondDelayLeavesTheActiveDeviceAsItWas)
{
    TestGpu second;
    second.bus = 2;
    pravik::sim::Machine& machine = StartWithGpus({TestGpuFunction(TestGpu{}), TestGpuFunction(second)});
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MMRegRead32(HandleAt(1), 0, &value), PRAVIK_RESULT_OK);
    const std::uint64_t start = machine.Clock().Now();
    EXPECT_EQ(PRAVIK_MicroSecondDelay(HandleAt(0), 2500), PRAVIK_RESULT_OK);
    EXPECT_EQ(CTool::Instance().GetActiveDevice(), &DeviceAt(1));
    EXPECT_EQ((machine.Clock().Now() - start) / 10000, 2u);
}

struct IndirectCase {
    const char* name;
    ExportResult (*call)(DeviceHandle);
    const char* line;

    friend void PrintTo(const IndirectCase& c, std::ostream* out) { *out << c.name; }
};

class IndirectSpace : public testing::TestWithParam<IndirectCase> {};

TEST_P(IndirectSpace, ABaseDeviceLogsNotSupportedAndFails)
{
    StartWithGpu();
    EXPECT_EQ(GetParam().call(HandleAt()), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("Not supported"), ElementsAre(std::string("(Error) ") + GetParam().line + "Not supported"));
}

std::uint32_t g_read = kUntouchedRegisterValue;

INSTANTIATE_TEST_SUITE_P(
    Spaces, IndirectSpace,
    testing::Values(
        IndirectCase{"SMUINDRead", [](DeviceHandle h) { return PRAVIK_SMUINDRead32(h, 1, &g_read); }, "PRAVIK_SMUINDRead32 : "},
        IndirectCase{"SMUINDWrite", [](DeviceHandle h) { return PRAVIK_SMUINDWrite32(h, 1, 2); }, "PRAVIK_SMUINDWrite32 : "},
        IndirectCase{"RCUINDRead", [](DeviceHandle h) { return PRAVIK_RCUINDRead32(h, 1, &g_read); }, "PRAVIK_RCUINDRead32 : "},
        IndirectCase{"RCUINDWrite", [](DeviceHandle h) { return PRAVIK_RCUINDWrite32(h, 1, 2); }, "PRAVIK_RCUINDWrite32 : "},
        IndirectCase{"NBMISCRead", [](DeviceHandle h) { return PRAVIK_NBMISCRead32(h, 1, &g_read); }, "PRAVIK_ReadNBMISC32 : "},
        IndirectCase{"NBMISCWrite", [](DeviceHandle h) { return PRAVIK_NBMISCWrite32(h, 1, 2); }, "PRAVIK_WriteNBMISC32 : "},
        IndirectCase{"TCCRead", [](DeviceHandle h) { return PRAVIK_TCCRead32(h, 1, &g_read); }, "PRAVIK_TCCRead32 : "},
        IndirectCase{"TCCWrite", [](DeviceHandle h) { return PRAVIK_TCCWrite32(h, 1, 2); }, "PRAVIK_TCCWrite32 : "},
        IndirectCase{"BIOSService", [](DeviceHandle h) { return PRAVIK_BIOSService(h, 1); }, "RequestBIOSService : "},
        IndirectCase{"DRIVERService", [](DeviceHandle h) { return PRAVIK_DRIVERService(h, 1); }, "RequestDRIVERService : "}),
    [](const testing::TestParamInfo<IndirectCase>& space) { return space.param.name; });

TEST(DeviceExports, HardwareInformationByIdFromTheHardwareIdControl)
{
    StartWithGpu();
    std::uint32_t value = kUntouchedRegisterValue;
    EXPECT_EQ(PRAVIK_GetHWInfo(HandleAt(), 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 8u);
    value = kUntouchedRegisterValue;
    EXPECT_EQ(PRAVIK_GetHWInfo(HandleAt(), 2, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_GetHWInfo(HandleAt(), 4, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_GetHWInfo(HandleAt(), 5, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedRegisterValue);
}

TEST(DeviceExports, ISRNumberNeedsAnImage)
{
    StartWithGpu();
    std::uint32_t low = kUntouchedRegisterValue;
    std::uint32_t high = kUntouchedRegisterValue;
    EXPECT_EQ(PRAVIK_GetISRNumber(HandleAt(), &low, &high), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(low, kUntouchedRegisterValue);
}

}  // namespace

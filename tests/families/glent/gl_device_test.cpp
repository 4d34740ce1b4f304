// The Glent device on simulated APU boards: initialisation and its log prefix, the aperture test
// on the scratch register, the reference clock of the video BIOS, the host bridge's NBMISC pair,
// the SMU configuration registers and services behind it, the RCU pair and the clock test
// counter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_register.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kScratch = 0x184A;

// The image with data table number as these bytes, padded with zeros to the size in its header.
nlohmann::json WithDataTable(nlohmann::json image, int number, std::vector<std::uint8_t> table)
{
    table.resize(table[0] | (table[1] << 8), 0);
    image["dataTables"] = {{std::to_string(number), table}};
    return image;
}

class GLChip : public ::testing::TestWithParam<std::uint16_t> {};

// Every line of Initialize carries its prefix; the complete line comes after the prefix is
// given back.
TEST_P(GLChip, InitializeBuildsTheGlentDeviceForBothLines)
{
    ASSERT_NE(GlentApuBoard(GetParam()).Start(), 0u);
    CGlentGraphicsDevice& device = GlentBoard::Device();
    EXPECT_EQ(device.GetDeviceID(), GetParam());
    EXPECT_TRUE(device.IsIntegratedGPU());
    const std::vector<std::string> prefixed = LogLines("CGlentGraphicsDevice() : ");
    ASSERT_FALSE(prefixed.empty());
    EXPECT_FALSE(
        LogLines("CGlentGraphicsDevice::TestRegAperture() - completed successfully.").empty());
    const std::vector<std::string> complete =
        LogLines("CGlentGraphicsDevice::Initialize() complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].find("CGlentGraphicsDevice() : "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ids, GLChip, ::testing::Values(kGlentId, 0x964F, kHobrinId, 0x1302));

TEST(GLDevice, ScratchPatternsAreWrittenInOrderAndTheValueRestored)
{
    GlentBoard board = GlentApuBoard();
    board.registers = {{std::to_string(kScratch), "0x12340000"}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(RegisterWrites(kScratch),
              (std::vector<std::uint32_t>{0, 0xFFFFFFFF, 0xAA55AA55, 0x55AA55AA, 0x12340000}));
}

// The failed pattern is not left in the BIOS scratch register.
TEST(GLDevice, FailedPatternRefusesTheDeviceAndRestoresTheScratch)
{
    GlentBoard board = GlentApuBoard();
    board.block["scratch_misreads"] = {{"0xAA55AA55", "0xAA55AA54"}};
    board.registers = {{std::to_string(kScratch), "0x40000002"}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_EQ(LogLines("CGlentGraphicsDevice::TestRegAperture() - scratch reg test failed, exp = "
                       "0xaa55aa55, got = 0xaa55aa54")
                  .size(),
              1u);
    const std::vector<std::string> refused =
        LogLines("register aperture not available (MM/IO mapped), device not available");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("CGlentGraphicsDevice() : "), std::string::npos);
    EXPECT_EQ(RegisterWrites(kScratch).back(), 0x40000002u);
    EXPECT_TRUE(LogLines("CGlentGraphicsDevice::Initialize() complete").empty());
    // The prefix is given back after the failure too.
    Error() << "after the failure" << std::endl;
    EXPECT_EQ(LogLines("after the failure")[0].find("CGlentGraphicsDevice() : "),
              std::string::npos);
}

TEST(GLDevice, SkippedApertureCheckWritesNoPattern)
{
    GlentBoard board = GlentApuBoard();
    board.configureFlags = 0x8;
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("CGlentGraphicsDevice::TestRegAperture() - m_bSkipRegisterApertureCheck "
                       "set, skipping register aperture check.")
                  .size(),
              1u);
    EXPECT_TRUE(RegisterWrites(kScratch).empty());
}

TEST(GLDevice, SecondInitializeReturnsAtOnceWithoutAnAccess)
{
    ASSERT_NE(GlentApuBoard().Start(), 0u);
    const std::size_t lines = LogLines().size();
    const std::size_t trace = TraceLines().size();
    EXPECT_TRUE(GlentBoard::Device().Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_EQ(TraceLines().size(), trace);
}

struct ReferenceClockCase {
    const char* name;
    std::uint16_t imageClock;
    std::uint32_t clock;
    std::size_t errorLines;
};

class GLReferenceClock : public ::testing::TestWithParam<ReferenceClockCase> {};

TEST_P(GLReferenceClock, ComesFromTheImageOnFirstUse)
{
    GlentBoard board = GlentApuBoard();
    board.image = GlentBoard::Image(kGlentId, GetParam().imageClock);
    ASSERT_NE(board.Start(), 0u);
    EXPECT_TRUE(LogLines("Reference Clock = ").empty());
    EXPECT_EQ(GlentBoard::Device().GetReferenceClock(), GetParam().clock);
    EXPECT_EQ(GlentBoard::Device().GetReferenceClock(), GetParam().clock);
    EXPECT_EQ(LogLines("cannot obtain reference clock frequency. Assuming XTAL = 1000Mhz and this "
                       "may be incorrect.")
                  .size(),
              GetParam().errorLines);
    EXPECT_EQ(LogLines("Reference Clock = " + std::to_string(GetParam().clock)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Images, GLReferenceClock,
                         ::testing::Values(ReferenceClockCase{"Image", 2700, 2700, 0},
                                           ReferenceClockCase{"Zero", 0, 10000, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Firmware information that ends before the field refuses the clock rather than read past it.
TEST(GLDevice, FirmwareInformationTooShortForTheClockThrows)
{
    GlentBoard board = GlentApuBoard();
    board.image = WithDataTable(GlentBoard::Image(kGlentId), 4, {0x52, 0, 1, 4});
    ASSERT_NE(board.Start(), 0u);
    EXPECT_THROW(GlentBoard::Device().GetReferenceClock(), std::runtime_error);
}

// The index is cut to seven bits; a write sets bit 7 of the index register.
TEST(GLDevice, NbmiscExportsReachTheHostBridgeRegisters)
{
    const DeviceHandle handle =
        GlentApuBoard(kGlentId, {{"nbmisc", {{"4", "0xCAFE0004"}}}}).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_NBMISCRead32(handle, 0x84, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFE0004u);
    EXPECT_EQ(LogLines("CGlentGraphicsDevice::ReadNBMISC() - index = 0x00000084, data = "
                       "0xcafe0004")
                  .size(),
              1u);
    ASSERT_EQ(PRAVIK_NBMISCWrite32(handle, 0x10, 0x55), PRAVIK_RESULT_OK);
    EXPECT_EQ(HostBridge().Nbmisc(0x10), 0x55u);
    EXPECT_EQ(TraceLines("nbmisc WRITE index=0x10 value=0x55").size(), 1u);
}

// Each access inverts bit 24 of what 0x4D held; a 32-bit write is two 16-bit cell writes.
TEST(GLDevice, SmuConfigurationRegistersGoThroughNbmiscRequests)
{
    const DeviceHandle handle = GlentApuBoard(kGlentId, {{"nbmisc", {{"77", "0xFC000000"}}},
                                                         {"smu_cells", {{"7", "0xBEEF"}}}})
                                    .Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x12, 0x12345678), PRAVIK_RESULT_OK);
    EXPECT_EQ(HostBridge().SmuCell(0x12), 0x5678u);
    EXPECT_EQ(HostBridge().SmuCell(0x13), 0x1234u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x12, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x12345678u);
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x107, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value & 0xFFFFu, 0xBEEFu);
    const std::vector<std::string> requests = TraceLines("nbmisc WRITE index=0x4D");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(requests[0].find("value=0xFF125678"), std::string::npos);
    EXPECT_NE(requests[1].find("value=0xFE131234"), std::string::npos);
    EXPECT_NE(requests[2].find("value=0xFD121234"), std::string::npos);
    EXPECT_NE(requests[3].find("value=0xFC071234"), std::string::npos);
}

TEST(GLDevice, RcuExportsUseThirteenIndexBits)
{
    GlentBoard board = GlentApuBoard();
    board.block["rcu"] = {{"0x434", "0x11"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_RCUINDRead32(handle, 0x2434, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x11u);
    ASSERT_EQ(PRAVIK_RCUINDWrite32(handle, 0x600, 0x77), PRAVIK_RESULT_OK);
    EXPECT_EQ(GlentBoard::Registers().Blocks<sim::GlentDeviceBlocks>().Rcu().Read(0x600), 0x77u);
    EXPECT_EQ(RegisterWrites(0x40).front(), 0x434u);
}

TEST(GLDevice, ServiceRequestPutsTheIndexInBitsTenToThreeAndClearsTheRequest)
{
    ASSERT_NE(GlentApuBoard().Start(), 0u);
    EXPECT_TRUE(GlentBoard::Device().SMU_BIOS_ServiceRequest(8));
    EXPECT_EQ(HostBridge().Services(), std::vector<std::uint32_t>{8});
    EXPECT_EQ(HostBridge().SmuCell(3), 0u);
    EXPECT_EQ(
        LogLines("CGlentGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = 8").size(), 1u);
}

TEST(GLDevice, UnansweredServiceFailsAndClearsTheRequest)
{
    ASSERT_NE(GlentApuBoard(kGlentId, {{"smu_service", "never"}}).Start(), 0u);
    EXPECT_FALSE(GlentBoard::Device().SMU_BIOS_ServiceRequest(11));
    EXPECT_TRUE(HostBridge().Services().empty());
    EXPECT_EQ(HostBridge().SmuCell(3), 0u);
}

struct CounterCase {
    const char* name;
    std::uint16_t referenceClock;
    std::uint32_t counterId;
    std::uint32_t megahertz;
    const char* text;
    std::uint32_t clock;
};

class GLCounter : public ::testing::TestWithParam<CounterCase> {};

// 200 MHz against the 100 MHz reference counts 254 in the window of 127.
TEST_P(GLCounter, ClockCounterExportMeasuresAgainstTheReferenceClock)
{
    GlentBoard board = GlentApuBoard();
    board.image = GlentBoard::Image(kGlentId, GetParam().referenceClock);
    board.block["clocks_mhz"] = {{std::to_string(GetParam().counterId), GetParam().megahertz}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char name[64] = {};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, GetParam().counterId, &clock),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, GetParam().text);
    EXPECT_EQ(clock, GetParam().clock);
    const std::vector<std::uint32_t> selects = RegisterWrites(0x1B7);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0], 0xFF00u | GetParam().counterId);
    EXPECT_EQ(selects[1], 0x7F00u | GetParam().counterId);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, GLCounter,
    ::testing::Values(CounterCase{"Sclk", 10000, 5, 200, "             SCLK", 200},
                      CounterCase{"CrystalReference", 2700, 0, 100, "           REFCLK", 27},
                      CounterCase{"Lclk", 10000, 4, 400, "             LCLK", 400}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GLDevice, CounterIdAboveFiveIsRefusedWithoutAnAccess)
{
    const DeviceHandle handle = GlentApuBoard().Start();
    ASSERT_NE(handle, 0u);
    char name[64] = "untouched";
    std::uint32_t clock = 99;
    EXPECT_NE(PRAVIK_CLOCK_GetClockCounter(handle, name, 6, &clock), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(clock, 99u);
    EXPECT_TRUE(RegisterWrites(0x1B7).empty());
}

}  // namespace
}  // namespace pravik::test

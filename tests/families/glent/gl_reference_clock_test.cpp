// The Glent clock control's reference clock: the look at the southbridge's straps when it is
// built, which never finds an external clock, and SetREFCLK, which has no clock generator to
// program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kReferenceClock = 11;

struct StrapCase {
    const char* name;
    const char* vendorId;
    const char* deviceId;
    int revision;
    // PM registers 0x24-0x27, low byte first.
    std::uint32_t acpiMmioEnable;
    // The probe's lines after "CGlentClockControl::IsRefclkExternal() - ".
    std::vector<std::string> lines;
};

// The board with a southbridge function on 0:20.0, its PM ports, and the strap word 0x5A0F3C01
// both at 0xFED80E80 in memory and at port 0x6E80.
nlohmann::json StrapBoard(const StrapCase& test)
{
    nlohmann::json machine = GlentApuBoard().Machine();
    machine["pci"].push_back({{"bus", 0},
                              {"device", 20},
                              {"function", 0},
                              {"vendor_id", test.vendorId},
                              {"device_id", test.deviceId},
                              {"revision_id", test.revision}});
    nlohmann::json pm = nlohmann::json::object();
    for (unsigned byte = 0; byte < 4; ++byte) {
        pm[std::to_string(0x24 + byte)] = (test.acpiMmioEnable >> (8 * byte)) & 0xFF;
    }
    const nlohmann::json strap = {{"dwords", {{"0x0", "0x5A0F3C01"}}}};
    machine["ports"] = nlohmann::json::array(
        {{{"name", "pm"},
          {"base", "0xCD6"},
          {"size", 2},
          {"model", "pm_index_data"},
          {"params", {{"registers", pm}}}},
         {{"name", "strap"}, {"base", "0x6E80"}, {"size", 4}, {"params", strap}}});
    machine["memory"].push_back(
        {{"name", "acpi mmio"}, {"base", "0xFED80E80"}, {"size", "0x4"}, {"params", strap}});
    return machine;
}

std::vector<std::string> ProbeLines()
{
    std::vector<std::string> lines;
    const std::string prefix = "CGlentClockControl::IsRefclkExternal() - ";
    for (const std::string& line : LogLines(prefix)) {
        lines.push_back(line.substr(line.find(prefix) + prefix.size()));
    }
    return lines;
}

class GLStraps : public ::testing::TestWithParam<StrapCase> {};

TEST_P(GLStraps, AreReadOnlyBehindTheKnownSouthbridgesAndNeverGiveAnExternalClock)
{
    const DeviceHandle handle = StartMachine(StrapBoard(GetParam()));
    ASSERT_NE(handle, 0u);
    std::uint32_t capabilities = 0;
    ASSERT_EQ(PRAVIK_CLOCK_QueryClock(handle, kReferenceClock, &capabilities), PRAVIK_RESULT_OK);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kReferenceClock, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 10000u);
    EXPECT_EQ(ProbeLines(), GetParam().lines);
}

const StrapCase kMemoryMapped{
    "MemoryMapped",
    "0x1002",
    "0x4385",
    0x42,
    0xFED80001,
    {"AcpiMMIOEn = 0xfed80001", "AcpiMMioDecode is memory mapped", "Strap_status = 0x5a0f3c01"}};

INSTANTIATE_TEST_SUITE_P(
    Southbridges, GLStraps,
    ::testing::Values(StrapCase{"NoKnownSouthbridge", "0x1002", "0x4384", 0x40, 0xFED80001, {}},
                      StrapCase{"EarlyRevision", "0x1002", "0x4385", 0x3F, 0xFED80001, {}},
                      StrapCase{"DecodeOff",
                                "0x1002",
                                "0x4385",
                                0x40,
                                0xFED80000,
                                {"AcpiMMIOEn = 0xfed80000", "AcpiMMioDecode disabled.."}},
                      kMemoryMapped,
                      StrapCase{"IoMapped",
                                "0x1022",
                                "0x780B",
                                0,
                                0x00006003,
                                {"AcpiMMIOEn = 0x00006003", "AcpiMMioDecode is io mapped",
                                 "Strap_status = 0x5a0f3c01"}}),
    [](const ::testing::TestParamInfo<StrapCase>& param) { return std::string(param.param.name); });

// A refused index write (as on the host back end without its write permission) ends the
// look before any data port or strap read.
TEST(GLReferenceClock, RefusedIndexWriteReadsNoStraps)
{
    nlohmann::json machine = StrapBoard(kMemoryMapped);
    machine["tools_driver"] = {{"faults", {{{"code", "0xFFF02818"}, {"ioctl_error", 5}}}}};
    ASSERT_NE(StartMachine(machine), 0u);
    EXPECT_THAT(ProbeLines(), IsEmpty());
    EXPECT_THAT(TraceLines("pm READ"), IsEmpty());
}

TEST(GLReferenceClock, NoSouthbridgeNoProbe)
{
    const DeviceHandle handle = GlentApuBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kReferenceClock, &clock), PRAVIK_RESULT_OK);
    EXPECT_THAT(ProbeLines(), IsEmpty());
}

// No clock generator is attached: the dividers are worked out and logged, nothing is written
// and the reference clock stays.
TEST(GLReferenceClock, ChangeFailsWithoutAClockGenerator)
{
    const DeviceHandle handle = GlentApuBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, kReferenceClock, 14318, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("CGlentClockControl::SetREFCLK"),
                ElementsAre(testing::HasSubstr("CGlentClockControl::SetREFCLK - target clock = "
                                               "14318, ndiv = 0, mdiv = 0"),
                            "(Error) CGlentClockControl::SetREFCLK - failed to write new settings "
                            "to clock generator"));
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kReferenceClock, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 10000u);
    EXPECT_THAT(TraceLines("smbus"), SizeIs(0));
}

}  // namespace
}  // namespace pravik::test

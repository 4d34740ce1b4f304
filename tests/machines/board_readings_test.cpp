// What the shipped machine files give their boards to read, through the exports: the Hobrin's own
// video BIOS image with the Glent family's power-state table and its current dividers, the
// GNB-only APUs' engine and link clocks and their SMU's BIOS service, the Yarrel and Gorvale
// boards' temperatures and the Farvale boards' power limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dpm.h"
#include "pravik/frame/pravik_smc.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/frame/pravik_vbios.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "tests/machines/read_calls_fixture.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;

// The device at index of the machine, the library started on it; 0 when there is none.
DeviceHandle StartOn(const nlohmann::json& machine, std::uint32_t index)
{
    if (StartMachine(machine) == 0) {
        return 0;
    }
    DeviceHandle handle = 0;
    return PRAVIK_GetDevice(index, &handle) == PRAVIK_RESULT_OK ? handle : 0;
}

// The reads of the Glent APU that need its image's power-state table or its current dividers.
std::vector<ReadCall> GlentTableAndDividerReads()
{
    static const std::vector<std::string> kNames = {
        "PRAVIK_CLOCK_GetClocks",       "PRAVIK_CLOCK_GetClock",
        "PRAVIK_CLOCK_GetClockDivider", "GetClocks",
        "WMLIB_GetVDDCListEntry",       "WMLIB_GetWattmodeMode",
        "WMLIB_QueryWattmodeMode",      "WMLIB_GetWattmodeModeFromName",
        "WMLIB_GetNumWMModes",          "PRAVIK_WM_GetWattmodeMode",
        "PRAVIK_WM_QueryWattmodeMode",  "PRAVIK_WM_GetWattmodeModeFromName",
        "PRAVIK_WM_GetNumWMModes",      "PRAVIK_WM_GetVDDCListEntry"};
    std::vector<ReadCall> reads;
    for (const ReadCall& read : ReadCalls()) {
        if (std::find(kNames.begin(), kNames.end(), read.exportName) != kNames.end()) {
            reads.push_back(read);
        }
    }
    return reads;
}

class HobrinReads : public testing::TestWithParam<ReadCall> {};

// The Hobrin (device 1 of the Glent machine) answers as the Glent beside it.
TEST_P(HobrinReads, AsTheGlent)
{
    const ReadCall& read = GetParam();
    const DeviceHandle glent = StartOn(MachineDescription("glent"), 0);
    ASSERT_NE(glent, 0u);
    DeviceHandle hobrin = 0;
    ASSERT_EQ(PRAVIK_GetDevice(1, &hobrin), PRAVIK_RESULT_OK);
    Reads onGlent;
    Reads onHobrin;
    ASSERT_EQ(read.call(glent, onGlent), PRAVIK_RESULT_OK);
    EXPECT_EQ(read.call(hobrin, onHobrin), PRAVIK_RESULT_OK);
    EXPECT_EQ(*onHobrin.Word(0), *onGlent.Word(0));
    EXPECT_EQ(*onHobrin.Real(0), *onGlent.Real(0));
}

INSTANTIATE_TEST_SUITE_P(Exports, HobrinReads, testing::ValuesIn(GlentTableAndDividerReads()),
                         [](const testing::TestParamInfo<ReadCall>& read) {
                             return std::string(read.param.exportName);
                         });

// Its image is its own (device id 0x9804 in the PCI data structure, the part number
// SIM-HOBRIN-01), with four power states, and its engine runs at 400 MHz: the 3200 MHz PLL over
// DID 0x20.
TEST(HobrinImage, IsItsOwnWithThePowerStateTable)
{
    const DeviceHandle hobrin = StartOn(MachineDescription("glent"), 1);
    ASSERT_NE(hobrin, 0u);
    std::vector<std::uint8_t> image(0x10000);
    std::uint32_t written = 0;
    ASSERT_EQ(PRAVIK_RetrieveVBIOSImage(hobrin, image.data(), 0x10000, &written, 0),
              PRAVIK_RESULT_OK);
    const std::size_t pciData = image[0x18] | image[0x19] << 8;
    ASSERT_LT(pciData + 8, image.size());
    EXPECT_EQ(image[pciData + 6] | image[pciData + 7] << 8, 0x9804);
    const std::string part = "SIM-HOBRIN-01";
    EXPECT_NE(std::search(image.begin(), image.end(), part.begin(), part.end()), image.end());
    std::uint32_t modes = 0;
    ASSERT_EQ(PRAVIK_WM_GetNumWMModes(hobrin, &modes), PRAVIK_RESULT_OK);
    EXPECT_EQ(modes, 4u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 7;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(hobrin, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 40000u);
    EXPECT_THAT(LogLines("cannot locate wattmode table"), IsEmpty());
}

struct GnbClockCase {
    const char* machine;
    std::uint32_t clockId;  // 0 SCLK, 2 LCLK
    std::uint32_t clock;    // 10 kHz units
    std::uint32_t did;
};

class GnbOnlyClocks : public testing::TestWithParam<GnbClockCase> {};

// The current DIDs divide the main PLL: Glent 3200 MHz (D18F3xD4), Calvik 3200 MHz and Tezlin
// 3600 MHz (the SMU's PLL fuses, matching its operating frequency).
TEST_P(GnbOnlyClocks, AreThePllOverTheCurrentDivider)
{
    const GnbClockCase& test = GetParam();
    const DeviceHandle handle = StartOn(MachineDescription(test.machine), 0);
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, test.clockId, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, test.clock);
    std::uint32_t did = 0;
    double divider = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, test.clockId, &did, &divider), PRAVIK_RESULT_OK);
    EXPECT_EQ(did, test.did);
    EXPECT_THAT(LogLines("invalid"), IsEmpty());
    EXPECT_THAT(LogLines("mismatch between GCK_PLL_FUSES and MAIN_PLL_OP_FREQ"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Machines, GnbOnlyClocks,
                         testing::Values(GnbClockCase{"glent_gnb_only", 0, 40000, 0x20},
                                         GnbClockCase{"glent_gnb_only", 2, 40000, 0x20},
                                         GnbClockCase{"calvik_gnb_only", 0, 40000, 0x20},
                                         GnbClockCase{"calvik_gnb_only", 2, 32000, 0x28},
                                         GnbClockCase{"tezlin_gnb_only", 0, 90000, 0x10},
                                         GnbClockCase{"tezlin_gnb_only", 2, 60000, 0x18}));

struct ServiceCase {
    const char* name;
    const char* smuService;  // the host bridge's "smu_service"
    ExportResult result;
    std::vector<std::uint32_t> services;
};

class CalvikGnbOnlyService : public testing::TestWithParam<ServiceCase> {};

// Forcing and releasing an LCLK DPM state are SMU BIOS services 28 and 29, requested through
// the host bridge's SMU pair; an SMU that never reports done fails both.
TEST_P(CalvikGnbOnlyService, ForcesAndReleasesAnLclkState)
{
    const ServiceCase& test = GetParam();
    nlohmann::json machine = MachineDescription("calvik_gnb_only");
    machine["pci"][0]["params"]["smu_service"] = test.smuService;
    const DeviceHandle handle = StartOn(machine, 0);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 1, 18, 1), test.result);
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 1, 18, 0), test.result);
    EXPECT_EQ(sim::GlentHostBridge::Of(*sim::ActiveMachine()).Services(), test.services);
    for (const char* index : {"28", "29"}) {
        EXPECT_EQ(LogLines(std::string("CCalvikGraphicsDevice::SMU_BIOS_ServiceRequest() - service "
                                       "index = ") +
                           index)
                      .size(),
                  1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CalvikGnbOnlyService,
    testing::Values(ServiceCase{"Answered", "answers", PRAVIK_RESULT_OK, {28, 29}},
                    ServiceCase{"NeverDone", "never", PRAVIK_RESULT_FAILED, {}}),
    [](const testing::TestParamInfo<ServiceCase>& test) { return test.param.name; });

struct TemperatureCase {
    const char* machine;
    std::uint32_t device;
    std::uint32_t sensor;  // the export's id
    double degrees;
};

class BoardTemperatures : public testing::TestWithParam<TemperatureCase> {};

TEST_P(BoardTemperatures, AreTheFilesReadings)
{
    const TemperatureCase& test = GetParam();
    const DeviceHandle handle = StartOn(MachineDescription(test.machine), test.device);
    ASSERT_NE(handle, 0u);
    double degrees = -1000.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, test.sensor, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, test.degrees);
    EXPECT_THAT(LogLines("Valid = 0"), IsEmpty());
}

// Yarrel: the TCEN codes of the TCC window behind each board's north bridge (0xAF8, 0xB0C and
// 0xAEC with the range bit set). Gorvale: the thermal controller's current and second
// value in 0x1C5 (47 and 45) on every board.
INSTANTIATE_TEST_SUITE_P(Sensors, BoardTemperatures,
                         testing::Values(TemperatureCase{"yarrel", 0, 53, 46.0},
                                         TemperatureCase{"yarrel", 0, 56, 48.5},
                                         TemperatureCase{"yarrel_gddr5", 0, 53, 46.0},
                                         TemperatureCase{"yarrel_gddr5", 0, 60, 44.5},
                                         TemperatureCase{"gorvale", 0, 46, 47.0},
                                         TemperatureCase{"gorvale", 1, 46, 47.0},
                                         TemperatureCase{"gorvale", 2, 47, 45.0},
                                         TemperatureCase{"gorvale", 3, 46, 47.0},
                                         TemperatureCase{"gorvale", 4, 47, 45.0}));

struct RemoteCase {
    std::uint32_t device;
    double degrees;
};

class GorvaleRemoteTemperature : public testing::TestWithParam<RemoteCase> {};

// The larger of the controller's current value and the board's sensor chip, which only the
// Borrak board (device 0) carries.
TEST_P(GorvaleRemoteTemperature, IsTheHottestReading)
{
    const DeviceHandle handle = StartOn(MachineDescription("gorvale"), GetParam().device);
    ASSERT_NE(handle, 0u);
    double degrees = -1000.0;
    ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, GetParam().degrees);
}

INSTANTIATE_TEST_SUITE_P(Boards, GorvaleRemoteTemperature,
                         testing::Values(RemoteCase{0, 52.5}, RemoteCase{1, 47.0},
                                         RemoteCase{2, 47.0}, RemoteCase{3, 47.0},
                                         RemoteCase{4, 47.0}));

struct PowerCase {
    std::uint32_t device;
    ExportResult cacResult;  // the CAC power: Morvane (device 2) alone runs CAC
    float cacWatts;          // -1: not written
};

class FarvalePower : public testing::TestWithParam<PowerCase> {};

// The state table's limits and the CAC table's average power over the divisor 256 of
// 0x223 bits 13:0 (and 10 ns a reference-clock tick for the limits): 150 and 135 W, 60 W.
TEST_P(FarvalePower, LimitsAndCacPowerAnswer)
{
    const PowerCase& test = GetParam();
    const DeviceHandle handle = StartOn(MachineDescription("farvale"), test.device);
    ASSERT_NE(handle, 0u);
    std::uint32_t tdp = 0;
    ASSERT_EQ(PRAVIK_SMC_GetTdpLimit(handle, &tdp), PRAVIK_RESULT_OK);
    EXPECT_EQ(tdp, 150u);
    std::uint32_t nearTdp = 0;
    ASSERT_EQ(PRAVIK_SMC_GetNearTdpLimit(handle, &nearTdp), PRAVIK_RESULT_OK);
    EXPECT_EQ(nearTdp, 135u);
    float watts = -1.0f;
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &watts), test.cacResult);
    EXPECT_FLOAT_EQ(watts, test.cacWatts);
    EXPECT_THAT(LogLines("the power divisor"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Boards, FarvalePower,
                         testing::Values(PowerCase{0, PRAVIK_RESULT_FAILED, -1.0f},
                                         PowerCase{1, PRAVIK_RESULT_FAILED, -1.0f},
                                         PowerCase{2, PRAVIK_RESULT_OK, 60.0f}));

}  // namespace
}  // namespace pravik::test

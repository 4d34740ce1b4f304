// What the boards of the shipped machine files carry for the controls that read them: a
// power-state table that the family's table reader lists, the memory receivers' internal
// reference voltage on the GDDR5 boards that use it, and the Farvale chip groups Felvo and
// Saquel with their regulators and memory tiles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::uint32_t kValueNotWritten = 0xDEADBEEF;

// The device at index of the shipped machine, the library started on it; 0 when its device id
// is not the one named.
DeviceHandle StartBoard(const char* machine, std::uint32_t index, std::uint16_t deviceId)
{
    std::ifstream in(MachineFile(machine));
    if (StartMachine(nlohmann::json::parse(in)) == 0) {
        return 0;
    }
    DeviceHandle handle = 0;
    std::uint16_t id = 0;
    if (PRAVIK_GetDevice(index, &handle) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDeviceID(handle, &id) != PRAVIK_RESULT_OK || id != deviceId) {
        return 0;
    }
    return handle;
}

std::vector<std::string> TableErrors()
{
    std::vector<std::string> errors;
    for (const std::string& line : LogLines("(Error)")) {
        if (line.find("WattmodeTable") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

struct TableCase {
    const char* name;
    const char* machine;
    std::uint32_t index;
    std::uint16_t deviceId;
    std::uint32_t modes;
    std::uint32_t performanceMode;
    const char* topLevel;  // a line of the performance mode's text
};

class PowerStateTable : public testing::TestWithParam<TableCase> {};

// The states the board's table lists: a boot state first, a performance state with its
// levels, and no line of the table reader refusing a record.
TEST_P(PowerStateTable, ListsTheBoardsStates)
{
    const TableCase& test = GetParam();
    const DeviceHandle handle = StartBoard(test.machine, test.index, test.deviceId);
    ASSERT_NE(handle, 0u);
    std::uint32_t modes = kValueNotWritten;
    ASSERT_EQ(PRAVIK_WM_GetNumWMModes(handle, &modes), PRAVIK_RESULT_OK);
    EXPECT_EQ(modes, test.modes);
    std::uint32_t boot = kValueNotWritten;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &boot, "BOOT"), PRAVIK_RESULT_OK);
    EXPECT_EQ(boot, 0u);
    std::uint32_t performance = kValueNotWritten;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeModeFromName(handle, &performance, "PERF"), PRAVIK_RESULT_OK);
    EXPECT_EQ(performance, test.performanceMode);
    char text[1024] = {};
    ASSERT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, test.performanceMode, 1),
              PRAVIK_RESULT_OK);
    EXPECT_THAT(text, HasSubstr("PERFORMANCE_MODE"));
    EXPECT_THAT(text, HasSubstr(test.topLevel));
    std::uint32_t voltages = 0;
    ASSERT_EQ(PRAVIK_WM_GetVDDCListSize(handle, &voltages), PRAVIK_RESULT_OK);
    EXPECT_GT(voltages, 0u);
    EXPECT_THAT(TableErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PowerStateTable,
    testing::Values(
        TableCase{"Morvane", "farvale", 2, 0x6700, 3, 1, "STATE = 2 : ENG = 500 MHz, MEM = 900 "},
        TableCase{"Felvo", "farvale", 3, 0x6740, 3, 1, "STATE = 0 : ENG = 600 MHz, MEM = 500 "},
        TableCase{"Saquel", "farvale", 4, 0x6840, 3, 1, "STATE = 0 : ENG = 600 MHz, MEM = 500 "},
        TableCase{"Borrak", "gorvale", 0, 0x6798, 3, 1,
                  "STATE = 2 : ENG = 900 MHz, MEM = 1200 MHz"},
        TableCase{"Ziben", "gorvale", 1, 0x6660, 3, 1, "STATE = 2 : ENG = 900 MHz, MEM = 1200 MHz"},
        TableCase{"Lumet", "gorvale", 2, 0x6800, 3, 1, "STATE = 2 : ENG = 950 MHz, MEM = 1200 MHz"},
        TableCase{"Quarn", "gorvale", 3, 0x6600, 3, 1, "STATE = 2 : ENG = 800 MHz, MEM = 900 "},
        TableCase{"Ostrel", "gorvale", 4, 0x6820, 3, 1,
                  "STATE = 2 : ENG = 800 MHz, MEM = 1125 MHz"},
        TableCase{"VarrowDdr3", "varrow", 1, 0x6641, 4, 2,
                  "High Limit : ENG = 700 MHz, MEM = 450  MHz"}),
    [](const testing::TestParamInfo<TableCase>& table) { return table.param.name; });

// The Gorvale boards' boot mode carries the boot VDDC of their firmware information (1050 mV),
// which the family's table writes into the boot level.
struct BootCase {
    const char* name;
    std::uint32_t index;
    std::uint16_t deviceId;
};

class GorvaleBootMode : public testing::TestWithParam<BootCase> {};

TEST_P(GorvaleBootMode, CarriesTheFirmwaresBootVoltage)
{
    const DeviceHandle handle = StartBoard("gorvale", GetParam().index, GetParam().deviceId);
    ASSERT_NE(handle, 0u);
    char text[1024] = {};
    ASSERT_EQ(PRAVIK_WM_QueryWattmodeMode(handle, text, sizeof text, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(text, HasSubstr("BOOT_STATE"));
    EXPECT_THAT(text, HasSubstr("VDDC = 1.0500 V"));
}

INSTANTIATE_TEST_SUITE_P(Boards, GorvaleBootMode,
                         testing::Values(BootCase{"Lumet", 2, 0x6800}, BootCase{"Quarn", 3, 0x6600},
                                         BootCase{"Ostrel", 4, 0x6820}),
                         [](const testing::TestParamInfo<BootCase>& test) {
                             return test.param.name;
                         });

// On the Morvane board the power-state manager runs on the states the device lists: the
// performance mode is set and the boot mode set again, which shuts the manager down.
TEST(PowerStateTable, TheMorvaneBoardChangesToAListedStateAndBack)
{
    const DeviceHandle handle = StartBoard("farvale", 2, 0x6700);
    ASSERT_NE(handle, 0u);
    std::uint32_t mode = kValueNotWritten;
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 0u);
    EXPECT_THAT(LogLines("Disable DPM : ZYM_DisableDynamicStateManagement = 1"),
                testing::SizeIs(1));
    EXPECT_THAT(LogLines("(Error) CFVWattmodeControl"), IsEmpty());
}

struct VrefCase {
    const char* name;
    const char* machine;
    std::uint32_t index;
    std::uint16_t deviceId;
    bool internal;
};

class InternalVref : public testing::TestWithParam<VrefCase> {};

// The GDDR5 boards' receivers take their data and strobe reference at 70 % of the I/O supply
// with no offset; the DDR3 boards' external reference reads as no internal one.
TEST_P(InternalVref, ReadsAsTheBoardSetsIt)
{
    const VrefCase& test = GetParam();
    const DeviceHandle handle = StartBoard(test.machine, test.index, test.deviceId);
    ASSERT_NE(handle, 0u);
    std::uint32_t dq = kValueNotWritten;
    std::uint32_t dqOffset = kValueNotWritten;
    std::uint32_t qs = kValueNotWritten;
    std::uint32_t qsOffset = kValueNotWritten;
    if (!test.internal) {
        EXPECT_EQ(PRAVIK_MC_GetVrefInt(handle, &dq, &dqOffset, &qs, &qsOffset),
                  PRAVIK_RESULT_FAILED);
        EXPECT_EQ(dq, kValueNotWritten);
        return;
    }
    ASSERT_EQ(PRAVIK_MC_GetVrefInt(handle, &dq, &dqOffset, &qs, &qsOffset), PRAVIK_RESULT_OK);
    EXPECT_EQ(dq, 70u);
    EXPECT_EQ(dqOffset, 0u);
    EXPECT_EQ(qs, 70u);
    EXPECT_EQ(qsOffset, 0u);
}

INSTANTIATE_TEST_SUITE_P(Boards, InternalVref,
                         testing::Values(VrefCase{"Felvo", "farvale", 3, 0x6740, true},
                                         VrefCase{"Saquel", "farvale", 4, 0x6840, false},
                                         VrefCase{"Lumet", "gorvale", 2, 0x6800, true},
                                         VrefCase{"Quarn", "gorvale", 3, 0x6600, false},
                                         VrefCase{"Varrow", "varrow", 0, 0x6640, true},
                                         VrefCase{"VarrowDdr3", "varrow", 1, 0x6641, false},
                                         VrefCase{"YarrelGddr5", "yarrel_gddr5", 0, 0x9920, true}),
                         [](const testing::TestParamInfo<VrefCase>& vref) {
                             return vref.param.name;
                         });

struct ChipGroupCase {
    const char* name;
    std::uint32_t index;
    std::uint16_t deviceId;
    double vddc;   // 0: no VDDC regulator
    double vddci;  // 0: no VDDCI regulator
};

class FarvaleChipGroup : public testing::TestWithParam<ChipGroupCase> {};

// The Felvo and Saquel boards: two memory-controller tiles and the regulators their board
// codes name on the regulator line, the memory rail at 1.5 V.
TEST_P(FarvaleChipGroup, AnswersWithItsTilesAndRegulators)
{
    const ChipGroupCase& test = GetParam();
    const DeviceHandle handle = StartBoard("farvale", test.index, test.deviceId);
    ASSERT_NE(handle, 0u);
    std::uint32_t tiles = kValueNotWritten;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(handle, &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, 2u);
    constexpr std::uint32_t kHardware = 1;
    struct Rail {
        std::uint32_t rail;
        double volts;
    };
    for (const Rail& rail : {Rail{0, test.vddc}, Rail{1, test.vddci}, Rail{3, 1.5}}) {
        SCOPED_TRACE(rail.rail);
        double volts = -1.0;
        std::uint32_t method = kValueNotWritten;
        const ExportResult result = PRAVIK_VCTF_GetVoltage(handle, &volts, rail.rail, 0, &method);
        if (rail.volts == 0.0) {
            EXPECT_NE(result, PRAVIK_RESULT_OK);
            continue;
        }
        ASSERT_EQ(result, PRAVIK_RESULT_OK);
        EXPECT_NEAR(volts, rail.volts, 1e-6);
        EXPECT_EQ(method, kHardware);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FarvaleChipGroup,
                         testing::Values(ChipGroupCase{"Felvo", 3, 0x6740, 0.0, 1.0},
                                         ChipGroupCase{"Saquel", 4, 0x6840, 1.1, 0.0}),
                         [](const testing::TestParamInfo<ChipGroupCase>& chip) {
                             return chip.param.name;
                         });

}  // namespace
}  // namespace pravik::test

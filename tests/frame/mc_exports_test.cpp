// The memory-controller exports over a scripted memory-controller control of the test family:
// the selector maps, the fields given back only on success, the register lists, the texts, and
// the results 3 and 4 of ECC, the DMA copy and the memory PLL's spread spectrum.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_memory_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedMcValue = 0xCAFE;

class McExports : public testing::Test {
protected:
    void SetUp() override
    {
        FamilyScript().makeMcControl = [](CGraphicsDevice* device) {
            return std::make_unique<CScriptedMcControl>(device);
        };
        StartWithGpu();
        handle = HandleAt();
        control = static_cast<CScriptedMcControl*>(DeviceAt().GetMCControl());
        ASSERT_NE(control, nullptr);
    }

    DeviceHandle handle = 0;
    CScriptedMcControl* control = nullptr;
};

// Configuration items 1 to 21, GDDR5 functions 1 to 31 and miscellaneous functions 1 to 20
// reach the control as they are; every other number is refused before it.
TEST_F(McExports, SelectorMapsPassTheirRangeAndRefuseTheRest)
{
    struct Case {
        std::uint32_t number;
        std::function<ExportResult(DeviceHandle, std::uint32_t, std::uint32_t*)> call;
        std::string reached;  // empty when refused
    };
    using H = DeviceHandle;
    const auto getConfig = [](H h, std::uint32_t n, std::uint32_t* v) {
        return PRAVIK_MC_GetConfig(h, n, v);
    };
    const auto setConfig = [](H h, std::uint32_t n, std::uint32_t*) {
        return PRAVIK_MC_SetConfig(h, n, 9);
    };
    const auto gddr5 = [](H h, std::uint32_t n, std::uint32_t* v) {
        return PRAVIK_MC_Gddr5Functions(h, n, v, nullptr);
    };
    const auto misc = [](H h, std::uint32_t n, std::uint32_t* v) {
        return PRAVIK_MC_MiscFunctions(h, n, v, nullptr);
    };
    const std::vector<Case> cases = {
        {0, getConfig, ""},
        {1, getConfig, "GetConfig(1)"},
        {21, getConfig, "GetConfig(21)"},
        {22, getConfig, ""},
        {0, setConfig, ""},
        {21, setConfig, "SetConfig(21, 9)"},
        {22, setConfig, ""},
        {0, gddr5, ""},
        {31, gddr5, "Gddr5Functions(31, 51966, null)"},
        {32, gddr5, ""},
        {1, misc, "MiscFunctions(1, 51966, null)"},
        {20, misc, "MiscFunctions(20, 51966, null)"},
        {21, misc, ""},
        {0xFFFFFFFF, misc, ""},
    };
    for (const Case& c : cases) {
        control->calls.clear();
        std::uint32_t value = kUntouchedMcValue;
        const ExportResult result = c.call(handle, c.number, &value);
        if (c.reached.empty()) {
            EXPECT_EQ(result, PRAVIK_RESULT_FAILED) << c.number;
            EXPECT_THAT(control->calls, IsEmpty()) << c.number;
            EXPECT_EQ(value, kUntouchedMcValue) << c.number;
        } else {
            EXPECT_EQ(result, PRAVIK_RESULT_OK) << c.reached;
            EXPECT_THAT(control->calls, ElementsAre(c.reached));
        }
    }
    std::uint32_t value = kUntouchedMcValue;
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 21, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 210u);
}

// The control writes through the copies it gets; the caller's fields change only when it
// succeeds, and a NULL field reaches it as NULL.
TEST_F(McExports, FieldsComeBackOnlyWhenTheOperationSucceeds)
{
    std::array<std::uint32_t, 7> wdly{};
    wdly.fill(7);
    ASSERT_EQ(PRAVIK_MC_SetWdly(handle, &wdly[0], &wdly[1], nullptr, &wdly[3], &wdly[4], &wdly[5],
                                &wdly[6]),
              PRAVIK_RESULT_OK);
    EXPECT_THAT(wdly, ElementsAre(100, 101, 7, 103, 104, 105, 106));
    EXPECT_THAT(control->calls, ElementsAre("SetWdly(7, 7, null, 7, 7, 7, 7)"));

    control->succeeds = false;
    std::uint32_t data = 1;
    std::uint32_t strobe = 2;
    EXPECT_EQ(PRAVIK_MC_GetTerm(handle, &data, &strobe), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(data, 1u);
    EXPECT_EQ(strobe, 2u);
    std::uint32_t value = kUntouchedMcValue;
    EXPECT_EQ(PRAVIK_MC_ReadReg(handle, 0x40, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 3, &value), PRAVIK_RESULT_FAILED);
    std::uint32_t first = kUntouchedMcValue;
    EXPECT_EQ(PRAVIK_MC_DecodeDrv(handle, 5, &first, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedMcValue);
    EXPECT_EQ(first, kUntouchedMcValue);

    control->succeeds = true;
    std::uint32_t enable = 0;
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 11, 12, 13, &enable, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(enable, 103u);
    std::uint32_t dq = 60;
    std::int32_t dqOffset = -3;
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 2, &dq, &dqOffset, nullptr, nullptr), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_DecodeTerm(handle, 5, &first, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(first, 6u);
    EXPECT_EQ(value, 7u);
    EXPECT_THAT(control->calls, testing::IsSupersetOf({"SetAutocal(11, 12, 13, 0, null)",
                                                       "SetVref(2, 60, -3, null, null)"}));
}

// The register lists stop at a register the table does not have: 1, with the entries handled.
TEST_F(McExports, RegisterListsReportTheEntriesHandled)
{
    std::array<std::uint32_t, 4> offsets{};
    std::array<std::uint32_t, 4> instances{};
    std::uint32_t count = 2;
    ASSERT_EQ(PRAVIK_MC_GetRegList(handle, offsets.data(), instances.data(), 1, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 2u) << "as much as the caller has room for";
    EXPECT_THAT(offsets, ElementsAre(0x100, 0x104, 0, 0));

    offsets = {0x100, 0x104, 0xDEAD, 0x10C};
    instances = {1, 2, 3, 4};
    std::array<std::uint32_t, 4> values{};
    count = 4;
    EXPECT_EQ(
        PRAVIK_MC_ReadRegList(handle, offsets.data(), instances.data(), 0, values.data(), &count),
        PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 2u);
    EXPECT_THAT(values, ElementsAre(0x101, 0x106, 0, 0));

    values = {7, 8, 9, 10};
    count = 4;
    EXPECT_EQ(
        PRAVIK_MC_WriteRegList(handle, offsets.data(), instances.data(), values.data(), &count),
        PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 2u);
    count = 4;
    ASSERT_EQ(
        PRAVIK_MC_WriteRegGroup(handle, 0x200, 0x55, offsets.data(), instances.data(), 0, &count),
        PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_THAT(control->calls, testing::Contains("WriteRegList(7 8)"));
    EXPECT_THAT(control->calls, testing::Contains("WriteRegGroup(512, 85, 0, 4)"));
}

TEST_F(McExports, TextsOfTheControlAndTheirNames)
{
    char text[PRAVIK_MC_TEXT_SIZE] = "untouched";
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "A1B1");
    ASSERT_EQ(PRAVIK_MC_RegOffToName(handle, 0x2A, 1, 0, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MC_SEQ_42");
    ASSERT_EQ(PRAVIK_MC_RegOffToGroupName(handle, 0x2A, -1, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MC_SEQ_GROUP");
    std::uint32_t offset = 0;
    ASSERT_EQ(PRAVIK_MC_RegGroupNameToOff(handle, "MC_SEQ_GROUP", &offset, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(offset, 0x108u);
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "2"), PRAVIK_RESULT_OK);
    EXPECT_THAT(control->calls, testing::Contains("SetChannel(\"2\")"));

    control->succeeds = false;
    std::strcpy(text, "untouched");
    EXPECT_EQ(PRAVIK_MC_GetChannel(handle, text), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(text, "untouched") << "what the control wrote before it failed stays out";
    char version[PRAVIK_MC_TEXT_SIZE] = "";
    control->succeeds = true;
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MC_Gddr5Functions(handle, 17, &value, version), PRAVIK_RESULT_OK);
    EXPECT_STREQ(version, "1.02A");
    EXPECT_EQ(value, 17u);
}

TEST_F(McExports, EccAndDmaFailuresGiveThree)
{
    std::uint32_t state = kUntouchedMcValue;
    ASSERT_EQ(PRAVIK_MC_GetGECC(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 1u);
    control->succeeds = false;
    state = kUntouchedMcValue;
    EXPECT_EQ(PRAVIK_MC_GetGECC(handle, &state), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(state, kUntouchedMcValue);
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 1), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0x1000, 0x100, 0x2000, 0x400),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_MC_ResetAsicDll(handle), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(control->calls, testing::Contains("MemoryCopyDMA(4096, 256, 8192, 1024)"));
}

// The status is 1 or 2 as the control says it, and 4 with result 0 for anything else.
TEST_F(McExports, SpreadSpectrumStatusIsFourWhenUnknown)
{
    struct Case {
        bool succeeds;
        std::uint32_t reported;
        std::uint32_t written;
    };
    for (const Case& c :
         {Case{true, 1, 1}, Case{true, 2, 2}, Case{true, 3, 4}, Case{false, 1, 4}}) {
        control->succeeds = c.succeeds;
        control->spreadSpectrumStatus = c.reported;
        std::uint32_t status = kUntouchedMcValue;
        EXPECT_EQ(PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
        EXPECT_EQ(status, c.written) << c.reported;
    }
    control->succeeds = true;
    control->calls.clear();
    EXPECT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(handle, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrum(handle, 30, 0.75), PRAVIK_RESULT_OK);
    EXPECT_THAT(control->calls, ElementsAre("SetMCLKPLLSpreadSpectrumStatus(2)",
                                            "SetMCLKPLLSpreadSpectrum(30, 0.75)"));
    std::uint32_t modulation = 0;
    double depth = 0.0;
    ASSERT_EQ(PRAVIK_MC_GetMCLKPLLSpreadSpectrum(handle, &modulation, &depth), PRAVIK_RESULT_OK);
    EXPECT_EQ(modulation, 30u);
    EXPECT_EQ(depth, 0.5);
}

TEST(McExportsWithoutAControl, GiveOne)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t value = kUntouchedMcValue;
    EXPECT_EQ(PRAVIK_MC_GetGECC(handle, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetGECC(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0, 0, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(handle, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetAdj(handle, &value, nullptr, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedMcValue);
    EXPECT_EQ(PRAVIK_MC_Help(0, 1), PRAVIK_RESULT_FAILED) << "the NULL handle";
}

}  // namespace

// The power-state back end of each family on its shipped machine file, through the exports: a
// change out of the boot mode and back starts the manager, changes the state through the
// family's SMU or SMC (the messages in the sim trace) and, where the family's control does,
// tears the manager down at the boot mode; the library then closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_lifecycle.h"
#include "pravik/frame/pravik_wattmode.h"
#include "tests/support/family_board.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kBootModeIndex = 0;
constexpr std::uint32_t kOtherMode = 1;
constexpr const char* kTornDown =
    "DeinitializeHardwareManager() : deinitialization of hardware manager completed successfully.";

struct BackEndCase {
    const char* name;
    const char* machine;
    std::uint32_t device;   // PRAVIK_GetDevice index
    const char* gpu;        // the GPU's register BAR as the sim trace names it
    std::uint32_t mailbox;  // dword index of the message register of its SMU or SMC
    Words messages;         // sent by the change out of the boot mode and the one back
    // The control that tears the manager down at the boot mode, nullptr where the family's
    // control keeps it for the process.
    const char* tearDown;
};

// The values written to the GPU's register from the trace line on.
Words WritesOf(const BackEndCase& test, std::size_t fromLine)
{
    char written[64];
    std::snprintf(written, sizeof written, "gpu %s WRITE direct offset=0x%X value=", test.gpu,
                  test.mailbox * 4);
    Words values;
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = fromLine; i < trace.size(); ++i) {
        if (trace[i].starts_with(written)) {
            values.push_back(static_cast<std::uint32_t>(
                std::stoul(trace[i].substr(std::string_view(written).size()), nullptr, 16)));
        }
    }
    return values;
}

// The index of the first log line from start on that holds the text; lines.size() for none.
std::size_t LineWith(const std::vector<std::string>& lines, std::size_t start,
                     const std::string& text)
{
    while (start < lines.size() && lines[start].find(text) == std::string::npos) {
        ++start;
    }
    return start;
}

std::vector<std::string> ManagerSteps(const BackEndCase& test)
{
    std::vector<std::string> steps = {"ZYM_Initialize = 1",
                                      "ZYM_EnableDynamicStateManagement : result = 1",
                                      "ZYM_SetPowerState : from = 0, to = 1",
                                      "ZYM_SetPowerState : result = 1",
                                      "ZYM_SetPowerState : from = 1, to = 0",
                                      "ZYM_SetPowerState : result = 1",
                                      "Disable DPM : ZYM_DisableDynamicStateManagement = 1"};
    if (test.tearDown != nullptr) {
        steps.push_back(std::string(test.tearDown) + "::" + kTornDown);
    }
    return steps;
}

constexpr const char* kSorlen = "CSorlenWattmodeControl";

// A Gorvale change with ULV, and a Farvale change, out of the boot mode and back.
const Words kGorvaleMessages = {0x5D, 0x5E, 0x63, 0x41, 0x82, 0x10, 0x80, 0x11, 0x20,
                                0x6E, 0x53, 0x87, 0x59, 0x5E, 0x5E, 0x63, 0x41, 0x82,
                                0x5A, 0x88, 0x54, 0x6F, 0x10, 0x80, 0x11, 0x20, 0x6E,
                                0x53, 0x87, 0x59, 0x63, 0x5A, 0x88, 0x54, 0x6F, 0x84};
const Words kFarvaleMessages = {0x5D,  0x15E, 0x141, 0x115, 0x110, 0x111, 0x120, 0x5E,
                                0x15E, 0x141, 0x115, 0x110, 0x111, 0x120, 0x115, 0x184};

class ShippedBackEnd : public testing::TestWithParam<BackEndCase> {};

TEST_P(ShippedBackEnd, AModeChangeRunsTheManagerThroughTheFamilysController)
{
    const BackEndCase& test = GetParam();
    InstallShippedMachine(test.machine);
    ASSERT_NE(InitializeToFirstDevice(), 0u);
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(test.device, &handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_QueryWattmodeSupport(handle, 3), PRAVIK_RESULT_FAILED)
        << "the display driver runs no power states";
    const std::size_t from = TraceLines().size();
    std::uint32_t mode = 0xFF;
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kOtherMode), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, kOtherMode);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kBootModeIndex), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, kBootModeIndex);
    EXPECT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);

    EXPECT_EQ(WritesOf(test, from), test.messages);
    const std::vector<std::string> lines = LogLines();
    std::size_t at = 0;
    for (const std::string& step : ManagerSteps(test)) {
        at = LineWith(lines, at, step);
        EXPECT_LT(at, lines.size()) << "no \"" << step << "\" in its place in TOOL.LOG";
    }
    if (test.tearDown == nullptr) {
        EXPECT_THAT(LogLines(kTornDown), IsEmpty());
    }
    EXPECT_THAT(LogLines("ZYM_SetPowerState : result = 2"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Families, ShippedBackEnd,
    testing::Values(
        BackEndCase{"Calvik",
                    "calvik",
                    0,
                    "pci[1].bars[1]",
                    0x8B,
                    {0x102, 0x104, 0x104, 0x41, 0x125, 0x104, 0x104, 0x41, 0x102},
                    nullptr},
        BackEndCase{"Mx",
                    "tezlin",
                    0,
                    "pci[1].bars[1]",
                    0x94,
                    {0x62,  0x14E, 0x53, 0x162, 0x104, 0x41,  0x145, 0x162, 0x104, 0x41,
                     0x162, 0x104, 0x41, 0x145, 0x162, 0x104, 0x41,  0x54,  0x14F, 0x63},
                    "CGlentWattmodeControl"},
        // A Glent change messages its SMU only to notify the alternate VDDNB of a state that
        // holds the northbridge in its low p-state, and only on hardware revisions 1 to 32: the
        // Glent's is 0. Boost (which this board lacks) goes by SMU registers, not messages.
        BackEndCase{"Glent", "glent", 0, "pci[1].bars[1]", 0x48, {}, nullptr},
        BackEndCase{"Gorvale", "gorvale", 1, "pci[4].bars[1]", 0x8B, kGorvaleMessages, kSorlen},
        BackEndCase{"Lumet", "gorvale", 2, "pci[6].bars[1]", 0x8B, kGorvaleMessages, kSorlen},
        BackEndCase{"Quarn", "gorvale", 3, "pci[8].bars[1]", 0x8B, kGorvaleMessages, kSorlen},
        // Revision 1 runs without ULV: none of the ULV messages (0x63).
        BackEndCase{"Borrak",
                    "gorvale",
                    0,
                    "pci[2].bars[1]",
                    0x8B,
                    {0x5D, 0x5E, 0x41, 0x82, 0x10, 0x80, 0x11, 0x20, 0x6E, 0x53, 0x87,
                     0x59, 0x5E, 0x5E, 0x41, 0x82, 0x5A, 0x88, 0x54, 0x6F, 0x10, 0x80,
                     0x11, 0x20, 0x6E, 0x53, 0x87, 0x59, 0x5A, 0x88, 0x54, 0x6F, 0x84},
                    kSorlen},
        BackEndCase{"Quist", "farvale", 0, "pci[2].bars[1]", 131, kFarvaleMessages, kSorlen},
        BackEndCase{"Nambre", "farvale", 1, "pci[4].bars[1]", 131, kFarvaleMessages, kSorlen},
        BackEndCase{"Felvo", "farvale", 3, "pci[8].bars[1]", 131, kFarvaleMessages, kSorlen},
        BackEndCase{"Saquel", "farvale", 4, "pci[10].bars[1]", 131, kFarvaleMessages, kSorlen},
        BackEndCase{"VarrowDdr3",
                    "varrow",
                    1,
                    "pci[4].bars[1]",
                    0x94,
                    {0x5D,  0x62,  0x109, 0x14E, 0x150, 0x136, 0x53,  0x87,  0x169, 0x5D,
                     0x145, 0x146, 0x167, 0x5D,  0x14F, 0x151, 0x14E, 0x150, 0x145, 0x146,
                     0x167, 0x16A, 0x88,  0x54,  0x13D, 0x14F, 0x151, 0x135, 0x63,  0x84},
                    kSorlen},
        BackEndCase{"Orlin",
                    "tamsel",
                    0,
                    "pci[2].bars[1]",
                    131,
                    {93, 321, 277, 272, 273, 288, 19, 321, 277, 272, 273, 288, 277},
                    nullptr}),
    [](const testing::TestParamInfo<BackEndCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test

// The voltage tables the image builder lays out: object bytes of the three layouts, the older
// voltage info table, and what the SetVoltage command table answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "pravik/device/command_table_hardware.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"

namespace pravik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(VoltageTables, FirstAndSecondLayoutObjects)
{
    sim::VoltageObjectV1 first;
    first.control = {0x80, 0x96, 0x70, 0xD1, 0x01F0, {3, 4}};
    first.baseLevel = 900;
    first.step = 25;
    first.flag = 1;
    first.baseVID = 2;
    first.vids = {0x10, 0x11};
    EXPECT_THAT(sim::VoltageObjectBytes(first),
                ElementsAreArray(Bytes{1,    28,   0x80, 0x96, 0x70, 0xD1, 0xF0, 0x01, 3,    4,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0x84, 0x03,
                                       25,   0,    2,    1,    2,    0,    0x10, 0x11}));
    sim::VoltageObjectV2 second;
    second.type = sim::kVbiosVDDCI;
    second.control.shifts = {8};
    second.entries = {{0x0102, 950}};
    const Bytes bytes = sim::VoltageObjectBytes(second);
    ASSERT_EQ(bytes.size(), 26u);
    EXPECT_EQ(bytes[1], 26);
    EXPECT_EQ(bytes[18], 1);
    EXPECT_THAT(Bytes(bytes.begin() + 22, bytes.end()), ElementsAre(0x02, 0x01, 0xB6, 0x03));
}

TEST(VoltageTables, ThirdLayoutObjectsAndTheTable)
{
    const Bytes lookup =
        sim::VoltageObjectBytes(sim::VoltageLookupObject{1, 0, 7, 9, 0x1F, {{0x1F, 1100}}});
    EXPECT_THAT(lookup, ElementsAreArray(Bytes{1, 0, 18, 0, 7, 1, 9, 0, 0x1F, 0, 0, 0, 0x1F, 0, 0,
                                               0, 0x4C, 0x04}));
    const Bytes regulator =
        sim::VoltageObjectBytes(sim::VoltageRegulatorObject{4, 5, 0x96, 0x70, 0xD1});
    EXPECT_THAT(regulator, ElementsAreArray(Bytes{4, 3, 8, 0, 5, 0x96, 0x70, 0xD1}));
    const Bytes leakage =
        sim::VoltageObjectBytes(sim::VoltageLeakageObject{1, 0x12, 3, {{1150, 20}}});
    EXPECT_THAT(leakage, ElementsAreArray(Bytes{1, 0x12, 18, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0x7E, 0x04,
                                                0, 0, 20, 0}));
    const Bytes table = sim::VoltageObjectInfoTable(3, 1, {lookup, regulator});
    EXPECT_THAT(Bytes(table.begin(), table.begin() + 4), ElementsAre(30, 0, 3, 1));
    EXPECT_EQ(table.size(), 30u);
}

TEST(VoltageTables, OlderVoltageInfoTable)
{
    EXPECT_THAT(sim::VoltageInfoTableBytes({20, 25, 2, 0x96, 0x70, 0xD1, {0x1A, 0x3B}}),
                ElementsAreArray(Bytes{19, 0, 1, 1, 20, 0, 0, 0, 2, 2, 25, 0, 0x96, 0x70, 0xD1,
                                       0x1A, 0, 0x3B, 0}));
    EXPECT_THROW(sim::VoltageInfoTableBytes({20, 25, 0, 0x96, 0x70, 0xD1, {1}}),
                 std::invalid_argument);
    sim::VoltageObjectV1 object;
    object.vids.assign(256, 0);
    EXPECT_THROW(sim::VoltageObjectBytes(object), std::length_error);
}

// Registers that record what the table writes.
class WrittenRegisters : public CCommandTableHardware {
public:
    void WriteRegister(std::uint32_t index, std::uint32_t value) override { writes[index] = value; }

    std::map<std::uint32_t, std::uint32_t> writes;
};

struct SetVoltageCase {
    const char* name;
    std::uint32_t request;  // type | mode << 8 | level << 16
    std::uint32_t answer;
    bool written;

    friend void PrintTo(const SetVoltageCase& test, std::ostream* out) { *out << test.name; }
};

class SetVoltageTable : public testing::TestWithParam<SetVoltageCase> {};

TEST_P(SetVoltageTable, AnswersOrWritesTheRequest)
{
    const SetVoltageCase& test = GetParam();
    const Bytes image =
        sim::VbiosImageBuilder()
            .SetCommandTableSource(67, sim::SetVoltageTableSource({0x1C0, 1150, {{0xFF01, 1125}}}))
            .Build();
    std::array<std::uint32_t, 1> parameters{test.request};
    CommandTableContext context;
    context.parameterSpace = parameters.data();
    context.parameterSpaceDwords = 1;
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    WrittenRegisters hardware;
    ASSERT_EQ(RunCommandTable(context, 67, hardware), kCommandTableOk);
    EXPECT_EQ(parameters[0], test.answer);
    EXPECT_EQ(hardware.writes.count(0x1C0), test.written ? 1u : 0u);
    if (test.written) {
        EXPECT_EQ(hardware.writes[0x1C0], test.request);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SetVoltageTable,
    testing::Values(SetVoltageCase{"MaximumVDDC", 6, 6 | 1150u << 16, false},
                    SetVoltageCase{"KnownVoltageId", 1 | 6 << 8 | 0xFF01u << 16,
                                   1 | 6 << 8 | 1125u << 16, false},
                    SetVoltageCase{"UnknownVoltageId", 1 | 6 << 8 | 0xFF03u << 16, 1 | 6 << 8,
                                   false},
                    SetVoltageCase{"EntryIndex", 1 | 6 << 8 | 2 << 16, 1 | 6 << 8 | 2 << 16, true},
                    SetVoltageCase{"Millivolts", 4 | 1060u << 16, 4 | 1060u << 16, true}),
    [](const testing::TestParamInfo<SetVoltageCase>& test) { return test.param.name; });

}  // namespace
}  // namespace pravik::test

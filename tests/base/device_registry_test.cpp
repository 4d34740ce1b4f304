// The device-id registry, the family factories and the device-id predicates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <stdexcept>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/tool_exception.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/discovery_fixture.h"

namespace {

using pravik::DeviceFamily;
using pravik::DeviceIdRun;
using pravik::sim::DisplayFunction;
using pravik::sim::HostBridgeFunction;
using pravik::test::CTestGraphicsDevice;
using pravik::test::InstallMachine;

// Both ends belong to the run, hence the + 1: a run whose first and last id are equal has length
// 1. Widening to size_t comes before the subtraction.
std::size_t RunLength(const DeviceIdRun& run)
{
    return std::size_t{run.last} - run.first + 1;
}

TEST(DeviceRegistry, IdRunsCover991IdsWithTheFamilyCounts)
{
    const std::map<DeviceFamily, std::size_t> expected = {
        {DeviceFamily::Ravo, 176},   {DeviceFamily::GV, 192},     {DeviceFamily::FV, 160},
        {DeviceFamily::Tamsel, 128}, {DeviceFamily::Sorlen, 145}, {DeviceFamily::Glent, 64},
        {DeviceFamily::Calvik, 63},  {DeviceFamily::Varrow, 32},  {DeviceFamily::Moxen, 14},
        {DeviceFamily::Tezlin, 16},  {DeviceFamily::Yarrel, 1},
    };
    std::map<DeviceFamily, std::size_t> counted;
    std::size_t total = 0;
    // Starting at 0 with a strict comparison also means that id 0 may not belong to a run.
    std::uint32_t previousLast = 0;
    for (const DeviceIdRun& run : pravik::GetDeviceIdRuns()) {
        EXPECT_LE(run.first, run.last);
        // As each run starts above the end of the one before, no id can be counted twice, and the
        // total is a number of distinct ids.
        EXPECT_GT(run.first, previousLast) << "ascending and apart";
        previousLast = run.last;
        counted[run.family] += RunLength(run);
        total += RunLength(run);
    }
    EXPECT_EQ(total, 991u);
    // Comparing whole maps also fails for a family that has runs but is missing from the table, or
    // the reverse, which the total alone could hide.
    EXPECT_EQ(counted, expected);
}

// Each tag makes a separate function with its own address, so a pointer in the factory map tells
// which registration put it there. The tests compare these pointers and never build a device
// through them.
template <int Tag>
CGraphicsDevice* TaggedFactory(std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t,
                               std::uint32_t, std::uint32_t, std::uint16_t)
{
    return nullptr;
}

TEST(DeviceRegistry, FamilyRegistrationFillsExactlyItsRuns)
{
    pravik::RegisterFamilyFactory(DeviceFamily::Tamsel, TaggedFactory<1>);
    pravik::RegisterFamilyFactory(DeviceFamily::Calvik, TaggedFactory<2>);
    pravik::RegisterFamilyFactory(DeviceFamily::Sorlen, TaggedFactory<3>);
    const pravik::DeviceFactoryMap& map = pravik::GetDeviceFactoryMap();
    // Counts the ids that lead to one factory. The results must equal the family sizes of the run
    // test: 128, 63 and 145.
    const auto idsOf = [&map](pravik::DeviceFactoryFn factory) {
        return std::count_if(map.begin(), map.end(),
                             [factory](const auto& entry) { return entry.second == factory; });
    };
    // Registering replaces what a family registered at load.
    EXPECT_EQ(idsOf(TaggedFactory<1>), 128);
    EXPECT_EQ(idsOf(TaggedFactory<2>), 63);
    EXPECT_EQ(idsOf(TaggedFactory<3>), 145);

    // These ids probe the ends of runs and lone ids. at() throws for a missing id, so a lost entry
    // fails the test as well as a wrong factory does.
    EXPECT_EQ(map.at(0x6880), TaggedFactory<1>);
    EXPECT_EQ(map.at(0x68FF), TaggedFactory<1>);
    EXPECT_EQ(map.at(0x9901), TaggedFactory<2>);
    EXPECT_EQ(map.at(0x9903), TaggedFactory<2>);
    EXPECT_EQ(map.at(0x99AF), TaggedFactory<2>);
    EXPECT_EQ(map.at(0x9470), TaggedFactory<3>);
    // Ids between or beside the runs must have no entry at all. 0x9902, for example, lies between
    // the two registered ids 0x9901 and 0x9903.
    for (const std::uint16_t gap : {0x0000, 0x9902, 0x9471, 0x947F, 0x6900, 0x7100, 0x9990 - 1}) {
        EXPECT_EQ(map.count(gap), 0u) << std::hex << gap;
    }
}

// A test device on a family's id keeps its own factory whichever registration comes first.
TEST(DeviceRegistry, AnIdRegisteredOnItsOwnKeepsItsFactoryAgainstItsFamily)
{
    pravik::RegisterDeviceFactory(0x6701, TaggedFactory<4>);
    // The family comes second here and must fill its other ids, such as the neighbour 0x6700,
    // while stepping over 0x6701.
    pravik::RegisterFamilyFactory(DeviceFamily::FV, TaggedFactory<5>);
    const pravik::DeviceFactoryMap& map = pravik::GetDeviceFactoryMap();
    EXPECT_EQ(map.at(0x6701), TaggedFactory<4>);
    EXPECT_EQ(map.at(0x6700), TaggedFactory<5>);
    EXPECT_EQ(map.at(0x6840), TaggedFactory<5>);
    // Now the other order: 0x6702 has the family's factory by this point and its own registration
    // replaces it. The map reference taken earlier must show the change, so it has to be a live
    // view and not a snapshot.
    pravik::RegisterDeviceFactory(0x6702, TaggedFactory<6>);
    EXPECT_EQ(map.at(0x6702), TaggedFactory<6>);
}

TEST(DeviceRegistry, CreateDeviceFromRegistryPassesTheLocationAndApertures)
{
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), DisplayFunction(3, 2, 1, 0x1002, 0x0FF0)});
    // The devfn is (2 << 3) | 1 = 17, device 2 function 1, matching the display function placed on
    // bus 3. Each aperture arrives as a low and a high half: 0xF0000000 with 0x1 gives
    // 0x1F0000000.
    std::unique_ptr<CGraphicsDevice> device(pravik::CreateDeviceFromRegistry(
        pravik::test::kWorkingId, 3, (2 << 3) | 1, 0xF0000000, 0x1, 0xC0000000, 0x2, 0xE000));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetBusNumber(), 3);
    EXPECT_EQ(device->GetDevFn(), (2 << 3) | 1);
    EXPECT_EQ(device->GetRegisterAperture(), 0x1F0000000u);
    EXPECT_EQ(device->GetMemoryAperture(), 0x2C0000000u);
    EXPECT_EQ(device->GetIOBase(), 0xE000);
    EXPECT_EQ(device->GetDeviceID(), pravik::test::kWorkingId);

    // Two kinds of failure stay apart: an id without a factory gives null, while an id whose
    // device cannot be built lets the exception through to the caller.
    EXPECT_EQ(pravik::CreateDeviceFromRegistry(0x7100, 3, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_THROW(
        pravik::CreateDeviceFromRegistry(pravik::test::kUnbuildableId, 3, 0, 0, 0, 0, 0, 0),
        CToolException);
}

// One row of the predicate table. The name is there for the failure message, since a function
// pointer would print as a bare address.
struct PredicateCase {
    bool (*predicate)(CDevice*);
    const char* name;
    std::uint16_t id;
    bool expected;
};

// Takes the predicate's bare name once and uses it twice, qualified for the pointer and as a
// string for the message.
#define CASE(predicate, id, expected)               \
    PredicateCase                                   \
    {                                               \
        pravik::predicate, #predicate, id, expected \
    }

TEST(DeviceRegistry, PredicatesTestTheirChipRanges)
{
    // Many rows sit on both sides of a range's edge, such as 0x94BF and 0x94C0 or 0x9591 and
    // 0x9592. Predicates may overlap: 0x9470 satisfies both IsKelmoDevice and IsJostraDevice.
    const std::vector<PredicateCase> cases = {
        CASE(IsRuxonDevice, 0x9902, false),
        CASE(IsCalvikDevice, 0x9902, false),
        CASE(IsCalvikDevice, 0x9903, true),
        CASE(IsCalvikDevice, 0x99AF, true),
        CASE(IsDulmoDevice, 0x9591, false),
        CASE(IsDulmoDevice, 0x9592, true),
        CASE(IsEmrikDevice, 0x9596, true),
        CASE(IsEmrikDevice, 0x9594, false),
        CASE(IsKelmoDevice, 0x9470, true),
        CASE(IsJostraDevice, 0x9470, true),
        CASE(IsJostraDevice, 0x9471, true),
        CASE(IsSorlenFamilyDevice, 0x94BF, true),
        CASE(IsSorlenFamilyDevice, 0x94C0, false),
        CASE(IsTamselFamilyDevice, 0x9640, true),
        CASE(IsTamselFamilyDevice, 0x9800, true),
        CASE(IsTamselFamilyDevice, 0x1301, true),
        CASE(IsTamselFamilyDevice, 0x1303, false),
        CASE(IsHobrinDevice, 0x1302, true),
        CASE(IsFaskoAltDevice, 0x950F, true),
        CASE(IsGorvaleFamilyDevice, 0x6640, false),
        CASE(IsGorvaleFamilyDevice, 0x667F, true),
        CASE(IsFarvaleFamilyDevice, 0x685F, true),
        CASE(IsFarvaleFamilyDevice, 0x6780, false),
        CASE(IsVarrowTezlinMoxenYarrelDevice, 0x9920, true),
        CASE(IsVarrowTezlinMoxenYarrelDevice, 0x1313, true),
        CASE(IsVarrowTezlinMoxenYarrelDevice, 0x9840, false),
        CASE(IsMoxenDevice, 0x1308, true),
        CASE(IsLorvikAltDevice, 0x9717, true),
        CASE(IsOrlinDevice, 0x68A0, false),
    };
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), DisplayFunction(1, 0, 0, 0x1002, 0)});
    pravik::sim::PciFunction* config = pravik::sim::ActiveMachine()->Pci().Find({0, 1, 0, 0});
    ASSERT_NE(config, nullptr);
    for (const PredicateCase& c : cases) {
        // One simulated function serves all rows: its 16-bit device id at offset 2 is overwritten
        // before the device is built, so the new device finds the id of its own row.
        config->Write(0x02, 2, c.id);
        CTestGraphicsDevice device(1, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(c.predicate(&device), c.expected) << c.name << " 0x" << std::hex << c.id;
    }
}

#undef CASE

TEST(ToolRoot, ByteSwapReversesByteOrder)
{
    // Whole bytes trade places and the digits inside each byte keep their order: 0x11 moves from
    // the top to the bottom.
    EXPECT_EQ(ByteSwap32(0x11223344), 0x44332211u);
    EXPECT_EQ(ByteSwap16(0xA1B2), 0xB2A1);
}

}  // namespace

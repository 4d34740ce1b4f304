// Clock and power gating of the Glent back end on the simulated board: the enable and disable
// tables, graphics and QVX power gating through the SMU, the multimedia clock tables and the
// display PHYs the display paths use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/glent/glent_smu.h"
#include "tests/powerstate/display_paths.h"
#include "tests/powerstate/glent_smu_fixture.h"
#include "tests/support/sim_machine.h"

// Found by the comparisons of the records' vectors.
static bool operator==(const ZylGlentDisplayPhy& a, const ZylGlentDisplayPhy& b)
{
    return a.present == b.present && a.laneMask == b.laneMask;
}

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kGfxPowerGating = 0x1EB;

class GlentGating : public GlentSmuBoard {
protected:
    // The private record's settings of the tests: the keys' defaults.
    void SetUp() override
    {
        GlentSmuBoard::SetUp();
        ZylGlentPrivateData& data = Private();
        data.gfxIdleThreshold = 19;
        data.cgcgRampDelay = 1;
        data.cgcgRampPercent = 64;
        data.gfxPowerGatingThreshold = 100;
        data.voltageDropThreshold = 1;
        data.gfxPowerGatingParameter = 0x1B60A17;
        data.rcuPowerGatingSeq0 = 0x76543210;
        data.rcuPowerGatingSeq1 = 0xFEDCBA98;
    }
    // Capabilities 0:22, 0:23, 2:5 and 2:25 as given, 1:7 and 1:10 the other way.
    void SetCaps(bool on)
    {
        for (const std::uint32_t cap :
             {ZYM_CAP(0, 22), ZYM_CAP(0, 23), ZYM_CAP(2, 5), ZYM_CAP(2, 25)}) {
            ZYM_PutCap(hwMgr, cap, on);
        }
        ZYM_PutCap(hwMgr, ZYM_CAP(1, 7), !on);
        ZYM_PutCap(hwMgr, ZYM_CAP(1, 10), !on);
    }
    // The table built afresh from its master list with the capabilities now set, and run.
    WM_Result Run(const ZYM_MasterTable& master, ZYM_RuntimeTable& table)
    {
        ZYM_DestroyTable(hwMgr, &table);
        const WM_Result built = ZYM_ConstructTable(hwMgr, &master, &table);
        return built != WM_Result_OK ? built : ZYM_DispatchTable(hwMgr, &table, nullptr, nullptr);
    }
    WM_Result Enable()
    {
        return Run(ZylGlent_EnableClockPowerGatingsMaster, hwMgr->enableClockPowerGatingsTable);
    }
    WM_Result Disable()
    {
        return Run(ZylGlent_DisableClockPowerGatingsMaster, hwMgr->disableClockPowerGatingsTable);
    }
    // The argument register's value at each of the messages.
    void RecordArguments(std::uint32_t address, std::initializer_list<std::uint32_t> messages)
    {
        for (const std::uint32_t message : messages) {
            Smu().SetEffect(message, [this, address, message](const sim::Mailbox::Message&) {
                arguments.push_back({message, SmuRegisters().Read(address)});
            });
        }
    }

    struct Sent {
        std::uint32_t message;
        std::uint32_t argument;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> arguments;
};

// Revisions outside 33 to 64, without QVX power gating: the three stages of graphics power
// gating with their delays, the clock gating periods, and the override bits cleared.
TEST_F(GlentGating, EnablingOnAnEarlyRevision)
{
    SetCaps(true);
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 25));
    SetRegister(0x1B6, 0xABCD0000);
    SetRegister(0x1F4, 0xFFFFFFFF);
    SetRegister(0x1F5, 0xFFFFFFFF);
    SetRegister(0x1DC, 0xF00000FF);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Enable(), 1u);

    EXPECT_EQ(Register(0x1B6), 0xABCD0000u | 1900);  // 19 x 10000 / 100
    EXPECT_EQ(Register(0x1A3), 100u << 9 | 64);      // unit 0
    EXPECT_EQ(Register(0x209), 0x1B60A17u);
    EXPECT_EQ(Register(kGfxPowerGating), 10000u << 8 | 1);  // enabled last
    EXPECT_EQ(Register(0x1DC), 0xF00000FFu | 100 << 8);
    EXPECT_EQ(Register(0x1F4), 0x1A400000u);
    EXPECT_EQ(Register(0x1F5), 0x1000F800u);
    EXPECT_EQ(Register(0x191) & 1u << 7, 1u << 7);
    EXPECT_EQ(SmuRegisters().Read(0x408), 0x76543210u);
    EXPECT_EQ(SmuRegisters().Read(0x40C), 0xFEDCBA98u);
    EXPECT_EQ(SmuRegisters().Read(0x410), 5u << 28 | 11 << 3 | 1);
    EXPECT_EQ(SmuRegisters().Read(0x4A0), 0x320071u);
    EXPECT_EQ(SmuRegisters().Read(0x4A4), 0x320032u);
    EXPECT_EQ(SmuRegisters().Read(0x4A8), 0x320032u);
    EXPECT_EQ(SmuRegisters().Read(0x504), 0u);
    EXPECT_EQ(Messages(), Values(3, 1));
    EXPECT_THAT(RegisterWrites(0x191, from), SizeIs(1));
}

// Revisions 33 to 64: 0x77 in bits 15:8 of 0x410, other delays and the busy word, then QVX
// power gating over it.
TEST_F(GlentGating, EnablingOnALateRevisionWithQvxPowerGating)
{
    SetCaps(true);
    hwMgr->hwRevision = kLateRevision;
    RecordArguments(0x410, {1});
    ASSERT_EQ(Enable(), 1u);
    const std::uint32_t stage = 1 | 4 << 3 | 0x7700;
    EXPECT_THAT(arguments, ElementsAre(Sent{1, 1u << 28 | stage}, Sent{1, 4u << 28 | stage},
                                       Sent{1, 5u << 28 | stage}, Sent{1, 0x20007708u}));
    EXPECT_EQ(SmuRegisters().Read(0x408), 0u);
    EXPECT_EQ(SmuRegisters().Read(0x40C), 0u);
    EXPECT_EQ(SmuRegisters().Read(0x4A0), 0x320071u);
    EXPECT_EQ(SmuRegisters().Read(0x4A4), 0x320032u);
    EXPECT_EQ(SmuRegisters().Read(0x4A8), 0x320032u);
    EXPECT_EQ(SmuRegisters().Read(0x504), 0xA02u);
}

TEST_F(GlentGating, DisablingUndoesTheGating)
{
    SetCaps(true);
    SetRegister(0x191, 0x80);
    SetRegister(kGfxPowerGating, 0x101);
    SetRegister(0x1F4, 0);
    SetRegister(0x1F5, 0);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Disable(), 1u);
    EXPECT_THAT(RegisterWrites(0x191, from), ElementsAre(0u, 0x100u, 0u));
    EXPECT_EQ(Register(kGfxPowerGating), 0x100u);
    EXPECT_EQ(Register(0x1F4), 0xE5BFFFFFu);
    EXPECT_EQ(Register(0x1F5), 0xEFFF07FFu);
    EXPECT_EQ(Messages(), Values{2});  // QVX powered up
}

// With the capabilities the other way, only the empty tasks remain.
TEST_F(GlentGating, WithoutTheCapabilitiesNothingIsGated)
{
    SetCaps(false);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Enable(), 1u);
    ASSERT_EQ(Disable(), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    for (const std::uint32_t index : {0x191u, 0x1A3u, 0x1B6u, 0x1EBu, 0x1F4u, 0x40u}) {
        EXPECT_THAT(RegisterWrites(index, from), IsEmpty()) << index;
    }
}

TEST_F(GlentGating, TheGraphicsPowerGatingSlot)
{
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 10));
    ASSERT_EQ(hwMgr->functions.enableNbPowerGating(hwMgr, 1), 1u);
    EXPECT_EQ(Register(kGfxPowerGating) & 1, 1u);
    ASSERT_EQ(hwMgr->functions.enableNbPowerGating(hwMgr, 0), 1u);
    EXPECT_EQ(Register(kGfxPowerGating) & 1, 0u);
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 10));
    ASSERT_EQ(hwMgr->functions.enableNbPowerGating(hwMgr, 1), 1u);
    EXPECT_EQ(Register(kGfxPowerGating) & 1, 0u);
}

// Blocks 2 to 5 are the video decoder: on powers QVX up and marks it busy, off the other way,
// graphics power gating held off meanwhile. Blocks 1 and 6 have nothing to do, others are not
// blocks.
TEST_F(GlentGating, TheMultimediaClockTables)
{
    SetCaps(true);
    Private().disableGfxPowerGatingInQvx = 1;
    Private().qvxBusy = 0;
    ZYM_RuntimeTable* const tables[] = {&Private().avpClockOnTable,  &Private().avpClockOffTable,
                                        &Private().mmClockOnTable,   &Private().mmClockOffTable,
                                        &Private().idctClockOnTable, &Private().idctClockOffTable};
    for (ZYM_RuntimeTable* table : tables) {
        ZYM_DestroyTable(hwMgr, table);
    }
    for (std::size_t i = 0; i < std::size(tables); ++i) {
        ASSERT_EQ(ZYM_ConstructTable(hwMgr, ZylGlent_MultimediaMasters[i], tables[i]), 1u);
    }
    RecordArguments(0x504, {17});
    SetRegister(kGfxPowerGating, 1);

    ASSERT_EQ(hwMgr->functions.updateClockGating(hwMgr, 2, 0), 1u);
    EXPECT_EQ(Register(kGfxPowerGating) & 1, 0u);
    EXPECT_EQ(Private().qvxBusy, 1u);
    ASSERT_EQ(hwMgr->functions.updateClockGating(hwMgr, 5, 1), 1u);
    EXPECT_EQ(Register(kGfxPowerGating) & 1, 1u);
    EXPECT_EQ(Private().qvxBusy, 0u);
    EXPECT_EQ(Messages(), Values({2, 17, 17, 3}));
    EXPECT_THAT(arguments, ElementsAre(Sent{17, 1}, Sent{17, 0}));

    for (const std::uint32_t block : {1u, 6u, 7u, 0u}) {
        EXPECT_EQ(hwMgr->functions.updateClockGating(hwMgr, block, 1), 1u) << block;
        EXPECT_EQ(hwMgr->functions.updateClockGating(hwMgr, block, 0), 1u) << block;
    }
    EXPECT_THAT(Messages(), SizeIs(4));
}

class GlentDisplayPhys : public GlentGating {
protected:
    void SetPaths(std::vector<KIVO_DisplayEntry> list)
    {
        paths = std::move(list);
        hwMgr->pKIVO->displayList = paths.data();
        hwMgr->pKIVO->displayCount = static_cast<std::uint32_t>(paths.size());
    }
    void TearDown() override
    {
        if (hwMgr != nullptr) {
            hwMgr->pKIVO->displayList = nullptr;
            hwMgr->pKIVO->displayCount = 0;
        }
        GlentGating::TearDown();
    }
    std::vector<ZylGlentDisplayPhy> Phys()
    {
        return {std::begin(Private().displayPhys), std::end(Private().displayPhys)};
    }

    std::vector<KIVO_DisplayEntry> paths;
};

// PHY 2 gathers the lanes of two paths, PHY 5 uses none, a path without a primary is skipped
// whatever its secondary. Powering down gates the unused lanes of the PHYs not using all four
// and target 2; powering up brings target 2 and every PHY in use up.
TEST_F(GlentDisplayPhys, ThePhysOfThePathsArePoweredByTheirLanes)
{
    SetPaths({Path(2, 0x3, 5, 0), Path(-1, 0, 4, 0xF), Path(2, 0xC, -1, 0), Path(7, 0xF, -1, 0)});
    Private().displayPhys[4] = {1, 1};
    ASSERT_EQ(hwMgr->functions.getDisplayPhyAccessInfo(hwMgr), 1u);
    std::vector<ZylGlentDisplayPhy> expected(ZylGlent_DisplayPhys, ZylGlentDisplayPhy{0, 0});
    expected[2] = {1, 0xF};
    expected[5] = {1, 0};
    expected[7] = {1, 0xF};
    EXPECT_EQ(Phys(), expected);

    RecordArguments(0x598, {21, 22});
    RecordArguments(0x59C, {23, 24});
    ASSERT_EQ(hwMgr->functions.powerDownDisplayPhys(hwMgr), 1u);
    EXPECT_THAT(arguments,
                ElementsAre(Sent{21, 5u << 24 | 0xF << 16 | 4 | 2}, Sent{23, 0}, Sent{23, 1}));
    arguments.clear();
    ASSERT_EQ(hwMgr->functions.powerUpDisplayPhys(hwMgr), 1u);
    EXPECT_THAT(arguments, ElementsAre(Sent{24, 0}, Sent{24, 1}, Sent{22, 2u << 24 | 0xF0006},
                                       Sent{22, 5u << 24 | 0xF0006}, Sent{22, 7u << 24 | 0xF0006}));
}

// Turning the flag on powers the PHYs in use down, turning it off powers them up; the same
// setting twice does nothing.
TEST_F(GlentDisplayPhys, TheDisplayPhyFlag)
{
    SetPaths({Path(1, 0x3, -1, 0), Path(6, 0xF, -1, 0)});
    ASSERT_EQ(hwMgr->functions.getDisplayPhyAccessInfo(hwMgr), 1u);
    RecordArguments(0x598, {21, 22});
    ASSERT_EQ(hwMgr->functions.setDisplayPhyFlag(hwMgr, 1), 1u);
    ASSERT_EQ(hwMgr->functions.setDisplayPhyFlag(hwMgr, 1), 1u);
    EXPECT_EQ(Private().displayPhyGatingOn, 1u);
    ASSERT_EQ(hwMgr->functions.setDisplayPhyFlag(hwMgr, 0), 1u);
    ASSERT_EQ(hwMgr->functions.setDisplayPhyFlag(hwMgr, 0), 1u);
    EXPECT_THAT(arguments, ElementsAre(Sent{21, 1u << 24 | 0xF0001}, Sent{21, 6u << 24 | 0xF0001},
                                       Sent{22, 1u << 24 | 0xF0001}, Sent{22, 6u << 24 | 0xF0001}));
    ASSERT_EQ(ZylGlent_SetDisplayPhyGating(hwMgr, 1, 0), 1u);
    EXPECT_EQ(Private().displayPhyGatingOn, 1u);
    EXPECT_THAT(arguments, SizeIs(4));
}

// A PHY id of 8 or more stops the walk with 2 and its report; the PHYs before it stay.
TEST_F(GlentDisplayPhys, ABadPhyIdStopsTheWalk)
{
    const struct {
        KIVO_DisplayEntry bad;
        const char* report;
    } cases[] = {{Path(8, 0x1, -1, 0), "Invalid primary PhyID"},
                 {Path(3, 0x1, 9, 0x2), "Invalid secondary PhyID"}};
    for (const auto& c : cases) {
        SetPaths({Path(1, 0x3, -1, 0), c.bad, Path(6, 0xF, -1, 0)});
        EXPECT_EQ(hwMgr->functions.getDisplayPhyAccessInfo(hwMgr), 2u) << c.report;
        EXPECT_THAT(LogLines(c.report), SizeIs(1));
        EXPECT_EQ(Private().displayPhys[1].present, 1u);
        EXPECT_EQ(Private().displayPhys[6].present, 0u);
    }
    EXPECT_EQ(Private().displayPhys[3].laneMask, 1u);
}

// The host fills no display list: no PHY is in use, and powering down sends only target 2's.
TEST_F(GlentDisplayPhys, WithoutDisplaysOnlyTarget2IsPoweredDown)
{
    Private().displayPhys[3] = {1, 0x3};
    ASSERT_EQ(hwMgr->functions.getDisplayPhyAccessInfo(hwMgr), 1u);
    EXPECT_EQ(Phys(), std::vector<ZylGlentDisplayPhy>(ZylGlent_DisplayPhys, {0, 0}));
    ASSERT_EQ(hwMgr->functions.powerDownDisplayPhys(hwMgr), 1u);
    EXPECT_EQ(Messages(), Values({23, 23}));
}

}  // namespace
}  // namespace pravik::test

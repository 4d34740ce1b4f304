// BACO of the Quillet-generation back ends on the simulated device with the BACO model on its
// control register 0x14E5: entry and exit by the fixed sequence, the fake entry that touches
// nothing, the support query, the BACO power state, and the table-driven command processor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/baco.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/powerstate/baco/baco_hwmgr.h"
#include "pravik/powerstate/common/baco_commands.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::IsEmpty;
using testing::SizeIs;

// GpuOn() takes this register through Byte(), here and in the tests, while BACO_Command entries
// carry the plain index.
constexpr std::uint32_t kBacoHwmgrControl = 0x14E5;
constexpr std::uint32_t kInBaco = 1u << 6;

class TamselBaco : public JostraServices {
protected:
    // The Jostra machine must be started first, because the BACO block is attached to its GPU and
    // uses the active machine's clock.
    void SetUp() override
    {
        StartJostra(BaseImage());
        // Bit 3 of the control register and the status bit kInBaco drive the model. The address
        // pair runs from register 0 to the last byte of register 15, hence the + 3.
        const pravik::sim::Baco::Layout layout{
            Byte(kBacoHwmgrControl), 1u << 3, kInBaco, {{Byte(0), Byte(15) + 3}}};
        baco = &GpuOn().AddBlock<pravik::sim::Baco>(GpuOn(), pravik::sim::ActiveMachine()->Clock(),
                                                    layout, pravik::sim::HandshakeDelay{0, 0});
        // The engine clock's switch to the bus clock answers.
        GpuOn().Poke(Byte(0x183), 0x2);
    }
    // Points at the block added to the simulated GPU, so the fixture must not delete it. It is set
    // anew for each test.
    pravik::sim::Baco* baco = nullptr;
};

TEST_F(TamselBaco, EntryPowersTheChipOffAndExitPowersItOn)
{
    ASSERT_EQ(ZylTamsel_IsInBACOState(Manager()), 0u);
    ASSERT_EQ(ZylTamsel_EnterBACOState(Manager()), 1u);
    EXPECT_TRUE(baco->Off());
    EXPECT_EQ(ZylTamsel_IsInBACOState(Manager()), 1u);
    // The mask leaves out bits 4 to 6, so the in-BACO status is not part of this check: 0x8B means
    // bits 0, 1, 3 and 7 are set and bit 2 is clear.
    EXPECT_EQ(GpuOn().Peek(Byte(kBacoHwmgrControl)) & 0x8F, 0x8Bu);
    EXPECT_THAT(LogLines("Failed to"), IsEmpty());
    EXPECT_THAT(LogLines("Timed out"), IsEmpty());

    // A second entry still answers 1. Only the log line tells it from a real one.
    ASSERT_EQ(ZylTamsel_EnterBACOState(Manager()), 1u);
    EXPECT_THAT(LogLines("Attempt to re-enter BACO."), SizeIs(1));

    ASSERT_EQ(ZylTamsel_ExitBACOState(Manager()), 1u);
    EXPECT_FALSE(baco->Off());
    EXPECT_EQ(ZylTamsel_IsInBACOState(Manager()), 0u);
    // After the exit only bit 2 remains of the masked bits. Bits 5 and 6 are left out of the
    // comparison.
    EXPECT_EQ(GpuOn().Peek(Byte(kBacoHwmgrControl)) & 0x9F, 0x04u);
    EXPECT_THAT(LogLines("Failed to"), IsEmpty());
    ASSERT_EQ(ZylTamsel_ExitBACOState(Manager()), 1u);
    EXPECT_THAT(LogLines("Attempt to re-exit BACO."), SizeIs(1));
}

TEST_F(TamselBaco, AChipThatNeverPowersOffIsReported)
{
    // With this fault the power-off handshake is never answered. Entry still returns 1, so a
    // caller learns of the failure from the log or from the state query, not from the result.
    baco->SetFault(pravik::sim::Handshake::Fault::kNever);
    ASSERT_EQ(ZylTamsel_EnterBACOState(Manager()), 1u);
    EXPECT_THAT(LogLines("Failed to set BACO_ENTRY."), SizeIs(1));
    EXPECT_EQ(ZylTamsel_IsInBACOState(Manager()), 0u);
}

TEST_F(TamselBaco, SkippingTheHardwareTouchesNothing)
{
    Private().bacoFlags = BACO_Flag_SkipHardware;
    // Comparing the trace length before and after both calls catches any traced register access,
    // even one that would leave the values unchanged.
    const std::size_t before = TraceLines().size();
    ASSERT_EQ(ZylTamsel_EnterBACOState(Manager()), 1u);
    ASSERT_EQ(ZylTamsel_ExitBACOState(Manager()), 1u);
    EXPECT_EQ(TraceLines().size(), before);
    EXPECT_THAT(LogLines("Fake Hardware BACO Entry."), SizeIs(1));
    EXPECT_THAT(LogLines("Fake Hardware BACO Exit."), SizeIs(1));
    EXPECT_FALSE(baco->Off());
}

TEST_F(TamselBaco, SupportNeedsTheCapabilityAndBothStrapBits)
{
    EXPECT_EQ(ZylTamsel_IsHwBACOPresent(Manager()), 0u);
    EXPECT_THAT(LogLines("Chip is not BACO Capable part."), SizeIs(1));
    // Register 0x14FF gets bit 31 and 0x1515 gets bit 0 before the query is repeated.
    GpuOn().Poke(Byte(0x14FF), 0x80000000u);
    GpuOn().Poke(Byte(0x1515), 1);
    EXPECT_EQ(ZylTamsel_IsHwBACOPresent(Manager()), 1u);
}

TEST_F(TamselBaco, TheBacoStateTakesTheBestLowLevelInEveryLevel)
{
    // The back end's state lies directly behind the common header, so one zeroed buffer holds
    // both. Starting from zero shows that the values checked below were written by the patch.
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylJostraPowerState), 0);
    auto* state = reinterpret_cast<ZYM_PowerState*>(bytes.data());
    auto& levels = *reinterpret_cast<ZylJostraPowerState*>(bytes.data() + sizeof(ZYM_PowerState));
    // The flags also carry link settings: the 4 from bit 16 up comes back as pcieLanes, and the 2
    // at bit 24 goes with pcieGen2 being 1. Without a distance and a level the patch answers 2.
    Private().bacoFlags = 2u << 24 | 4u << 16;
    EXPECT_EQ(ZylTamsel_PatchBACOState(Manager(), state), 2u);

    Private().bacoDistance = 50;
    // The second value, 30000, becomes the engine clock and the third, 950, the vddc of all three
    // levels.
    Private().bacoLevel = {15000, 30000, 950, 1000, 0, 0, 0};
    ASSERT_EQ(ZylTamsel_PatchBACOState(Manager(), state), 1u);
    EXPECT_EQ(levels.magic, ZylJostra_Magic);
    EXPECT_EQ(state->pcieLanes, 4u);
    for (const ZylJostraPerformanceLevel* level : {&levels.low, &levels.medium, &levels.high}) {
        EXPECT_EQ(level->engineClock, 30000u);
        EXPECT_EQ(level->vddc, 950);
        EXPECT_EQ(level->pcieGen2, 1u);
    }
    ASSERT_EQ(ZylTamsel_SetBACOFlag(Manager(), 1), 1u);
    EXPECT_EQ(Private().bacoFlags & BACO_Flag_Requested, BACO_Flag_Requested);
}

// Builds one table entry. Shift and the check fields stay zero unless a test sets them afterwards,
// and the zeroed struct keeps the text terminated even when strncpy cuts it short.
BACO_Command Command(std::uint32_t type, std::uint32_t index, std::uint32_t mask,
                     std::uint32_t value, std::uint32_t count, const char* text)
{
    BACO_Command command{};
    command.type = type;
    command.registerIndex = index;
    command.mask = mask;
    command.value = value;
    command.count = count;
    std::strncpy(command.text, text, sizeof command.text - 1);
    return command;
}

TEST_F(TamselBaco, TheCommandProcessorRunsItsTableUntilACheckFails)
{
    // An empty table succeeds, even with a null pointer.
    EXPECT_EQ(BACO_ProcessCommandTable(Manager()->pKIVO, 0, nullptr, 0), 1u);

    GpuOn().Poke(Byte(0x300), 0xFF00);
    std::vector<BACO_Command> table = {
        Command(BACO_Command_Write, 0x301, 0, 0x12, 0, "write"),
        Command(BACO_Command_ReadModifyWrite, 0x300, 0x0F00, 0x5, 0, "modify"),
        Command(BACO_Command_Delay, 0, 0, 0, 2, "delay"),
        Command(BACO_Command_Poll, 0x300, 0xFF, 0x12, 0xFFFFFFFF, "poll %s %n"),
        Command(BACO_Command_Write, 0x302, 0, 1, 0, "not reached"),
    };
    // The value is shifted into the masked field: 0xFF00 without 0x0F00 is 0xF000, and 5 << 8 adds
    // 0x500, giving 0xF500.
    table[1].shift = 8;
    // The low byte of 0x300 stays 0 after the modify step, so it can never equal 0x12. The poll
    // entry fails and the write to 0x302 behind it is not run.
    table[3].check = 1;
    table[3].checkMask = 0xFF;
    table[3].checkValue = 0x12;
    EXPECT_EQ(BACO_ProcessCommandTable(Manager()->pKIVO, static_cast<std::uint32_t>(table.size()),
                                       table.data(), BACO_Flag_Trace),
              0u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x301)), 0x12u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x300)), 0xF500u);
    EXPECT_EQ(GpuOn().Peek(Byte(0x302)), 0u);
    // The entry's text must be logged as data, not used as a format string: its %s and %n come out
    // unchanged.
    EXPECT_THAT(LogLines("poll %s %n Failed"), SizeIs(1));
    EXPECT_THAT(LogLines("*** BACO process command table failed."), SizeIs(1));
}

}  // namespace

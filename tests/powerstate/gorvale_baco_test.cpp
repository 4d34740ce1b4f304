// BACO of the Gorvale back end on a simulated device with the Gorvale BACO model on 0x14E5:
// entry and exit by the command tables (the register writes and the traced table texts), the
// fake entry that touches nothing, the second entry and exit, a chip that never powers off, and
// the capability strap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/base/tool_log.h"
#include "pravik/platform/sim/gorvale/gorvale_powertune_blocks.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/powerstate/gorvale/gorvale_baco.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kGorvaleBacoControl = 0x14E5;

class GorvaleBaco : public JostraServices {
protected:
    void SetUp() override
    {
        StartJostra(BaseImage());
        baco = &GpuOn().AddBlock<pravik::sim::GorvaleBaco>(
            GpuOn(), pravik::sim::ActiveMachine()->Clock(),
            std::vector<pravik::sim::Baco::Range>{{Byte(0), Byte(15) + 3}},
            pravik::sim::HandshakeDelay{0, 0});
    }
    KIVO_Context* Host() { return Manager()->pKIVO; }

    pravik::sim::GorvaleBaco* baco = nullptr;
};

TEST_F(GorvaleBaco, EntryAndExitWriteTheControlRegisterInTableOrder)
{
    ASSERT_EQ(ZylGorvale_IsInBACO(Host()), 0u);
    const std::size_t start = TraceLines().size();
    ASSERT_EQ(ZylGorvale_EnterBACOWithFlags(Host(), 0), 1u);
    EXPECT_TRUE(baco->Off());
    EXPECT_EQ(ZylGorvale_IsInBACO(Host()), 1u);
    // Hang protection, enable, bus clock off, isolation cleared twice, power off; the status
    // bits the chip shows while on are written back and dropped.
    EXPECT_THAT(RegisterWrites(kGorvaleBacoControl, start),
                ElementsAre(0x1F20u, 0x1F21u, 0x1F23u, 0x1F23u, 0x1F23u, 0x1F2Bu));
    EXPECT_THAT(RegisterWrites(0x23C, start), ElementsAre(0x600u, 0x603u));
    EXPECT_EQ(GpuOn().Peek(Byte(0x181)) & 0x800000u, 0u);

    const std::size_t entered = TraceLines().size();
    ASSERT_EQ(ZylGorvale_ExitBACOWithFlags(Host(), 0), 1u);
    EXPECT_FALSE(baco->Off());
    EXPECT_EQ(ZylGorvale_IsInBACO(Host()), 0u);
    EXPECT_THAT(RegisterWrites(kGorvaleBacoControl, entered),
                ElementsAre(0x7Bu, 0x79u, 0x71u, 0x1E35u, 0x1EB5u, 0x1EA5u, 0x1F85u, 0x1F84u));
    EXPECT_EQ(GpuOn().Peek(Byte(kGorvaleBacoControl)), 0x84u);
    EXPECT_THAT(LogLines("BACO"), IsEmpty());
}

TEST_F(GorvaleBaco, TheTraceFollowsEveryTableInOrder)
{
    std::vector<std::string> texts;
    for (const BACO_CommandTable& table : ZylGorvale_BacoEntryTables) {
        for (std::uint32_t i = 0; i < table.count; ++i) {
            texts.emplace_back(table.commands[i].text);
        }
    }
    ASSERT_EQ(texts.size(), 53u);
    GetRegistryStore(0)->WriteValue("WM_LogSeverityEnabled", 7);
    WM_InitializeDebugSettings(nullptr);
    ASSERT_EQ(ZylGorvale_EnterBACOWithFlags(Host(), BACO_Flag_Trace), 1u);
    ASSERT_EQ(ZylGorvale_ExitBACOWithFlags(Host(), BACO_Flag_Trace), 1u);
    for (std::uint32_t i = 0; i < ZylGorvale_BacoExitTable.count; ++i) {
        texts.emplace_back(ZylGorvale_BacoExitTable.commands[i].text);
    }
    // The texts carry no line ends: each is found after the one before it.
    std::string log;
    for (const std::string& line : LogLines()) {
        log += line;
    }
    std::size_t at = 0;
    for (const std::string& text : texts) {
        at = log.find(text, at);
        ASSERT_NE(at, std::string::npos) << text;
        at += text.size();
    }
    EXPECT_THAT(LogLines("Entering BACO..."), SizeIs(1));
    EXPECT_THAT(LogLines("Exiting BACO..."), SizeIs(1));
    EXPECT_THAT(LogLines("BACO_CNTL = 0x"), SizeIs(23));
}

TEST_F(GorvaleBaco, FakeAndRepeatedTransitionsTouchNothing)
{
    const std::size_t before = TraceLines().size();
    EXPECT_EQ(ZylGorvale_EnterBACOWithFlags(Host(), BACO_Flag_SkipHardware), 1u);
    EXPECT_EQ(ZylGorvale_ExitBACOWithFlags(Host(), BACO_Flag_SkipHardware), 1u);
    EXPECT_EQ(TraceLines().size(), before);
    EXPECT_THAT(LogLines("Fake Hardware BACO Entry."), SizeIs(1));
    EXPECT_THAT(LogLines("Fake Hardware BACO Exit."), SizeIs(1));

    EXPECT_EQ(ZylGorvale_ExitBACOWithFlags(Host(), 0), 1u);
    EXPECT_THAT(LogLines("Attempt to re-exit BACO."), SizeIs(1));
    ASSERT_EQ(ZylGorvale_EnterBACOWithFlags(Host(), 0), 1u);
    const std::size_t entered = TraceLines().size();
    EXPECT_EQ(ZylGorvale_EnterBACOWithFlags(Host(), 0), 1u);
    EXPECT_THAT(LogLines("Attempt to re-enter BACO."), SizeIs(1));
    EXPECT_THAT(RegisterWrites(kGorvaleBacoControl, entered), IsEmpty());
    EXPECT_TRUE(baco->Off());
}

TEST_F(GorvaleBaco, AChipThatNeverPowersOffEndsItsUnlimitedPoll)
{
    baco->SetFault(pravik::sim::Handshake::Fault::kNever);
    // The wait for the mode bit gives up after its bounded polls and the table goes on; the
    // polls' debug lines are not logged.
    CToolLog::Instance()->SetVerbosity(2);
    EXPECT_EQ(ZylGorvale_EnterBACOWithFlags(Host(), 0), 1u);
    EXPECT_FALSE(baco->Off());
    EXPECT_EQ(ZylGorvale_IsInBACO(Host()), 0u);
}

TEST_F(GorvaleBaco, TheStrapNamesACapablePart)
{
    EXPECT_EQ(ZylGorvale_IsHwBACOPresentOn(Host()), 0u);
    EXPECT_THAT(LogLines("Chip is not BACO Capable part."), SizeIs(1));
    GpuOn().Poke(Byte(0x14D7), 1u << 5);
    EXPECT_EQ(ZylGorvale_IsHwBACOPresentOn(Host()), 1u);
}

}  // namespace

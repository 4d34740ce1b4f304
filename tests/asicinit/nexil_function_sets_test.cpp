// The function sets A to D through PRAVIK_InitializeDevice on simulated boards: the whole
// run succeeds and marks the ASIC, the closing lists' key writes reach the GPU, a busy engine
// fails the run, and set A's link-speed change goes through the port registers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/asicinit/host/dravo_callbacks.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "tests/asicinit/nexil_device_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

struct RegisterWrite {
    std::uint32_t index;
    std::vector<std::uint32_t> values;
};

struct SetCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t portControl;  // port register 0xA0 after the run
    std::vector<RegisterWrite> writes;
    std::uint32_t portControlAddress = 0xA0;  // its address behind the port pair
};

class InitializeDeviceSets : public testing::TestWithParam<SetCase> {};

TEST_P(InitializeDeviceSets, TheClosingListRunsToItsEnd)
{
    NexilBoard board;
    board.deviceId = GetParam().deviceId;
    const DeviceHandle handle = StartNexilBoard(board);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits | kNexilInitDone);
    EXPECT_THAT(LogLines(kNexilRunLine), SizeIs(1));
    EXPECT_THAT(LogLines(kNexilLibraryFailedLine), IsEmpty());
    EXPECT_THAT(RegisterWrites(0xB02), ElementsAre(0x82u));
    EXPECT_THAT(RegisterWrites(0xB03), ElementsAre(0xFFFFFFFFu));
    for (const RegisterWrite& write : GetParam().writes) {
        EXPECT_THAT(RegisterWrites(write.index), ElementsAreArray(write.values))
            << std::hex << write.index;
    }
    EXPECT_EQ(NexilBoardSpaces().Port().Read(GetParam().portControlAddress),
              GetParam().portControl);
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u);
}

// Set D's final list: the golden list's first and last triples and a tile mode at the adapter
// set-up, the RLC stopped, its image streamed from address 0 and the RLC started again.
const std::vector<RegisterWrite> kSetDWrites = {
    {0x3108, {0xFFFFFFFC, 0xFFFFFFFF}},  // the golden value, then the medium grain's disable
    {0x31E7, {0x7FAF}},
    {0x2644, {0x00800150}},
    {0x2008, {0x4, 0}},
    {0x30C0, {0, 1}},
    {0x30E2, {0}},
    {0x30E3,
     {0x52430001, 0x00000008, 0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555,
      0x66666666}},
};
constexpr std::uint32_t kSetDPortControl = 0x100100A0;

const SetCase kSetCases[] = {
    {"SetA",
     kSetAAsic,
     0x7700,
     {{0x2008, {0x4, 0}},      // the reset pulse
      {0x30C0, {0, 1}},        // the controller halted, then restarted
      {0x2645, {0x00802150}},  // a tile mode of type 1 with the row code
      {0x2B10, {0x102}},       // the golden list's plain write
      {0x3105, {0x10101010}},  // graphics power gating on
      {0x30CC, {0x1, 0x2001, 0x4001, 0x6001}}}},
    {"SetB",
     kSetBAsic,
     0x18300,
     {{0xFC0, {0, 1}},
      {0xFCC, {0x1, 0x2001}},
      {0x263F, {0}},
      {0x2F5, {0x02010001}},
      {0x809, {0x00FF00C0}},  // the frame buffer placed at 0xC0000000 for the 1 GB aperture
      {0xB01, {0x00C00000}},
      {0xC9, {0}},  // the VGA base, 0 before, moved to the frame buffer's start
      {0xC4, {0xC0000000}}}},
    {"SetBFamily100", kSetB100Asic, 0x7700, {{0xFC0, {0, 1}}, {0x1503, {0}}}},
    {"SetC", kSetCAsic, 0x7700, {{0xFC0, {0, 1}}, {0x362E, {0x02011003}}, {0x1503, {0}}}},
    {"SetCIntegrated",
     kSetCIntegratedAsic,
     0x7700,
     {{0xFC0, {0, 0x200, 0x280, 0x8000280, 0x8000381}}, {0x362E, {0x02010001}}, {0x1503, {}}}},
    {"SetD", kSetDAsic, 0x7700, kSetDWrites, kSetDPortControl},
    {"SetD130", kSetD130Asic, 0x7700, kSetDWrites, kSetDPortControl},
    {"SetDIntegrated", kSetDIntegratedAsic, 0x7700, kSetDWrites, kSetDPortControl},
};

INSTANTIATE_TEST_SUITE_P(Families, InitializeDeviceSets, testing::ValuesIn(kSetCases),
                         [](const auto& test) { return std::string(test.param.name); });

class InitializeDeviceBusy : public testing::TestWithParam<std::uint16_t> {};

TEST_P(InitializeDeviceBusy, ABusyGraphicsEngineFailsTheRunAndLeavesItUnmarked)
{
    NexilBoard board;
    board.deviceId = GetParam();
    board.registers = {{0x2004, 0x80000000}};
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 1u);
    EXPECT_THAT(LogLines(kNexilLibraryFailedLine), SizeIs(1));
    EXPECT_THAT(LogLines(kNexilRunLine), IsEmpty());
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits);
    EXPECT_THAT(RegisterWrites(0xB02), IsEmpty()) << "the list stopped before";
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Families, InitializeDeviceBusy,
                         testing::Values(kSetAAsic, kSetBAsic, kSetCAsic, kSetCIntegratedAsic,
                                         kSetDAsic, kSetDIntegratedAsic));

// The link-speed step of sets A and D with "ForcePcieLinkSpeed" = 2 on a link that supports the
// second speed (port register 0xA4 bits 19:18, at 0x100100A4 on set D): from the first speed the
// port changes; at the second speed nothing is asked.
struct LinkSpeedCase {
    const char* name;
    std::uint32_t speedControl;
    std::uint32_t changes;
    std::uint16_t deviceId = kSetAAsic;
    std::uint32_t speedRegister = 0xA4;
};

class InitializeDeviceLinkSpeed : public testing::TestWithParam<LinkSpeedCase> {};

TEST_P(InitializeDeviceLinkSpeed, TheForcedSpeedIsTrainedThroughThePort)
{
    NexilBoard board;
    board.options = "ForcePcieLinkSpeed = 2\n";
    board.deviceId = GetParam().deviceId;
    const DeviceHandle handle = StartNexilBoard(board);
    NexilBoardSpaces().Port().Write(GetParam().speedRegister, GetParam().speedControl);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilBoardSpaces().Port().SpeedChanges(), GetParam().changes);
    EXPECT_EQ(NexilBoardSpaces().Port().Read(GetParam().speedRegister) >> 13 & 3u, 1u)
        << "the second speed";
    if (GetParam().changes != 0) {
        EXPECT_THAT(RegisterWrites(0x1022), ElementsAre(0x2u)) << "the target in link control 2";
    } else {
        EXPECT_THAT(RegisterWrites(0x1022), IsEmpty());
    }
}

const LinkSpeedCase kLinkSpeedCases[] = {
    {"FromTheFirstSpeed", 0xC0000, 1},
    {"AlreadyAtTheSecond", 0xC0000 | 1u << 13, 0},
    {"SetDFromTheFirstSpeed", 0xC0000, 1, kSetDAsic, 0x100100A4},
    {"SetDAlreadyAtTheSecond", 0xC0000 | 1u << 13, 0, kSetDAsic, 0x100100A4},
};

INSTANTIATE_TEST_SUITE_P(Cases, InitializeDeviceLinkSpeed, testing::ValuesIn(kLinkSpeedCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Set B's bus step: each link-width preparation that programs the root (register 0x11, here
// for a maximum read request of 128 bytes) is followed, with the audio function as the second
// port, by the bridge-reset check. A bridge whose status (dword 0x151E bit 0) stays set is reset
// through the root port, three rounds in each of the run's two bus steps, and the link step runs
// again after each reset except on family 100; a bridge that clears gets its registers back.
struct BridgeCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t bridgeStatus;
    std::vector<std::uint32_t> checkWrites;  // dword 0x151C
    std::size_t resets;
    std::size_t rootWrites;
};

class InitializeDeviceBridgeReset : public testing::TestWithParam<BridgeCase> {};

TEST_P(InitializeDeviceBridgeReset, AStuckBridgeIsResetAndTheLinkPreparedAgain)
{
    NexilBoard board;
    board.deviceId = GetParam().deviceId;
    board.registers = {{0x151E, GetParam().bridgeStatus}};
    const DeviceHandle handle = StartNexilBoard(board);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits | kNexilInitDone);
    EXPECT_THAT(RegisterWrites(0x151C), ElementsAreArray(GetParam().checkWrites));
    EXPECT_THAT(RegisterWrites(0x21B6), SizeIs(GetParam().resets));
    EXPECT_THAT(TraceLines("PCI_WRITE bus=0x0 device=0x1 function=0x0 width=2 reg=0x3E data=0x40 "),
                SizeIs(GetParam().resets))
        << "the root port's secondary-bus reset";
    EXPECT_THAT(RegisterWrites(0x0D), SizeIs(GetParam().rootWrites)) << "the root registers' data";
}

const std::vector<std::uint32_t> kSixChecks(6, 0x201);

const BridgeCase kBridgeCases[] = {
    {"ABridgeThatClearsGetsItsRegistersBack", kSetBAsic, 0, {0x201, 0, 0x201, 0}, 0, 2},
    {"AStuckBridgeIsResetThreeTimesInEachBusStep", kSetBAsic, 1, kSixChecks, 6, 12},
    {"Family100SkipsTheLinkStepAfterTheReset", kSetB100Asic, 1, kSixChecks, 6, 6},
};

INSTANTIATE_TEST_SUITE_P(Cases, InitializeDeviceBridgeReset, testing::ValuesIn(kBridgeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Set D's RLC image lands in the RLC's microcode RAM from address 0 on each of its families, and
// the closing step sets bit 8 of configuration dword 24 through the mirror on the discrete ones
// (the audio function's selector, devfn 1 >> 5, is the display function's copy 0 as well).
struct SetDBoardCase {
    std::uint16_t deviceId;
    std::uint32_t functionBit8;
};

class InitializeDeviceSetD : public testing::TestWithParam<SetDBoardCase> {};

TEST_P(InitializeDeviceSetD, TheRlcImageIsStreamedAndTheMirrorReachesCopy0)
{
    NexilBoard board;
    board.deviceId = GetParam().deviceId;
    const DeviceHandle handle = StartNexilBoard(board);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    pravik::sim::IndexedStore& ram = NexilBoardSpaces().RlcRam();
    const std::uint32_t image[] = {0x52430001, 0x00000008, 0x11111111, 0x22222222,
                                   0x33333333, 0x44444444, 0x55555555, 0x66666666};
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(ram.Read(i), image[i]) << i;
    }
    EXPECT_EQ(ram.Read(8), 0u) << "nothing past the image";
    ASSERT_NE(NexilSetDMirror(), nullptr);
    EXPECT_EQ(NexilSetDMirror()->Peek(0, (0x1000 + 24) * 4), GetParam().functionBit8);
    EXPECT_EQ(NexilSetDMirror()->Peek(1, (0x1000 + 24) * 4), 0u);
}

INSTANTIATE_TEST_SUITE_P(Families, InitializeDeviceSetD,
                         testing::Values(SetDBoardCase{kSetDAsic, 0x100},
                                         SetDBoardCase{kSetD130Asic, 0x100},
                                         SetDBoardCase{kSetDIntegratedAsic, 0}));

// Family 130 has the video decoder and encoder, the SAMU and the ACP: the last four steps set
// their clocks through command table 60 (the board's answers post divider 3) and the SMC, and
// wake the SAMU. Without the table the list stops there and the run fails.
TEST(InitializeDeviceSetDClocks, TheMultimediaClocksAreSetThroughCommandTable60)
{
    NexilBoard board;
    board.deviceId = kSetD130Asic;
    const DeviceHandle handle = StartNexilBoard(board);
    NexilBoardSpaces().Smc().Write(0xC05000A4, 0x1FF);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    for (const std::uint32_t control :
         {0xC05000A4u, 0xC050009Cu, 0xC05000ACu, 0xC05000E4u, 0xC05000DCu}) {
        EXPECT_EQ(NexilBoardSpaces().Smc().Read(control) & 0x17Fu, 3u) << std::hex << control;
    }
    EXPECT_EQ(NexilBoardSpaces().Samu().Read(1) & 0x20u, 0x20u) << "the SAMU woken";
}

TEST(InitializeDeviceSetDClocks, WithoutTheClockTableTheRunFails)
{
    NexilBoard board;
    board.deviceId = kSetD130Asic;
    board.commandTables.clear();
    const DeviceHandle handle = StartNexilBoard(board);
    EXPECT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 1u);
    EXPECT_THAT(LogLines(kNexilLibraryFailedLine), SizeIs(1));
    EXPECT_EQ(NexilScratch(), kNexilOtherScratchBits);
    EXPECT_THAT(RegisterWrites(0xB02), ElementsAre(0x82u)) << "the list ran up to the clocks";
}

}  // namespace

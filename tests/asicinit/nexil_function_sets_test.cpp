// The function sets A, B and C through PRAVIK_InitializeDevice on simulated boards: the whole
// run succeeds and marks the ASIC, the closing lists' key writes reach the GPU, a busy engine
// fails the run, and set A's link-speed change goes through the port registers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/asicinit/dravo_callbacks.h"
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

constexpr std::uint32_t kOtherBits = 0x80000003;
const char kRunLine[] = "CNexilControl::NexilInit() - Nexil_Initialize() successfully completed.";
const char kLibraryFailed[] = "CNexilControl::NexilInit() - Nexil_Initialize() failed!";

struct RegisterWrite {
    std::uint32_t index;
    std::vector<std::uint32_t> values;
};

struct SetCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t portControl;  // port register 0xA0 after the run
    std::vector<RegisterWrite> writes;
};

class InitializeDeviceSets : public testing::TestWithParam<SetCase> {};

TEST_P(InitializeDeviceSets, TheClosingListRunsToItsEnd)
{
    NexilBoard board;
    board.deviceId = GetParam().deviceId;
    const DeviceHandle handle = StartNexilBoard(board);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilScratch(), kOtherBits | kNexilInitDone);
    EXPECT_THAT(LogLines(kRunLine), SizeIs(1));
    EXPECT_THAT(LogLines(kLibraryFailed), IsEmpty());
    EXPECT_THAT(RegisterWrites(0xB02), ElementsAre(0x82u));
    EXPECT_THAT(RegisterWrites(0xB03), ElementsAre(0xFFFFFFFFu));
    for (const RegisterWrite& write : GetParam().writes) {
        EXPECT_THAT(RegisterWrites(write.index), ElementsAreArray(write.values))
            << std::hex << write.index;
    }
    EXPECT_EQ(NexilBoardSpaces().Port().Read(0xA0), GetParam().portControl);
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u);
}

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
    EXPECT_THAT(LogLines(kLibraryFailed), SizeIs(1));
    EXPECT_THAT(LogLines(kRunLine), IsEmpty());
    EXPECT_EQ(NexilScratch(), kOtherBits);
    EXPECT_THAT(RegisterWrites(0xB02), IsEmpty()) << "the list stopped before";
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Families, InitializeDeviceBusy,
                         testing::Values(kSetAAsic, kSetBAsic, kSetCAsic, kSetCIntegratedAsic));

// Set A's link-speed step with "ForcePcieLinkSpeed" = 2 on a link that supports the second
// speed (port register 0xA4 bits 19:18): from the first speed the port changes; at the
// second speed nothing is asked.
struct LinkSpeedCase {
    const char* name;
    std::uint32_t speedControl;
    std::uint32_t changes;
};

class InitializeDeviceLinkSpeed : public testing::TestWithParam<LinkSpeedCase> {};

TEST_P(InitializeDeviceLinkSpeed, TheForcedSpeedIsTrainedThroughThePort)
{
    NexilBoard board;
    board.options = "ForcePcieLinkSpeed = 2\n";
    const DeviceHandle handle = StartNexilBoard(board);
    NexilBoardSpaces().Port().Write(0xA4, GetParam().speedControl);
    ASSERT_EQ(PRAVIK_InitializeDevice(handle, 0x4), 0u);
    EXPECT_EQ(NexilBoardSpaces().Port().SpeedChanges(), GetParam().changes);
    EXPECT_EQ(NexilBoardSpaces().Port().Read(0xA4) >> 13 & 3u, 1u) << "the second speed";
    if (GetParam().changes != 0) {
        EXPECT_THAT(RegisterWrites(0x1022), ElementsAre(0x2u)) << "the target in link control 2";
    } else {
        EXPECT_THAT(RegisterWrites(0x1022), IsEmpty());
    }
}

const LinkSpeedCase kLinkSpeedCases[] = {
    {"FromTheFirstSpeed", 0xC0000, 1},
    {"AlreadyAtTheSecond", 0xC0000 | 1u << 13, 0},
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
    EXPECT_EQ(NexilScratch(), kOtherBits | kNexilInitDone);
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

}  // namespace

// The Lorvik clock control on a simulated Lorvik board with its northbridge: the side-port
// memory clock read from the divider set that drives it and changed by switching over to the
// other set, and the engine clock from the Gearlift registers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/hex_field.h"
#include "pravik/families/ravo/lorvik_clock_control.h"
#include "pravik/platform/sim/ravo/lorvik_northbridge.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// These are indexes in the northbridge's nb_mc space, not GPU registers. Register 7 holds the
// dividers of set A, register 11 those of set B, and register 9 chooses between them.
constexpr std::uint32_t kPllControl2 = 7;
constexpr std::uint32_t kFrequencyControl = 9;
constexpr std::uint32_t kDividerControl = 11;
// Clear means set A drives the clock. Bit 0 of the same register is held on while the driving set
// is exchanged.
constexpr std::uint32_t kSelectSetB = 1u << 1;
// The divider fields (F1 - 1, F2 - 1, R - 1, P - 1) of two table entries.
constexpr std::uint32_t kDividers11250 = 8u << 3 | 1u << 9 | 3u << 14;
// The stored fields are one less than the divider, so this is F1 = 4 with the other three at 1,
// giving 4 x 20000 / 2 = 40000. The entry before it has F1 = 9, R = 2 and P = 4: 9 x 20000 / 8 / 2
// = 11250.
constexpr std::uint32_t kDividers40000 = 3u << 3;
// Both bits are needed. With bit 27 alone the engine clock comes from the video BIOS.
constexpr std::uint32_t kGearliftOn = (1u << 27) | (1u << 28);
// The GPU registers the video BIOS clock tables set and read the clocks in.
constexpr std::uint32_t kEngineClockRegister = 600;
constexpr std::uint32_t kMemoryClockRegister = 601;

// The northbridge is held by reference, so register reads made after a clock change see what the
// change left behind. Use it while the machine it was attached to is still the active one.
struct LorvikBoard {
    DeviceHandle handle;
    sim::LorvikNorthbridge& northbridge;
};

// Set A holds the 11250 dividers, set B the 40000 ones; register 9 selects set B when asked.
LorvikBoard StartLorvik(bool setB, nlohmann::json registers = nlohmann::json::object(),
                        std::optional<nlohmann::json> image = std::nullopt)
{
    RavoBoard board(kLorvikId);
    board.registers = std::move(registers);
    if (image.has_value()) {
        board.image = std::move(image);
    }
    // The board has to start first, because the northbridge is attached to the active machine that
    // this creates. The divider sets are handed over as initial contents and leave no nb_mc WRITE
    // lines in the trace, so the tests can compare complete write lists.
    const DeviceHandle handle = board.Start();
    sim::LorvikNorthbridge& northbridge = sim::LorvikNorthbridge::AttachTo(
        *sim::ActiveMachine(), {{"registers",
                                 {{std::to_string(kPllControl2), kDividers11250},
                                  {std::to_string(kDividerControl), kDividers40000},
                                  {std::to_string(kFrequencyControl), setB ? kSelectSetB : 0}}}});
    return {handle, northbridge};
}

// An image whose clock tables keep the clocks in the two registers; commandTables replace
// tables of it.
nlohmann::json ImageWithClockRegisters(nlohmann::json commandTables = nlohmann::json::object())
{
    // Request and reached clock share one register for each clock, so a clock set through the
    // tables is at once the clock they report, and a test can plant a value by poking that
    // register.
    nlohmann::json image = RavoBoard::Image(kLorvikId);
    image["clockTables"] = {{"engineRequest", std::to_string(kEngineClockRegister)},
                            {"engineReached", std::to_string(kEngineClockRegister)},
                            {"memoryRequest", std::to_string(kMemoryClockRegister)},
                            {"memoryReached", std::to_string(kMemoryClockRegister)}};
    image["commandTables"] = std::move(commandTables);
    return image;
}

// Needs a started Lorvik board; a control of another class would throw std::bad_cast.
CLorvikClockControl& LorvikClock()
{
    return dynamic_cast<CLorvikClockControl&>(*RavoBoard::Device().GetClockControl());
}

std::vector<std::uint32_t> McWrites(std::uint32_t index)
{
    // Ending the key with the value label stops index 7 from matching a longer index that begins
    // with 7. The number after it is parsed as hexadecimal and parsing stops at the first other
    // character, so text after the value does no harm.
    const std::string key = "nb_mc WRITE index=" + pravik::HexNumber(index) + " value=";
    std::vector<std::uint32_t> values;
    for (const std::string& line : TraceLines(key)) {
        values.push_back(std::stoul(line.substr(line.find(key) + key.size()), nullptr, 16));
    }
    return values;
}

// The clocks the video BIOS alone reports.
std::uint32_t VideoBiosEngineClock()
{
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // The qualified name switches off virtual dispatch. A plain call would run the Lorvik version,
    // which brings in the Gearlift engine clock and the side-port memory clock and adds its own
    // log lines.
    LorvikClock().CVANTABIOSClockControl::GetClocks(&engine, &memory, ClockGetFlags{1});
    return engine;
}

TEST(LorvikClock, TheDeviceBuildsItWithTheSidePortTable)
{
    ASSERT_NE(StartLorvik(false).handle, 0u);
    EXPECT_EQ(LogLines("pHWClockControl = new CLorvikClockControl").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: Using CUlmarClockControl.").size(), 1u);
    EXPECT_EQ(LogLines("m_pSPMclkControl = 0x").size(), 1u);
    ASSERT_NE(LorvikClock().GetSPMclkControl(), nullptr);
    const auto& entries = LorvikClock().GetSPMclkControl()->Entries();
    ASSERT_EQ(entries.size(), 77u);
    EXPECT_EQ(entries.front().clock, 10000u);
    // 40000 stands in the table twice, which is why the order check below allows equal neighbours.
    // The ascending order matters because a request is served by an entry at or below it: 40100
    // gets 40000 and 90000 gets the last entry.
    EXPECT_EQ(entries[33].clock, 40000u);
    EXPECT_EQ(entries[34].clock, 40000u);
    EXPECT_EQ(entries.back().clock, 85000u);
    for (std::size_t at = 1; at < entries.size(); ++at) {
        EXPECT_LE(entries[at - 1].clock, entries[at].clock) << "entry " << at;
    }
}

// The parameter says whether set B drives the clock; false means set A.
class LorvikMemoryClock : public ::testing::TestWithParam<bool> {};

TEST_P(LorvikMemoryClock, IsTheSelectedSets)
{
    const bool setB = GetParam();
    const LorvikBoard board = StartLorvik(setB);
    // Counted after the start, so the comparison at the end covers just the reads made by the
    // test.
    const std::size_t writes = TraceLines("nb_mc WRITE").size();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(board.handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    // 9 x 1 x 10000 x 2 / 8 / 2 for set A; 4 x 20000 / 2 for set B.
    EXPECT_EQ(memory, setB ? 40000u : 11250u);
    EXPECT_EQ(engine, VideoBiosEngineClock()) << "Gearlift is off";
    // The export was given flags 0, yet the control logs that DPM clocks are included. The count
    // stays at 1 because the video BIOS helper used above bypasses this logging version.
    EXPECT_EQ(LogLines("CLorvikClockControl::GetClocks, flags = IncludeDPMClocks = 1").size(), 1u);
    EXPECT_EQ(
        LogLines("CLorvikClockControl::GetClocks, Mem Clock = " + std::to_string(memory)).size(),
        1u);
    EXPECT_EQ(TraceLines("nb_mc WRITE").size(), writes) << "reading writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Sets, LorvikMemoryClock, ::testing::Bool());

struct GearliftCase {
    // The register values go to 3072 (gearlift), 384 (spll), 3105 (pulseSkipControl) and 3102
    // (pulseSkipping). The undivided clock is 2700 x 100 = 270000.
    const char* name;
    std::uint32_t gearlift;
    std::uint32_t spll;
    // Holds both an enable in bit 20 and a factor in the low bits. The factor 128 halves the clock
    // to 135000, but just when bit 20 is set and pulseSkipping is 1 too; if either is missing the
    // clock stays at 270000.
    std::uint32_t pulseSkipControl;
    std::uint32_t pulseSkipping;
    std::uint32_t engine;  // 0: the video BIOS's clock
};

// Reference clock 2700, feedback divider 100.
const GearliftCase kGearliftCases[] = {
    {"NoPostDividerWhileItIsOff", kGearliftOn, 0x00330000, 0, 0, 270000},
    {"ReferenceAndPostDividers", kGearliftOn, 0x01110004, 0, 0, 33750},
    {"PulseSkipping", kGearliftOn, 0, (1u << 20) | 128, 1, 135000},
    {"PulseSkipFactorWhileNotSkipping", kGearliftOn, 0, (1u << 20) | 128, 0, 270000},
    {"PulseSkippingNotEnabled", kGearliftOn, 0, 128, 1, 270000},
    {"OneGearliftBitOnly", 1u << 27, 0, 0, 0, 0},
};

class LorvikGearlift : public ::testing::TestWithParam<GearliftCase> {};

// The spll value 0x01110004 divides by 8 in total, 270000 / 8 = 33750, while 0x00330000 carries
// divider fields that are ignored because the post divider is off.
TEST_P(LorvikGearlift, EngineClock)
{
    const GearliftCase& each = GetParam();
    const LorvikBoard board = StartLorvik(false, {{"3072", std::to_string(each.gearlift)},
                                                  {"384", std::to_string(each.spll)},
                                                  {"3101", "100"},
                                                  {"3102", std::to_string(each.pulseSkipping)},
                                                  {"3105", std::to_string(each.pulseSkipControl)}});
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(board.handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, each.engine != 0 ? each.engine : VideoBiosEngineClock());
    // Set A drives the memory clock in each case, so the Gearlift registers must not influence it.
    EXPECT_EQ(memory, 11250u);
    EXPECT_EQ(LogLines("DPM clocks requested and gearlift enabled").size(),
              each.engine != 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Registers, LorvikGearlift, ::testing::ValuesIn(kGearliftCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct SwitchCase {
    const char* name;
    bool setB;  // the set that drives the clock before
    // Need not be a clock of the table. The entry used is the highest at or below it.
    std::uint32_t request;
    std::uint32_t produced;                      // the clock SetMclk gives back
    // For set A this includes further settings above the divider fields, such as 0x60000000 for
    // 40000. For set B the register gets the dividers alone and the settings go into register 9,
    // as in 0x18001.
    std::uint32_t programmed;                    // the divider register of the set reprogrammed
    std::vector<std::uint32_t> frequencyWrites;  // register 9, in order
};

// Set A reprogrammed: switch to B (bit 0 around the change), back to A. Set B reprogrammed:
// switch to A, program B's settings into register 9, back to B.
const SwitchCase kSwitchCases[] = {
    {"SetAToTheDoubled40000", false, 40000, 40000, 0x60000000 | kDividers40000, {1, 3, 1, 0}},
    {"SetAToTheLastEntryAboveIt", false, 90000, 85000, 0xC0310280, {1, 3, 1, 0}},
    {"SetBToTheProducedNotTheNominalClock",
     true,
     11250,
     11250,
     kDividers11250,
     {3, 1, 0x10001, 0x10002, 0x10002}},
    {"SetBBetweenEntries", true, 40100, 40000, kDividers40000, {3, 1, 0x18001, 0x18002, 0x18002}},
};

class LorvikSwitchOver : public ::testing::TestWithParam<SwitchCase> {};

// The set that drives the clock at the start is the one reprogrammed, after the other has taken
// over. With set A, register 9 goes 1 (bit 0 on), 3 (set B selected), 1 (set A again), 0 (bit 0
// off), and register 7 is rewritten between the 3 and the second 1. Changing the dividers of a
// running set would disturb the clock in use.
TEST_P(LorvikSwitchOver, ProgramsTheIdleSetFromTheTable)
{
    const SwitchCase& each = GetParam();
    const LorvikBoard board = StartLorvik(each.setB);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(board.handle, 0, &engine, each.request, &memory, 0),
              PRAVIK_RESULT_OK);
    // The caller gets the clock worked out from the dividers, not an echo of the request, so 40100
    // comes back as 40000.
    EXPECT_EQ(memory, each.produced) << "read back from the set that drives the clock";
    EXPECT_EQ(McWrites(kFrequencyControl), each.frequencyWrites);
    EXPECT_EQ(board.northbridge.Register(each.setB ? kDividerControl : kPllControl2),
              each.programmed);
    EXPECT_EQ(board.northbridge.Register(each.setB ? kPllControl2 : kDividerControl),
              each.setB ? kDividers11250 : kDividers40000)
        << "the set that ran the clock meanwhile is untouched";
    EXPECT_EQ(LogLines("CLorvikClockControl::SetClocks, calling SPMclk").size(), 1u);
    EXPECT_EQ(
        LogLines("CLorvikSPMclkControl::SetMclk() - Executing SP MCLK change sequence").size(), 1u);
    // The log carries the requested clock, which can differ from the one produced.
    EXPECT_EQ(
        LogLines("CLorvikSPMclkControl::SetMclk() - MemClock = " + std::to_string(each.request))
            .size(),
        1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, LorvikSwitchOver, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LorvikClock, AZeroMemoryClockOnlyReads)
{
    const LorvikBoard board = StartLorvik(true);
    const std::size_t writes = TraceLines("nb_mc WRITE").size();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // Zero means no change. It must not reach the table lookup, where a value below the first
    // entry is an error.
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(board.handle, 0, &engine, 0, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(memory, 40000u);
    EXPECT_EQ(TraceLines("nb_mc WRITE").size(), writes);
}

TEST(LorvikClock, ARequestBelowTheTableIsRefusedUntouched)
{
    const LorvikBoard board = StartLorvik(false);
    const std::size_t writes = TraceLines("nb_mc WRITE").size();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // 9999 is one below the first entry, 10000. The refusal comes before the switch-over starts,
    // so not even register 9 is written and the clock keeps its source.
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(board.handle, 0, &engine, 9999, &memory, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(TraceLines("nb_mc WRITE").size(), writes);
    EXPECT_EQ(LogLines("no side-port clock at or below 9999").size(), 1u);
}

struct StuckCase {
    const char* name;
    bool setB;
    // The fault depends on the direction: kNever keeps set B from taking over from A, kStuck keeps
    // set A from taking over from B.
    sim::Handshake::Fault fault;
    // The first two writes are the attempt, the last two the way back, and register 9 ends at its
    // starting value: 0 for set A, 2 for set B. For set B the step that loads the settings, such
    // as 0x10001, is absent.
    std::vector<std::uint32_t> frequencyWrites;
};

// The clock never leaves the set to be programmed: back at once, nothing programmed.
const StuckCase kStuckCases[] = {
    {"SetBNeverTakesOver", false, sim::Handshake::Fault::kNever, {1, 3, 1, 0}},
    {"SetANeverTakesOver", true, sim::Handshake::Fault::kStuck, {3, 1, 2, 2}},
};

class LorvikStuckSwitchOver : public ::testing::TestWithParam<StuckCase> {};

TEST_P(LorvikStuckSwitchOver, SwitchesBackAndFails)
{
    const StuckCase& each = GetParam();
    const LorvikBoard board = StartLorvik(each.setB);
    // Set after the start, so the fault affects just the switch-over of the clock change below.
    board.northbridge.SwitchOver().SetFault(each.fault);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // 40000 is in the table, so the lookup succeeds and the failure comes from the switch-over.
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(board.handle, 0, &engine, 40000, &memory, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(McWrites(kFrequencyControl), each.frequencyWrites);
    EXPECT_TRUE(McWrites(kPllControl2).empty() && McWrites(kDividerControl).empty())
        << "the divider sets keep the board's start values";
    // This line is logged once the other set has taken over, which did not happen here.
    EXPECT_TRUE(LogLines("Executing SP MCLK change sequence").empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, LorvikStuckSwitchOver, ::testing::ValuesIn(kStuckCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The video BIOS takes both clocks (the engine clock is its to set); the side-port then sets
// the memory clock, and what the side-port gives is the memory clock reported.
TEST(LorvikClock, BothClocksGoThroughTheVideoBiosThenTheMemoryClockThroughTheSidePort)
{
    // Without clock tables that keep their clocks in registers, there would be no record of what
    // the video BIOS was asked for.
    const LorvikBoard board =
        StartLorvik(false, nlohmann::json::object(), ImageWithClockRegisters());
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(board.handle, 50000, &engine, 90000, &memory, 0),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 50000u);
    EXPECT_EQ(memory, 85000u) << "the side-port's clock, not the video BIOS's";
    // The video BIOS receives the memory request as it stands, 90000, while the side-port rounds
    // it down to its table. In 0xC0310280 the fields are F1 - 1 = 16 and R - 1 = 1, so 17 x 20000
    // / 2 / 2 = 85000.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(kEngineClockRegister), 50000u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(kMemoryClockRegister), 90000u);
    EXPECT_EQ(board.northbridge.Register(kPllControl2), 0xC0310280u) << "the 85000 entry in set A";
    EXPECT_EQ(LogLines("CLorvikClockControl::SetClocks, result = 1").size(), 1u);
    EXPECT_EQ(LogLines("CLorvikClockControl::SetClocks, calling SPMclk").size(), 1u);
}

// A failed engine clock change leaves the side-port alone and fails; the clocks are still read.
TEST(LorvikClock, AFailedEngineClockChangeSkipsTheSidePort)
{
    // Replacing command table 10 makes the video BIOS engine clock change fail. The memory request
    // is a valid table clock, so it cannot be the cause.
    const LorvikBoard board = StartLorvik(false, nlohmann::json::object(),
                                          ImageWithClockRegisters({{"10", ".byte 0x00"}}));
    const std::size_t writes = TraceLines("nb_mc WRITE").size();
    // The outputs start at 7 to show that a failed export leaves them alone, even though the
    // control itself reads the clocks afterwards and logs 11250.
    std::uint32_t engine = 7;
    std::uint32_t memory = 7;
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(board.handle, 50000, &engine, 40000, &memory, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(engine, 7u);
    EXPECT_EQ(memory, 7u);
    EXPECT_EQ(LogLines("failed to set Engine clock via VANTABIOS").size(), 1u);
    EXPECT_EQ(LogLines("CLorvikClockControl::SetClocks, result = 0").size(), 1u);
    EXPECT_TRUE(LogLines("calling SPMclk").empty());
    EXPECT_TRUE(LogLines("CLorvikSPMclkControl::SetMclk()").empty());
    EXPECT_EQ(TraceLines("nb_mc WRITE").size(), writes);
    EXPECT_EQ(LogLines("CLorvikClockControl::GetClocks, Mem Clock = 11250").size(), 1u)
        << "the clocks are read back after the failure";
}

// A control whose side-port control could not be made works on the video BIOS clocks alone.
TEST(LorvikClock, WithoutASidePortControlBothClocksAreTheVideoBiosOnes)
{
    ASSERT_NE(StartLorvik(false, nlohmann::json::object(), ImageWithClockRegisters()).handle, 0u);
    // A second control over the same device, called directly since the exports reach the device's
    // own one. The northbridge is still attached with 11250 in set A, so a control that read it
    // anyway would be noticed.
    CLorvikClockControl control(&RavoBoard::Device(), nullptr);
    const std::size_t writes = TraceLines("nb_mc WRITE").size();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(control.SetClocks(50000, &engine, 40000, &memory, ClockFlags{}));
    EXPECT_EQ(engine, 50000u);
    EXPECT_EQ(memory, 40000u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(kMemoryClockRegister), 40000u);
    EXPECT_TRUE(LogLines("calling SPMclk").empty());

    // A value that is neither the 40000 just set nor the 11250 of the side-port, so it can come
    // from this register alone.
    RavoBoard::Registers().PokeIndex(kMemoryClockRegister, 12345);
    ASSERT_TRUE(control.GetClocks(&engine, &memory, ClockGetFlags{1}));
    EXPECT_EQ(memory, 12345u) << "not the side-port's 11250";
    EXPECT_TRUE(LogLines("CLorvikClockControl::GetClocks, Mem Clock").empty());
    EXPECT_EQ(TraceLines("nb_mc WRITE").size(), writes);
}

}  // namespace
}  // namespace pravik::test

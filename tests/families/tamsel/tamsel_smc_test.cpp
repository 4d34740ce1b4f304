// The Tamsel SMC control on a simulated Tamsel GPU's SMC: messages refused or clearing the old
// response, SMC RAM, the firmware header and the soft registers it names, start and stop (the
// outcomes of a message are tested with Farvale's and Gorvale's in the shared tests).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Mailbox;

// Checks the basic dealings with the simulated SMC: sending messages, reading and writing its RAM,
// following pointers in the firmware header, and starting and stopping it. RunningSmcBoard()
// prepares the control register and a small header in RAM, a test starts the board, and Smc() then
// reaches the control of that device. Results are checked on both sides, through the control's
// return values and through the simulator's registers, message log and trace.
constexpr std::uint32_t kSmcControl = 130;
constexpr std::uint32_t kMessageRegister = 131;
// Bits 0 and 11, the pair that StartSMC() sets and stop() clears.
constexpr std::uint32_t kRunning = 0x801;
constexpr std::uint32_t kSoftRegisters = 0x2000;
constexpr std::uint32_t kSmcFanTable = 0x3000;

// The header begins at 0x100 with the version word; 0x108 and 0x110 hold the addresses of the soft
// registers and the fan table. Passing another control value gives a board whose SMC is not
// running.
TamselBoard RunningSmcBoard(std::uint32_t control = kRunning)
{
    TamselBoard board;
    board.registers = {{"130", control}};
    // The delays between polls take one counter latch each.
    board.block = {
        {"counter_mhz", 10000},
        {"smc_ram", {{"0x100", "0x0002002A"}, {"0x108", kSoftRegisters}, {"0x110", kSmcFanTable}}}};
    return board;
}

// Throws if the device's control is of another type. It needs a started board.
CTamselSMCControl& Smc()
{
    return dynamic_cast<CTamselSMCControl&>(*TamselBoard::Device().GetSMCControl());
}

using Answer = Mailbox::Answer;

TEST(TamselSmc, MessagesOutOfRangeOrToAStoppedSmcNeverReachTheMessageRegister)
{
    ASSERT_NE(RunningSmcBoard(0x1).Start(), 0u);
    EXPECT_FALSE(Smc().send_cmd(15));
    EXPECT_FALSE(Smc().send_cmd(256));
    EXPECT_EQ(LogLines("CTamselSMCControl::send_cmd() - Invalid SMC command").size(), 2u);
    // 0x10 is one above the refused 15 and passes the range check, so the clear run bit is what
    // stops it.
    EXPECT_FALSE(Smc().send_cmd(0x10)) << "bit 11 of the control register is clear";
    EXPECT_EQ(LogLines("CTamselSMCControl::send_cmd() - SMC not running").size(), 1u);
    EXPECT_TRUE(RegisterWrites(kMessageRegister).empty());
    EXPECT_TRUE(TamselBoard::Registers().Smc().Log().empty());
}

// The old response goes out as 0 with the next message, so an SMC that keeps it until it answers
// cannot make the next message look answered.
TEST(TamselSmc, AMessageClearsTheOldResponse)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    // The register holds an old message 0x17 with response 0x01 below an upper part of 0xAB.
    TamselBoard::Registers().PokeIndex(kMessageRegister, 0xAB0117);
    TamselBoard::Registers().Smc().SetScript(0x5B, {Answer::kSuccess, 2, {}});
    EXPECT_TRUE(Smc().send_cmd(0x5B));
    // The write clears bits 15:8 and puts in the new message, but keeps the 0xAB above them.
    EXPECT_EQ(RegisterWrites(kMessageRegister), std::vector<std::uint32_t>{0xAB005B});
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMessageRegister), 0xAB025Bu);
}

TEST(TamselSmc, SmcRamWordsAndTheVersionInTheHeader)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    EXPECT_TRUE(Smc().WriteSMCRAM(0x4000, 0x11223344));
    std::uint32_t value = 0;
    EXPECT_TRUE(Smc().ReadSMCRAM(0x4000, &value));
    EXPECT_EQ(value, 0x11223344u);
    EXPECT_EQ(TamselBoard::Registers().Smc().Memory().Read(0x4000), 0x11223344u);
    // The address register gets 0x4000 with bit 16 set.
    EXPECT_EQ(RegisterWrites(128).back(), 0x14000u) << "a single access";

    std::uint32_t low = 0;
    std::uint32_t high = 0;
    EXPECT_TRUE(Smc().GetUcodeVersion(&low, &high));
    // The version word 0x0002002A splits into low half 0x2A and high half 2.
    EXPECT_EQ(low, 0x2Au);
    EXPECT_EQ(high, 0x2u);
}

TEST(TamselSmc, FirmwareHeaderNeedsRoomForItsThirteenWords)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    const std::size_t dataReads = TraceLines(" READ direct offset=0x204 ").size();
    std::array<std::uint32_t, 13> header{};
    // 48 bytes hold 12 words, one too few. The unchanged count of data register reads shows that
    // the size is checked before RAM is touched.
    EXPECT_FALSE(Smc().get_firmware_header(header.data(), 48));
    EXPECT_EQ(TraceLines(" READ direct offset=0x204 ").size(), dataReads);

    EXPECT_TRUE(Smc().get_firmware_header(header.data(), 52));
    EXPECT_EQ(header[0], 0x0002002Au);
    // Header word n comes from 0x100 + 4n, so word 2 is the pointer at 0x108 and word 4 the one at
    // 0x110.
    EXPECT_EQ(header[2], kSoftRegisters);
    EXPECT_EQ(header[4], kSmcFanTable);
    EXPECT_EQ(LogLines("CTamselSMCControl::get_firmware_header() - Smc_Firmware_Header").size(),
              1u);
    EXPECT_EQ(LogLines(std::string(87, '=')).size(), 1u);
    EXPECT_EQ(LogLines("softRegisters = 2000").size(), 1u);
    EXPECT_EQ(LogLines("fanTable = 3000").size(), 1u);
}

TEST(TamselSmc, DPMStatusFieldsAreSoftRegisterWordsSixToEight)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    for (std::uint32_t word = 0; word < 41; ++word) {
        // Every word gets its own value, so a wrong offset would show: index 0 must give 0xA006,
        // from 0x2018.
        TamselBoard::Registers().Smc().Memory().Write(kSoftRegisters + 4 * word, 0xA000 + word);
    }
    std::uint32_t value = 0;
    for (std::uint32_t index = 0; index < 3; ++index) {
        EXPECT_TRUE(Smc().GetDPMStatusField(index, &value));
        EXPECT_EQ(value, 0xA006 + index);
    }
    value = 7;
    EXPECT_FALSE(Smc().GetDPMStatusField(3, &value));
    // A refused index leaves the caller's value alone.
    EXPECT_EQ(value, 7u);
}

// The fan table's words are byte-reversed against the data register.
TEST(TamselSmc, FanTableIsThereWhenItsFirstByteIsOne)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    TamselBoard::Registers().Smc().Memory().Write(kSmcFanTable, 0x01000000);
    EXPECT_TRUE(Smc().DumpFanTable());
    // The log shows the word as the data register gives it, 0x01000000 in decimal, not the
    // reversed value.
    EXPECT_EQ(LogLines("SMC_FIRMWARE_HEADER.FANTABLE = 16777216").size(), 1u);
    // Here the one is in the last byte, so the first byte is 0 and the table counts as absent.
    TamselBoard::Registers().Smc().Memory().Write(kSmcFanTable, 0x00000001);
    EXPECT_FALSE(Smc().DumpFanTable());
}

TEST(TamselSmc, StartSetsTheRunBitsAndStopHaltsAndClearsThem)
{
    ASSERT_NE(RunningSmcBoard(0x10000).Start(), 0u);
    EXPECT_FALSE(Smc().IsSMCRunning());
    Smc().StartSMC();
    // Bit 0 is set in a first write and bit 11 in a second, and bit 16, which was set before,
    // survives both.
    EXPECT_EQ(RegisterWrites(kSmcControl), (std::vector<std::uint32_t>{0x10001, 0x10801}));
    EXPECT_TRUE(Smc().IsSMCRunning());

    Smc().stop();
    ASSERT_EQ(TamselBoard::Registers().Smc().Log().size(), 1u);
    // 0x10 is the halt message. It has to go out while the run bits are still set, as send_cmd()
    // refuses a stopped SMC.
    EXPECT_EQ(TamselBoard::Registers().Smc().Log()[0].message, 0x10u);
    EXPECT_EQ(RegisterWrites(kSmcControl).back(), 0x10000u);
    EXPECT_TRUE(LogLines("Can't halt SMC").empty());

    Smc().stop();
    EXPECT_EQ(TamselBoard::Registers().Smc().Log().size(), 1u)
        << "a stopped SMC gets no halt message";
}

TEST(TamselSmc, AHaltTheSmcRefusesIsReportedAndTheRunBitsStillClear)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    TamselBoard::Registers().Smc().SetScript(0x10, {Answer::kNotOk, {}, {}});
    Smc().stop();
    EXPECT_EQ(LogLines("(Error) CTamselSMCControl::stop() - Can't halt SMC ").size(), 1u);
    // The refusal is logged but does not keep stop() from clearing the run bits.
    EXPECT_FALSE(Smc().IsSMCRunning());
}

TEST(TamselSmc, CacIsEnabledWhileBit21Of554IsClear)
{
    ASSERT_NE(RunningSmcBoard().Start(), 0u);
    EXPECT_TRUE(Smc().IsCACSMCEnabled());
    // The bit works as a disable flag: setting it turns the answer to false.
    TamselBoard::Registers().PokeIndex(554, 1u << 21);
    EXPECT_FALSE(Smc().IsCACSMCEnabled());
}

}  // namespace
}  // namespace pravik::test

// The southbridge's SMBus host controllers over the simulated host: the southbridges and I/O
// bases, the host-register sequences of each protocol, the chunks of a block, the semaphore and
// the bounded waits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "pravik/board/smbus/smbus_manager.h"
#include "pravik/board/smbus/zeb_smbus.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "pravik/platform/sim/smbus/ics951461_clock_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Both slave addresses are in 8-bit form with the read bit clear, so a read from 0x52 puts 0x53 in
// the host's address register.
constexpr std::uint8_t kClockChip = 0xD2;
constexpr std::uint8_t kPlainSlave = 0x52;

// Registers are given as a JSON object of hexadecimal strings; with none given, the slave still
// answers at its address.
nlohmann::json PlainSlave(const nlohmann::json& registers = nlohmann::json::object())
{
    return {{"chip", "register_pointer"}, {"address", kPlainSlave}, {"registers", registers}};
}

TEST(SMBUSManager, WithoutTheSouthbridgeTheListIsEmpty)
{
    InstallWithoutSouthbridge({{{"bus", 0},
                                {"device", 20},
                                {"function", 0},
                                {"vendor_id", "0x1002"},
                                {"device_id", "0x4384"}}});
    CSMBUSManager* manager = CSMBUSManager::Instance();
    EXPECT_EQ(manager->GetSMBUSCount(), 0);
    // The inner catch checks the message and throws the exception on, so EXPECT_THROW can check
    // its type as well. Index 0 is already out of range for an empty list.
    EXPECT_THROW(
        {
            try {
                manager->GetSMBUS(0);
            } catch (const std::range_error& error) {
                EXPECT_STREQ(error.what(), "CSMBUSManager::GetSMBUS() : index out of range");
                throw;
            }
        },
        std::range_error);
    EXPECT_EQ(CSMBUSManager::Instance(), manager);
}

// With a single controller base1 is not compared, and its 0 is only a filler.
struct BaseCase {
    std::uint16_t deviceId;
    std::uint16_t vendorId;
    std::uint8_t revision;
    int controllers;
    std::uint16_t base0;
    std::uint16_t base1;
};

class SouthbridgeBase : public testing::TestWithParam<BaseCase> {};

// PM bases are masked with 0xFFE0, configuration words with 0xFFF0; the three older
// southbridges have no second controller, which is left out.
TEST_P(SouthbridgeBase, ComesFromThePMRegistersOrTheConfigurationWord)
{
    const BaseCase& c = GetParam();
    Southbridge southbridge;
    southbridge.vendorId = c.vendorId;
    southbridge.deviceId = c.deviceId;
    southbridge.revision = c.revision;
    // Each word has its low four bits set to show the mask at work: 0x0C0F must come out as
    // 0x0C00. The three values differ, so the base also tells which configuration word was used.
    southbridge.configWords = {{"0x10", 0x0C0F}, {"0x90", 0x0D0F}, {"0x58", 0x0E0F}};
    InstallSouthbridge(southbridge);
    CSMBUSManager* manager = CSMBUSManager::Instance();
    ASSERT_EQ(manager->GetSMBUSCount(), c.controllers);
    // The manager hands out the general bus type; the cast reaches the I/O base, which belongs to
    // this controller class.
    EXPECT_EQ(static_cast<CZebSMBUS*>(manager->GetSMBUS(0))->GetIOBase(), c.base0);
    if (c.controllers == 2) {
        EXPECT_EQ(static_cast<CZebSMBUS*>(manager->GetSMBUS(1))->GetIOBase(), c.base1);
    }
}

// The same device ID takes three paths by revision: 0x40 uses the PM registers, 0x3A the words at
// 0x90 and 0x58, and 0x30 the words at 0x10 and 0x58. The last two devices have one controller,
// based on the word at 0x10.
INSTANTIATE_TEST_SUITE_P(
    Southbridges, SouthbridgeBase,
    testing::Values(BaseCase{0x780B, 0x1022, 0x14, 2, kSmbusBase0, kSmbusBase1},
                    BaseCase{0x4385, 0x1002, 0x40, 2, kSmbusBase0, kSmbusBase1},
                    BaseCase{0x4385, 0x1002, 0x3A, 2, 0x0D00, 0x0E00},
                    BaseCase{0x4385, 0x1002, 0x30, 2, 0x0C00, 0x0E00},
                    BaseCase{0x4372, 0x1002, 0x30, 1, 0x0C00, 0},
                    BaseCase{0x4353, 0x1002, 0x30, 1, 0x0C00, 0}));

TEST(ZebSMBUS, AByteDataReadRunsTheHostRegisterSequenceUnderTheSemaphore)
{
    Southbridge southbridge;
    southbridge.chips0 = {PlainSlave({{"0x10", "0xA5"}})};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    const std::size_t mark = SmbusTraceMark();
    std::uint8_t data = 0;
    ASSERT_TRUE(bus.ByteDataRead(0x10, &data, kPlainSlave));
    EXPECT_EQ(data, 0xA5);
    // Offset 0x8 carries the semaphore: 0x10 asks for it, reading 0x10 back shows the grant, and
    // 0x30 gives it up at the end. The address, command and protocol (0x8) are written before the
    // start bit 0x40 is added, giving 0x48. Status 0x1 is busy and 0x2 is done, and only then is
    // the data byte read from offset 0x5.
    EXPECT_THAT(
        SmbusSince(mark),
        ElementsAre("READ offset=0x8 value=0x0", "WRITE offset=0x8 value=0x10",
                    "READ offset=0x8 value=0x10", "READ offset=0x0 value=0x0",
                    "WRITE offset=0x0 value=0x1F", "WRITE offset=0x4 value=0x53",
                    "WRITE offset=0x3 value=0x10", "WRITE offset=0x2 value=0x8",
                    "READ offset=0x0 value=0x0", "WRITE offset=0x0 value=0x1F",
                    "READ offset=0x0 value=0x0", "READ offset=0x2 value=0x8",
                    "WRITE offset=0x2 value=0x48", "byte_data_read address=0x52 command=0x10",
                    // Busy for its 39 bit times at 100 kHz, the polls letting them pass.
                    "READ offset=0x0 value=0x1", "READ offset=0x0 value=0x1",
                    "READ offset=0x0 value=0x1", "READ offset=0x0 value=0x1",
                    "READ offset=0x0 value=0x1", "READ offset=0x0 value=0x1",
                    "READ offset=0x0 value=0x2", "READ offset=0x5 value=0xA5",
                    "READ offset=0x8 value=0x10", "WRITE offset=0x8 value=0x30"));
}

TEST(ZebSMBUS, ASouthbridgeWithoutTheSemaphoreTakesNone)
{
    Southbridge southbridge;
    // This revision takes its base from the configuration word at 0x10, so that word has to be
    // supplied for the host to be found.
    southbridge.revision = 0x30;
    southbridge.configWords = {{"0x10", kSmbusBase0}};
    southbridge.chips0 = {PlainSlave()};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_TRUE(bus.ByteDataWrite(0x20, 0x5A, kPlainSlave));
    // The space that ends the filter keeps it from matching longer offsets that begin with the
    // same digits.
    EXPECT_THAT(SmbusSince(mark, "offset=0x8 "), IsEmpty());
    // The stored byte shows that the transfer really ran and was not merely skipped along with the
    // semaphore.
    EXPECT_EQ(HostAt(kSmbusBase0).ChipAt<sim::RegisterPointerChip>(kPlainSlave)->Register(0x20),
              0x5A);
}

TEST(ZebSMBUS, WordsGoHighByteFirstInDataZero)
{
    Southbridge southbridge;
    southbridge.chips0 = {PlainSlave({{"0x20", "0xCD"}, {"0x21", "0xAB"}})};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(bus.WordDataWrite(0x10, 0x1234, kPlainSlave));
    // 0x1234 is split so that 0x12 goes into offset 0x5 and 0x34 into offset 0x6.
    EXPECT_THAT(SmbusSince(mark, "offset=0x5 "), ElementsAre("WRITE offset=0x5 value=0x12"));
    EXPECT_THAT(SmbusSince(mark, "offset=0x6 "), ElementsAre("WRITE offset=0x6 value=0x34"));
    std::uint16_t word = 0;
    // In the result, the register at the command gives the low byte, 0xCD, and the one after it
    // the high byte, 0xAB.
    ASSERT_TRUE(bus.WordDataRead(0x20, &word, kPlainSlave));
    EXPECT_EQ(word, 0xABCD);
}

TEST(ZebSMBUS, ATwentyByteBlockWriteGoesInChunksOfNineAtTheCommandMovingOn)
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "ics951461"}, {"address", kClockChip}}};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    std::array<std::uint8_t, 20> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte has its own value, so a chunk written from the wrong place in the buffer or to
        // the wrong command shows up.
        bytes[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(bus.BlockWrite(0, bytes.data(), kClockChip, 20));
    // Twenty bytes split into 9, 9 and 2, and the command moves on by the bytes already sent: 0,
    // 9, 18 (0x12).
    EXPECT_THAT(SmbusSince(mark, "block_"),
                ElementsAre("block_write address=0xD2 command=0x0 count=0x9",
                            "block_write address=0xD2 command=0x9 count=0x9",
                            "block_write address=0xD2 command=0x12 count=0x2"));
    // There is one semaphore request for three chunks, so it is held over the whole block and
    // nothing can slip in between them.
    EXPECT_EQ(SmbusSince(mark, "WRITE offset=0x8 value=0x10").size(), 1u);
    auto& chip = *HostAt(kSmbusBase0).ChipAt<sim::Ics951461ClockChip>(kClockChip);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(chip.Register(i), bytes[i]) << i;
    }
    // A write of no bytes counts as a success.
    EXPECT_TRUE(bus.BlockWrite(0, bytes.data(), kClockChip, 0));
}

TEST(ZebSMBUS, ABlockReadGoesOnFromTheCountTheSlaveReported)
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "ics951461"}, {"address", kClockChip}}};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    std::array<std::uint8_t, 21> image{};
    // The request covers registers 0 to 20, all that the chip has. It is longer than one chunk of
    // nine, so byte 12 shows that later chunks land in the right place in the buffer.
    ASSERT_TRUE(bus.BlockRead(0, image.data(), kClockChip, 21));
    EXPECT_EQ(image[6], 0x61);
    EXPECT_EQ(image[12], 0xC0);
    // From register 19 the chip has two registers left: the second chunk starts at 21.
    const std::size_t mark = SmbusTraceMark();
    std::array<std::uint8_t, 4> tail{};
    // The call succeeds although only two of the four bytes exist, so the result does not tell a
    // caller that the block came up short.
    EXPECT_TRUE(bus.BlockRead(19, tail.data(), kClockChip, 4));
    EXPECT_THAT(SmbusSince(mark, "block_").front(),
                "block_read address=0xD2 command=0x13 count=0x4 returned=0x2");
    // The slave returned 2 of 4 bytes, so the next chunk asks for the remaining 2 at 19 + 2 = 21
    // (0x15). It returns none, and the read ends there instead of asking again for good.
    EXPECT_EQ(SmbusSince(mark, "block_")[1],
              "block_read address=0xD2 command=0x15 count=0x2 returned=0x0");
    const std::size_t emptyMark = SmbusTraceMark();
    // A read of no bytes still goes out on the bus: the slave reports its 21 registers (0x15), and
    // the call succeeds.
    EXPECT_TRUE(bus.BlockRead(0, tail.data(), kClockChip, 0));
    EXPECT_THAT(SmbusSince(emptyMark, "block_"),
                ElementsAre("block_read address=0xD2 command=0x0 count=0x0 returned=0x15"));
}

// The limit of nine is checked before the semaphore is requested, so a refused chunk leaves
// nothing to release.
TEST(ZebSMBUS, ChunksOfMoreThanNineAreRefusedWithoutAPortAccess)
{
    Southbridge southbridge;
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    std::array<std::uint8_t, 10> bytes{};
    std::uint8_t reported = 0;
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(bus.BlockWriteChunk(0, bytes.data(), kClockChip, 10));
    EXPECT_FALSE(bus.BlockReadChunk(0, bytes.data(), kClockChip, 10, &reported));
    EXPECT_THAT(SmbusSince(mark), IsEmpty());
}

TEST(ZebSMBUS, ASlaveThatDoesNotAnswerFailsAndLeavesTheOutputAlone)
{
    Southbridge southbridge;
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    // The preset value shows whether a failed read touched the caller's variable.
    std::uint8_t data = 0x77;
    EXPECT_FALSE(bus.ByteRead(&data, 0x90));
    EXPECT_EQ(data, 0x77);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(bus.QuickWrite(0x90));
    EXPECT_THAT(SmbusSince(mark, "quick"), ElementsAre("quick_write address=0x90 nak"));
    // The last access to the semaphore register is its release, so a failed transfer does not
    // leave the host locked.
    EXPECT_THAT(SmbusSince(mark, "offset=0x8 ").back(), "WRITE offset=0x8 value=0x30");
}

TEST(ZebSMBUS, AHostThatStaysBusyFailsAfterItsBoundWithATimeOutLine)
{
    Southbridge southbridge;
    southbridge.chips0 = {PlainSlave()};
    southbridge.host0 = {{"stuck_busy", true}};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    const std::size_t mark = SmbusTraceMark();
    std::uint8_t data = 0x77;
    EXPECT_FALSE(bus.ByteDataRead(0, &data, kPlainSlave));
    EXPECT_EQ(data, 0x77);
    // The wait for completion gives up after 5000 busy reads.
    EXPECT_EQ(SmbusSince(mark, "READ offset=0x0 value=0x1").size(), 5000u);
    EXPECT_EQ(SmbusSince(mark).back(), "WRITE offset=0x8 value=0x30");
    // This has to be checked before the second read, which adds an error line of its own.
    EXPECT_THAT(LogLines("CZebSMBUS"),
                ElementsAre("(Error) CZebSMBUS::WaitForCompletion() - time-out, host status 0x1"));
    // The host is still busy from the first transfer, so this one already fails in the idle wait,
    // before a new transaction is set up.
    EXPECT_FALSE(bus.ByteDataRead(0, &data, kPlainSlave));
    EXPECT_THAT(LogLines("CZebSMBUS").back(),
                "(Error) CZebSMBUS::IdleWait() - time-out, SMBus 0 stays busy");
}

TEST(ZebSMBUS, ASemaphoreTheFirmwareHoldsFailsTheTransferBeforeItStarts)
{
    Southbridge southbridge;
    southbridge.chips0 = {PlainSlave()};
    southbridge.host0 = {{"semaphore_held", true}};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(bus.ByteDataWrite(0, 1, kPlainSlave));
    // The status register at offset 0x0 is not touched at all, so a refused semaphore leaves the
    // transaction of the current holder alone.
    EXPECT_THAT(SmbusSince(mark, "offset=0x0 "), IsEmpty());
    EXPECT_THAT(LogLines("CZebSMBUS"), ElementsAre("(Error) CZebSMBUS::AcquireSemaphore() - the "
                                                   "host semaphore of SMBus 0 was not granted"));
    HostAt(kSmbusBase0).SetSemaphoreHeld(false);
    // The same object works once the semaphore is free, so the earlier failure leaves no state
    // behind that blocks it.
    EXPECT_TRUE(bus.ByteDataWrite(0, 1, kPlainSlave));
}

TEST(ZebSMBUS, TheSecondControllerWaitsForBusyBeforeEachWaitAndUsesItsOwnSemaphore)
{
    Southbridge southbridge;
    southbridge.vendorId = 0x1022;
    southbridge.deviceId = 0x780B;
    // The slave sits only on the second host, so the right data also proves that bus 1 was used.
    southbridge.chips1 = {PlainSlave({{"0x03", "0x3C"}})};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(1);
    const std::size_t mark = SmbusTraceMark();
    std::uint8_t data = 0;
    ASSERT_TRUE(bus.ByteDataRead(3, &data, kPlainSlave));
    EXPECT_EQ(data, 0x3C);
    // A wait for busy on an idle host sees nothing but 0x0, which is where these status reads come
    // from. The bound is a lower one because other idle reads of the status count as well.
    EXPECT_GE(SmbusSince(mark, "READ offset=0x0 value=0x0").size(), 10000u);
    // At offset 0x14, 0x1 asks for the semaphore, reading 0x1 shows the grant and 0x2 gives it
    // back.
    EXPECT_THAT(SmbusSince(mark, "offset=0x14 "),
                ElementsAre("WRITE offset=0x14 value=0x1", "READ offset=0x14 value=0x1",
                            "WRITE offset=0x14 value=0x2"));
}

struct ByteTimeCase {
    // The name becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    std::uint32_t kilohertz;
    // START and address, 9 a byte, a repeated START and address, the STOP.
    std::uint64_t bits;
    bool acknowledged;
    // A plain function pointer takes only lambdas that capture nothing; each creates its buffers
    // itself.
    bool (*transfer)(CZebSMBUS& bus);
};

class ZebSMBUSByteTime : public testing::TestWithParam<ByteTimeCase> {};

// With accesses that cost nothing only the bus moves virtual time: exactly the transaction's
// bit times at the host's clock, however many polls the driver makes.
TEST_P(ZebSMBUSByteTime, ATransactionTakesItsBitTimesAtTheHostsClock)
{
    const ByteTimeCase& c = GetParam();
    Southbridge southbridge;
    southbridge.chips0 = {PlainSlave({{"0x10", "0xA5"}})};
    southbridge.host0 = {{"clock_khz", c.kilohertz}};
    sim::Machine& machine = InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    // The access cost is set to zero before the start time is taken, so nothing but the
    // transaction is measured.
    machine.Clock().SetAccessNanoseconds(0);
    const std::uint64_t start = machine.Clock().Now();
    EXPECT_EQ(c.transfer(bus), c.acknowledged);
    // The clock counts units of 100 ns, and one bit at k kHz lasts 10'000 / k of them. The 39 bits
    // of the byte read at 100 kHz therefore take 3900 units, or 390 microseconds.
    EXPECT_EQ(machine.Clock().Now() - start, c.bits * 10'000 / c.kilohertz);
}

// A data byte costs nine bits with its acknowledge. The block write also sends its count, so four
// bytes take 10 + 9 + 9 + 36 + 1 = 65 bits. An address that nobody acknowledges ends after its 10
// bits and the STOP.
INSTANTIATE_TEST_SUITE_P(
    Protocols, ZebSMBUSByteTime,
    testing::Values(
        ByteTimeCase{"ByteDataReadAt100kHz", 100, 10 + 9 + 10 + 9 + 1, true,
                     [](CZebSMBUS& bus) {
                         std::uint8_t data = 0;
                         return bus.ByteDataRead(0x10, &data, kPlainSlave) && data == 0xA5;
                     }},
        ByteTimeCase{"ByteDataWriteAt50kHz", 50, 10 + 9 + 9 + 1, true,
                     [](CZebSMBUS& bus) { return bus.ByteDataWrite(0x10, 1, kPlainSlave); }},
        ByteTimeCase{"WordDataWriteAt400kHz", 400, 10 + 9 + 9 + 9 + 1, true,
                     [](CZebSMBUS& bus) { return bus.WordDataWrite(0x10, 0x1234, kPlainSlave); }},
        ByteTimeCase{"FourByteBlockWriteAt100kHz", 100, 10 + 9 + 9 + 4 * 9 + 1, true,
                     [](CZebSMBUS& bus) {
                         const std::uint8_t bytes[] = {1, 2, 3, 4};
                         return bus.SingleBlockWrite(0x10, bytes, kPlainSlave, 4);
                     }},
        ByteTimeCase{"AnAddressNobodyAcknowledgesAt100kHz", 100, 10 + 1, false,
                     [](CZebSMBUS& bus) { return bus.QuickWrite(0x60); }}),
    [](const testing::TestParamInfo<ByteTimeCase>& param) { return param.param.name; });

// The host is busy until the transaction's end and done from then on.
TEST(ZebSMBUS, TheHostIsBusyUntilTheTransactionsEnd)
{
    Southbridge southbridge;
    southbridge.chips0 = {PlainSlave()};
    sim::Machine& machine = InstallSouthbridge(southbridge);
    sim::SmbusHost& host = HostAt(kSmbusBase0);
    // The host registers are driven directly here, without the driver, so that each status read
    // can be placed at a known time.
    host.Write(sim::SmbusHost::kAddress, 1, kPlainSlave);
    host.Write(sim::SmbusHost::kData0, 1, 0x5A);
    host.Write(sim::SmbusHost::kControl, 1, 0x44);  // byte write, start
    // The transaction has 20 bits: address, one data byte and the STOP, each bit 100 clock units
    // long at 100 kHz. The end is counted from the moment the start bit was written.
    const std::uint64_t end = machine.Clock().Now() + (10 + 9 + 1) * 100;
    EXPECT_EQ(host.Read(sim::SmbusHost::kStatus, 1), 0x01u);  // the busy read it always shows
    // The current time is read again because a busy status read may itself have moved the clock.
    // This stops one unit short of the end.
    machine.Clock().Advance(end - 1 - machine.Clock().Now());
    EXPECT_EQ(host.Read(sim::SmbusHost::kStatus, 1), 0x01u);
    // The busy read carried the clock over the last unit and no further; the read that finds the
    // host done leaves it there.
    EXPECT_EQ(machine.Clock().Now(), end);
    EXPECT_EQ(host.Read(sim::SmbusHost::kStatus, 1), 0x02u);
    EXPECT_EQ(machine.Clock().Now(), end);
}

TEST(ZebSMBUS, TheHostModeIsSetOnlyOnTheRevision39SouthbridgesAndOnlyForModesTwoAndThree)
{
    Southbridge southbridge;
    southbridge.revision = 0x3A;
    // This revision takes both I/O bases from configuration words. The byte at 0xD2 starts with
    // all bits set, which shows the ones a mode clears.
    southbridge.configWords = {{"0x90", kSmbusBase0}, {"0x58", kSmbusBase1}, {"0xD2", 0x00FF}};
    InstallSouthbridge(southbridge);
    CZebSMBUS bus(0);
    EXPECT_FALSE(bus.SetHostMode(1));
    EXPECT_FALSE(bus.SetHostMode(4));
    ASSERT_TRUE(bus.SetHostMode(2));
    std::uint8_t mode = 0;
    // 0xA0 is device 20, function 0: the device number shifted left by three.
    ReadPCIConfig8(0, 0xA0, 0xD2, &mode);
    // Only the top two bits choose the mode. Mode 2 makes them 01, so 0xFF becomes 0x7F; mode 3
    // then makes them 10, so 0x7F becomes 0xBF. The low six bits stay set.
    EXPECT_EQ(mode, 0x7F);
    ASSERT_TRUE(bus.SetHostMode(3));
    ReadPCIConfig8(0, 0xA0, 0xD2, &mode);
    EXPECT_EQ(mode, 0xBF);
    ASSERT_TRUE(bus.SetTiming(0x42));
    std::uint8_t timing = 0;
    ASSERT_TRUE(bus.GetTiming(&timing));
    EXPECT_EQ(timing, 0x42);
}

TEST(ZebSMBUS, OtherSouthbridgesKeepTheirHostMode)
{
    Southbridge southbridge;
    InstallSouthbridge(southbridge);
    EXPECT_FALSE(CZebSMBUS(0).SetHostMode(2));
    // Only indices 0 and 1 exist. The constructor throws out_of_range, whereas the manager's
    // GetSMBUS throws range_error.
    EXPECT_THROW(CZebSMBUS(2), std::out_of_range);
}

}  // namespace
}  // namespace pravik::test

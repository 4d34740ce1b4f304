#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/i2c/data_flash.h"
#include "pravik/platform/sim/i2c/flash_bridge.h"
#include "pravik/platform/sim/i2c/i2c_bus.h"
#include "tests/support/i2c_master.h"

namespace {

using pravik::sim::DataFlash;
using pravik::sim::FlashBridge;
using pravik::sim::I2CBus;
using pravik::test::I2CMaster;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The board on one line, driven by the transactions the bridge protocol is made of.
class FlashBridgeTest : public testing::Test {
protected:
    FlashBridgeTest() { bus.Attach(0xE0, bridge); }

    bool Write(const Bytes& bytes) { return master.Write(0xE0, bytes) == I2CMaster::Status::kAck; }

    bool SetCommand(std::uint8_t opcode, std::uint32_t address)
    {
        return Write({0x30, opcode}) && Write({0x31, static_cast<std::uint8_t>(address)}) &&
               Write({0x32, static_cast<std::uint8_t>(address >> 8)}) &&
               Write({0x33, static_cast<std::uint8_t>(address >> 16)});
    }

    // {0xE0, 0x3F} without STOP, then a read from 0xE1 after a repeated START.
    Bytes ReadData(std::size_t count)
    {
        Bytes answer;
        master.WriteRead(0xE0, {0x3F}, count, &answer);
        return answer;
    }

    std::chrono::microseconds now{0};
    DataFlash flash{{}, [this] { return now; }};
    FlashBridge bridge{flash};
    I2CBus bus;
    I2CMaster master{bus};
};

TEST_F(FlashBridgeTest, AnswersOnlyItsOwnAddress)
{
    EXPECT_TRUE(bus.Start(0xE0));
    bus.Stop();
    EXPECT_TRUE(bus.Start(0xE1));
    bus.Stop();
    EXPECT_FALSE(bus.Start(0xA0)) << "no chip there";
    EXPECT_FALSE(bus.WriteByte(0x00)) << "nothing addressed";
    EXPECT_EQ(bus.ReadByte(), 0xFF);
}

TEST_F(FlashBridgeTest, IdentificationByteIsSelectedByRegister31)
{
    ASSERT_TRUE(Write({0x30, 0x9F}));
    ASSERT_TRUE(Write({0x31, 0x01}));
    EXPECT_EQ(ReadData(1), Bytes{0x24});
    ASSERT_TRUE(Write({0x30, 0x9F}));
    ASSERT_TRUE(Write({0x31, 0x00}));
    EXPECT_EQ(ReadData(2), (Bytes{0x1F, 0x24}));
}

TEST_F(FlashBridgeTest, ReadsContinueAcrossTransactionsUntilTheNextCommand)
{
    flash.LoadPage(1, Bytes{10, 11, 12, 13, 14});
    ASSERT_TRUE(SetCommand(0x03, 1u << 9));
    EXPECT_EQ(ReadData(2), (Bytes{10, 11}));
    ASSERT_TRUE(Write({0x3F})) << "selecting the port alone moves nothing";
    EXPECT_EQ(ReadData(3), (Bytes{12, 13, 14}));

    ASSERT_TRUE(SetCommand(0x03, (1u << 9) + 1));
    EXPECT_EQ(ReadData(1), Bytes{11}) << "a command write starts over at its address";
}

TEST_F(FlashBridgeTest, DataPortFillsTheBufferAndTheStartByteProgramsThePage)
{
    ASSERT_TRUE(SetCommand(0x84, 0x10));
    ASSERT_TRUE(Write({0x3F, 1, 2, 3}));
    ASSERT_TRUE(Write({0x3F, 4}));
    ASSERT_TRUE(SetCommand(0x83, 1024u << 9));
    ASSERT_TRUE(Write({0x3F, 0x02}));
    EXPECT_FALSE(flash.Busy()) << "only 0x01 starts the command";
    ASSERT_TRUE(Write({0x3F, 0x01}));
    EXPECT_TRUE(flash.Busy());

    ASSERT_TRUE(Write({0x30, 0xD7}));
    EXPECT_EQ(ReadData(1), Bytes{0x1C});
    now += 18ms;
    EXPECT_EQ(ReadData(1), Bytes{0x9C}) << "status is read anew on every byte";
    EXPECT_EQ(Bytes(flash.Page(1024).begin() + 0x10, flash.Page(1024).begin() + 0x14),
              (Bytes{1, 2, 3, 4}));
}

TEST_F(FlashBridgeTest, RegistersReadBack)
{
    ASSERT_TRUE(SetCommand(0x53, 0x123456));
    for (const auto& [reg, value] : {std::pair{0x30, 0x53}, {0x31, 0x56}, {0x32, 0x34}, {0x33, 0x12}}) {
        std::uint8_t read = 0;
        ASSERT_EQ(master.Get8(0xE0, static_cast<std::uint8_t>(reg), &read), I2CMaster::Status::kAck);
        EXPECT_EQ(read, value) << "register 0x" << std::hex << reg;
    }
}

TEST_F(FlashBridgeTest, NakAfterAGivenNumberOfStartsHappensOnce)
{
    bridge.NakStartAfter(2);
    EXPECT_TRUE(Write({0x30, 0x9F}));
    EXPECT_TRUE(Write({0x31, 0x00}));
    EXPECT_FALSE(Write({0x3F}));
    EXPECT_EQ(ReadData(1), Bytes{0x1F});
}

TEST_F(FlashBridgeTest, StatusReadsCanBeMadeToFail)
{
    bridge.FailStatusReads(2);
    ASSERT_TRUE(Write({0x30, 0xD7}));
    EXPECT_TRUE(ReadData(1).empty());
    EXPECT_TRUE(ReadData(1).empty());
    EXPECT_EQ(ReadData(1), Bytes{0x9C});
    ASSERT_TRUE(Write({0x30, 0x9F}));
    bridge.FailStatusReads(1);
    EXPECT_EQ(ReadData(1), Bytes{0x1F}) << "other reads are not touched";
}

}  // namespace

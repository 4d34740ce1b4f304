#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "pravik/platform/sim/i2c/i2c_bus.h"
#include "tests/support/i2c_master.h"

namespace {

using pravik::sim::Eeprom24Cxx;
using pravik::test::I2CMaster;
using Bytes = std::vector<std::uint8_t>;

class EepromTest : public testing::Test {
protected:
    void Attach(const Eeprom24Cxx::Config& config)
    {
        eeprom = std::make_unique<Eeprom24Cxx>(config, [this] { return now; });
        bus.Attach(0xA0, *eeprom);
    }

    bool Write(const Bytes& bytes) { return master.Write(0xA0, bytes) == I2CMaster::Status::kAck; }

    // The word address written, then a repeated START for reading.
    Bytes RandomRead(const Bytes& address, std::size_t count)
    {
        Bytes answer;
        master.WriteRead(0xA0, address, count, &answer);
        return answer;
    }

    std::uint64_t now = 0;
    std::unique_ptr<Eeprom24Cxx> eeprom;
    pravik::sim::I2CBus bus;
    I2CMaster master{bus};
};

TEST_F(EepromTest, PageWriteWrapsInsideItsPageAndReadsWrapAtTheEnd)
{
    Attach({256, 1, 8, 5000});
    ASSERT_TRUE(Write({0x06, 1, 2, 3, 4}));
    now += 5000;
    EXPECT_EQ(RandomRead({0x00}, 8), (Bytes{3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}));
    ASSERT_TRUE(Write({0xFF, 9}));
    now += 5000;
    EXPECT_EQ(RandomRead({0xFF}, 2), (Bytes{9, 3}));
}

TEST_F(EepromTest, AddressIsNotAcknowledgedDuringTheWriteCycle)
{
    Attach({256, 1, 8, 5000});
    ASSERT_TRUE(Write({0x10, 0x55}));
    now += 4999;
    EXPECT_FALSE(Write({0x11, 0x66}));
    now += 1;
    EXPECT_TRUE(Write({0x11, 0x66}));
}

TEST_F(EepromTest, TwoAddressBytesAndAbortedWrites)
{
    Attach({4096, 2, 32, 5000});
    ASSERT_TRUE(Write({0x0F, 0xFE, 0xAB}));
    now += 5000;
    EXPECT_EQ(RandomRead({0x0F, 0xFE}, 1), Bytes{0xAB});
    // A repeated START before the STOP drops the bytes written since the address.
    ASSERT_TRUE(bus.Start(0xA0) && bus.WriteByte(0x00) && bus.WriteByte(0x00) && bus.WriteByte(0x77));
    ASSERT_TRUE(bus.Start(0xA1));
    bus.Stop();
    EXPECT_EQ(RandomRead({0x00, 0x00}, 1), Bytes{0xFF});
    EXPECT_FALSE(eeprom->Busy());
}

TEST(Eeprom, GeometryThatCannotWorkIsRefused)
{
    const auto make = [](Eeprom24Cxx::Config config) { return Eeprom24Cxx(config, [] { return std::uint64_t{0}; }); };
    EXPECT_THROW(make({512, 1, 8, 5000}), std::invalid_argument);
    EXPECT_THROW(make({256, 3, 8, 5000}), std::invalid_argument);
    EXPECT_THROW(make({256, 1, 12, 5000}), std::invalid_argument);
    EXPECT_NO_THROW(make({65536, 2, 128, 5000}));
}

}  // namespace

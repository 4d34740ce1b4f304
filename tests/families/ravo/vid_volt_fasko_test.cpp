// The Fasko GPIO VID regulator over a simulated Fasko board's registers, whose GPIO input
// register reads the VID pins back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/board/hardware_voltage_control.h"
#include "pravik/families/ravo/vid_volt_fasko.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Members are built in declaration order, so access must stay ahead of regulator, which is given
// its address; destruction in reverse order also lets access outlive it. The constructor asks for
// the board's device, so StartFasko() has to succeed first.
struct FaskoRegulator {
    FaskoRegulator() : access(&RavoBoard::Device()), regulator(&access) {}
    CHardwareVoltageControl::CDevRegAccess access;
    CVIDVoltFasko regulator;
};

DeviceHandle StartFasko()
{
    RavoBoard board(kFaskoId);
    board.block = {{"vid_loopback", true}};
    // Bits 6 and 7 of 390 start set so that the test can see SetVolt() clear them.
    board.registers = {{"390", "0xC0"}, {"457", "0x0"}};
    return board.Start();
}

TEST(FaskoVid, AVoltageBecomesTheNearestVidOnThePinsAndReadsBack)
{
    ASSERT_NE(StartFasko(), 0u);
    FaskoRegulator fasko;
    ASSERT_TRUE(fasko.regulator.SetVolt(1.156));
    // VID 5: GPIO_21 (390 bit 17) and GPIO_15 (457 bit 15).
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(457), 1u << 15);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(390), (1u << 17) | (1u << 16))
        << "bits 6 and 7 cleared";
    // 0xC8000 is bits 15, 18 and 19, the same three bits of 457 that VID 15 sets below.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(452), 0xC8000u);
    double volts = 0;
    ASSERT_TRUE(fasko.regulator.GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.156);

    // Requests outside the table settle on its ends: 0.9 gives VID 15, and 1.3 reads back as
    // 1.258.
    ASSERT_TRUE(fasko.regulator.SetVolt(0.9));
    EXPECT_EQ(fasko.regulator.GetVID(), 15u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(457), (1u << 18) | (1u << 15) | (1u << 19));
    ASSERT_TRUE(fasko.regulator.SetVolt(1.3));
    ASSERT_TRUE(fasko.regulator.GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.258);
}

TEST(FaskoVid, TheVidTableInMillivolts)
{
    ASSERT_NE(StartFasko(), 0u);
    FaskoRegulator fasko;
    std::uint32_t millivolts[16] = {};
    std::uint32_t count = 0;
    // Four pins give 2^4 = 16 VIDs, which is why the array holds 16 entries.
    ASSERT_TRUE(fasko.regulator.GetVoltageList(millivolts, &count, 0));
    ASSERT_EQ(count, 16u);
    EXPECT_EQ(millivolts[0], 1258u);
    EXPECT_EQ(millivolts[13], 994u);
    EXPECT_EQ(millivolts[15], 953u);
    EXPECT_EQ(fasko.regulator.GetVIDPinCount(), 4u);
}

}  // namespace
}  // namespace pravik::test

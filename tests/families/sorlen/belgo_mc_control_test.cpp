// The Hemro and Gorlo memory-controller control on simulated boards: the pad register pairs,
// the write delays, the calibration, its own clock synchronisation and DLL reset, and the
// configuration items it answers differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/families/sorlen/belgo_mc_control.h"
#include "tests/families/sorlen/sorlen_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Values = std::vector<std::uint32_t>;

CBelgoMcControl& Belgo()
{
    return dynamic_cast<CBelgoMcControl&>(SorlenMc());
}

TEST(BelgoMcControl, PadFieldsGoToBothRegistersOfTheirPair)
{
    ASSERT_NE(StartSorlenMc({{"2631", 0xF000000F}}, kHemroId), 0u);
    std::uint32_t clk = 0x5A;
    ASSERT_TRUE(Belgo().SetStr(&clk, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(McRegister(0xA46), 0x5A05A0u);
    EXPECT_EQ(McRegister(0xA47), 0xF05A05AFu) << "the other bits of I1 kept";
    std::uint32_t read = 0;
    ASSERT_TRUE(Belgo().GetStr(&read, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(read, 0x5Au);
    std::uint32_t dq = 0x12;
    std::uint32_t qs = 0x100;
    EXPECT_FALSE(Belgo().SetTerm(&dq, &qs));
    EXPECT_EQ(RegisterWrites(0xA5E), Values{}) << "refused before any write";
    qs = 0x34;
    ASSERT_TRUE(Belgo().SetTerm(&dq, &qs));
    EXPECT_EQ(McRegister(0xA61), 0x34u);
    std::uint32_t duty = 3;
    ASSERT_TRUE(Belgo().SetDrvdc(nullptr, &duty, nullptr, nullptr, nullptr));
    EXPECT_EQ(McRegister(0xA62), 0xC0000u) << "the address group";
    ASSERT_TRUE(Belgo().SetRcvdc(nullptr, &duty));
    ASSERT_TRUE(Belgo().GetRcvdc(nullptr, &read));
    EXPECT_EQ(read, 3u);
    duty = 4;
    EXPECT_FALSE(Belgo().SetRcvdc(&duty, nullptr));
    std::uint32_t drive = 0xAB;
    ASSERT_TRUE(Belgo().SetDrv(nullptr, nullptr, &drive, nullptr, nullptr));
    ASSERT_TRUE(Belgo().GetDrv(nullptr, nullptr, &read, nullptr, nullptr));
    EXPECT_EQ(read, 0xABu);
    EXPECT_EQ(McRegister(0xA5D), 0xAB00u);
}

TEST(BelgoMcControl, WriteDelaysAndReadAdjustThenSyncAndDllReset)
{
    ASSERT_NE(StartSorlenMc({{"2628", 0x31}, {"2629", 0x22}, {"402", 0x40}}, kGorloId), 0u);
    std::uint32_t dq = 5;
    std::uint32_t cmd = 7;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Belgo().SetWdly(nullptr, nullptr, &cmd, &dq, nullptr, nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing printed";
    EXPECT_EQ(McRegister(0xA64), 0xB6Du);
    EXPECT_EQ(McRegister(0xA65), 0xB6Du);
    EXPECT_EQ(McRegister(0xA58), 0x38u);
    EXPECT_EQ(RegisterWrites(0xA44), (Values{0x11, 0x31}));
    EXPECT_EQ(RegisterWrites(0xA45), (Values{0x12, 0x22}));
    EXPECT_EQ(RegisterWrites(0x192), (Values{0xFF0040, 0xFFFF40, 0xFF0040, 0x40, 0x40}));
    std::uint32_t read[5] = {};
    ASSERT_TRUE(
        Belgo().GetWdly(&read[0], &read[1], &read[2], &read[3], &read[4], nullptr, nullptr));
    EXPECT_EQ(Values(std::begin(read), std::end(read)), (Values{0, 0, 7, 5, 0}));
    cmd = 8;
    EXPECT_FALSE(Belgo().SetWdly(nullptr, nullptr, &cmd, nullptr, nullptr, nullptr, nullptr));

    std::uint32_t qs2 = 0xC3;
    ASSERT_TRUE(Belgo().SetAdj(nullptr, nullptr, &qs2, nullptr));
    EXPECT_EQ(McRegister(0xA57), 0xC3C3C3C3u);
    ASSERT_TRUE(Belgo().GetAdj(nullptr, nullptr, &read[0], nullptr));
    EXPECT_EQ(read[0], 0xC3u);
    qs2 = 0x100;
    EXPECT_FALSE(Belgo().SetAdj(nullptr, nullptr, &qs2, nullptr));
}

TEST(BelgoMcControl, AutocalibrationKeepsTheEnableOnlyWhileAGroupCalibrates)
{
    ASSERT_NE(StartSorlenMc({}, kHemroId), 0u);
    std::uint32_t dq = 0;
    std::uint32_t qs = 0;
    ASSERT_TRUE(Belgo().SetAutocal(0, 0, 0, &dq, &qs));
    EXPECT_EQ(McRegister(0xA36), 0x60000000u);
    EXPECT_EQ(McRegister(0xA4D), 0x2000u) << "the strobe's I1 calibration off";
    qs = 1;
    ASSERT_TRUE(Belgo().SetAutocal(0, 0, 0, &dq, &qs));
    EXPECT_EQ(McRegister(0xA36), 0xE0000000u);
    EXPECT_EQ(McRegister(0xA4C), 0x1000u);
    std::uint32_t on[5] = {};
    ASSERT_TRUE(Belgo().GetAutocal(&on[0], &on[1], &on[2], &on[3], &on[4]));
    EXPECT_EQ(Values(std::begin(on), std::end(on)), (Values{0, 0, 0, 0, 1}));
}

TEST(BelgoMcControl, ItemsAndOperationsThatDifferFromTheJostraControl)
{
    ASSERT_NE(StartSorlenMc({{"2520", 0x900}, {"2688", 0x38000000}}, kHemroId), 0u);
    std::uint32_t value = 0;
    ASSERT_TRUE(Belgo().GetConfig(11, &value));
    EXPECT_EQ(value, 64u) << "no 16-bit channels";
    ASSERT_TRUE(Belgo().GetConfig(21, &value));
    EXPECT_EQ(value, 49u) << "type 3 is GDDR3 whatever bit 27 holds";
    std::uint32_t untouched = 7;
    EXPECT_TRUE(Belgo().GetTRxoffset(&untouched, nullptr, nullptr));
    EXPECT_TRUE(Belgo().SetTRxoffset(&untouched, nullptr, nullptr));
    EXPECT_TRUE(Belgo().SetVref(1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(Belgo().Gddr5Functions(1, &untouched, nullptr));
    EXPECT_EQ(untouched, 7u);
    EXPECT_EQ(RegisterWrites(0xAB7), Values{});
}

}  // namespace
}  // namespace pravik::test

#include <gtest/gtest.h>

#include "tests/powerstate/calvik_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

class CalvikRecords : public CalvikBoardBackEnd, public testing::Test {
protected:
    void SetUp() override { Start(); }
};

TEST_F(CalvikRecords, StartUpReadsTheSystemInfo)
{
    const ZylCalvikPrivateData& data = Private();
    EXPECT_EQ(data.sysinfo.bootUpEngineClock, 20000u);
    EXPECT_EQ(data.sysinfo.sclkVoltageMappingTable.numMaxDPMEntries, 5u);
    EXPECT_EQ(data.sysinfo.vidMappingTable.count, 4u);
    EXPECT_EQ(data.bootLevel.vddcIndex, 1u);
    EXPECT_EQ(data.lastState.levelCount, 1u);
}

}  // namespace
}  // namespace pravik::test

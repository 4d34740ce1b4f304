// The PCIe lane width of the older chips (PCIe port register 0xA2 through the index/data pair
// 14/15), its setting through the host and the lane code of the SMC tables, on the manager of
// the dummy back end over a simulated device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
namespace sim = pravik::sim;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

constexpr std::uint32_t kLaneWidthRegister = 0xA2;

class PCIeLanes : public DummyManager {
protected:
    void SetUp() override
    {
        StartInitialised(kGlentAsicId, BaseImage());
        GpuOn()
            .AddBlock<sim::IndexDataPair>(sim::IndexDataPair::Layout{14 * 4, 15 * 4})
            .AddSpace(0, port);
    }
    void TearDown() override
    {
        if (instance != nullptr && Manager() != nullptr) {
            StopAndExpectEveryBlockReturned();
        }
        DummyManager::TearDown();
    }

    sim::IndexedStore port;
};

TEST_F(PCIeLanes, TheWidthFieldDecodesToLanes)
{
    const std::uint32_t lanes[8] = {0, 1, 2, 4, 8, 12, 16, 0};
    for (std::uint32_t field = 0; field < 8; ++field) {
        // The field is bits 6:4; the bits around it do not count.
        port.Write(kLaneWidthRegister, 0xFFFFFF8Fu | field << 4);
        EXPECT_EQ(WM_Halvo_GetPCIeLaneWidth(Manager()), lanes[field]) << field;
    }
    // Each read points the index register (dword 14) at the port register first.
    EXPECT_THAT(TraceLines("WRITE direct offset=0x38 value=0xA2"), SizeIs(8));
}

TEST_F(PCIeLanes, OnlySupportedWidthsReachTheHost)
{
    for (const std::uint32_t refused : {0u, 3u, 12u, 17u}) {
        EXPECT_EQ(WM_Pindle_SetPCIeLaneWidth(Manager(), refused), WM_Result_Failed) << refused;
    }
    EXPECT_THAT(
        LogLines("Invalid PCIe lane width!"),
        ElementsAre(HasSubstr("'(0 < numLanes)'"), HasSubstr("'WM_Halvo_LanesSupported[numLanes]'"),
                    HasSubstr("'WM_Halvo_LanesSupported[numLanes]'"),
                    HasSubstr("'WM_Halvo_LanesSupported[numLanes]'")));
    EXPECT_THAT(LogLines("PKIVO_SetPCIeLaneWidth"), testing::IsEmpty());
    for (const std::uint32_t lanes : {1u, 2u, 4u, 8u, 16u}) {
        WM_Pindle_SetPCIeLaneWidth(Manager(), lanes);
    }
    EXPECT_THAT(
        LogLines("PKIVO_SetPCIeLaneWidth"),
        ElementsAre(HasSubstr("numLanes = 1"), HasSubstr("numLanes = 2"), HasSubstr("numLanes = 4"),
                    HasSubstr("numLanes = 8"), HasSubstr("numLanes = 16")));
}

TEST_F(PCIeLanes, LaneCodesOfTheSmcTables)
{
    const std::uint8_t codes[17] = {0, 1, 2, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6};
    for (std::uint32_t lanes = 0; lanes <= 16; ++lanes) {
        EXPECT_EQ(WM_EncodePCIeLaneWidth(lanes), codes[lanes]) << lanes;
    }
    EXPECT_THAT(LogLines("Invalid PCIe lane width!"), testing::IsEmpty());
    EXPECT_EQ(WM_EncodePCIeLaneWidth(17), 0);
    EXPECT_THAT(LogLines("Invalid PCIe lane width!"), ElementsAre(HasSubstr("'(numLanes <= 16)'")));
}

}  // namespace

// Two power-state managers side by side, of an APU family and of a discrete family, on two
// simulated devices: whichever device the last export made active, each manager's host calls
// reach its own device's registers and memory pool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pravik/base/registry_store.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kRegister = 0x60;

struct Side {
    std::uint16_t deviceId;
    std::uint8_t bus;
    std::uint32_t familyId;  // what the host tells the manager of its device
};

// Functions 0 and 1 of the machine.
constexpr std::array<Side, 2> kSides = {{{kGlentAsicId, 1, 95}, {kMorvaneId, 2, 100}}};

class TwoDevices : public DummyManager {
protected:
    void SetUp() override
    {
        StartDevices({Gpu(kSides[0]), Gpu(kSides[1])});
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
        for (std::uint32_t side = 0; side < kSides.size(); ++side) {
            Device(side).InstallImage(BaseImage().Build());
            m_instances[side] = TakeInstance(side);
            ASSERT_NE(m_instances[side], nullptr);
        }
    }

    static TestGpu Gpu(const Side& side)
    {
        TestGpu gpu;
        gpu.deviceId = side.deviceId;
        gpu.bus = side.bus;
        return gpu;
    }

    // An export on the other device, which makes it the active one.
    static void ExportOn(std::uint32_t side)
    {
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_MMRegRead32(HandleAt(side), kRegister, &value), PRAVIK_RESULT_OK);
    }

    // Whether the block lies in the pool of the side's device.
    bool InPoolOf(std::uint32_t side, const void* block)
    {
        const auto* start = static_cast<const std::uint8_t*>(
            CStaticMemoryPoolManager::Instance(kSides[side].bus, 0)->GetBufferAddress());
        const auto* at = static_cast<const std::uint8_t*>(block);
        return at >= start && at < start + CStaticMemoryPoolManager::kBufferSize;
    }

    // The register writes the trace shows on the GPU of machine function index.
    static std::vector<std::string> WritesOn(std::uint32_t index)
    {
        char text[64];
        std::snprintf(text, sizeof text, "gpu pci[%u].bars[1] WRITE direct offset=0x%X ", index,
                      kRegister * 4);
        return TraceLines(text);
    }

    std::array<WM_Instance*, 2> m_instances{};
};

TEST_F(TwoDevices, EachManagerReachesItsOwnDeviceWhicheverDeviceIsActive)
{
    for (std::uint32_t side = 0; side < kSides.size(); ++side) {
        ExportOn(1 - side);
        ASSERT_EQ(WM_Initialize(m_instances[side], 0), 1u) << side;
        ZYM_HwMgr* manager = m_instances[side]->hwMgr;
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->chipFamily, kSides[side].familyId);
        EXPECT_EQ(manager->chipId, kSides[side].deviceId);
        EXPECT_TRUE(InPoolOf(side, manager)) << side;
    }

    ExportOn(1);
    ZYM_WriteRegister(m_instances[0]->hwMgr, kRegister, 0xA);
    ExportOn(0);
    ZYM_WriteRegister(m_instances[1]->hwMgr, kRegister, 0xB);
    ExportOn(1);
    EXPECT_EQ(ZYM_ReadRegister(m_instances[0]->hwMgr, kRegister), 0xAu);
    ExportOn(0);
    EXPECT_EQ(ZYM_ReadRegister(m_instances[1]->hwMgr, kRegister), 0xBu);
    EXPECT_EQ(GpuOn(kSides[0].bus).Peek(kRegister * 4), 0xAu);
    EXPECT_EQ(GpuOn(kSides[1].bus).Peek(kRegister * 4), 0xBu);
    EXPECT_THAT(WritesOn(0), ElementsAre(testing::EndsWith("value=0xA")));
    EXPECT_THAT(WritesOn(1), ElementsAre(testing::EndsWith("value=0xB")));

    for (std::uint32_t side = 0; side < kSides.size(); ++side) {
        ExportOn(1 - side);
        EXPECT_EQ(WM_UnInitialize(m_instances[side]), 1u) << side;
    }
    EXPECT_THAT(LogLines("is no block of the device's pool"), IsEmpty());
    EXPECT_THAT(LogLines("Cannot find active device"), IsEmpty());
}

}  // namespace

// The shared register alias window: a controller's addresses onto GPU registers, so that the
// registers' blocks answer the aliased access.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/register_alias_space.h"
#include "pravik/platform/sim/blocks/toggle_acknowledge.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::RegisterAliasSpace;

constexpr RegisterAliasSpace::Layout kWindow = {0xE0001A00, 0};

TEST(RegisterAliasSpaceBlock, AddressesMapToRegistersByDword)
{
    SimGpu gpu;
    RegisterAliasSpace window(gpu.Model(), kWindow, "smc_ind1");
    gpu.Write(0x1B0 * 4, 0x1234);
    EXPECT_EQ(window.Read(0xE0001A00 + 0x1B0 * 4), 0x1234u);
    window.Write(0xE0001A00 + 0x1B1 * 4, 0x5678);
    EXPECT_EQ(gpu.Read(0x1B1 * 4), 0x5678u);
}

TEST(RegisterAliasSpaceBlock, BlocksAnswerTheAliasedAccess)
{
    SimGpu gpu;
    gpu.Model().AddBlock<sim::ToggleAcknowledge>(
        gpu.Model(), sim::ToggleAcknowledge::Layout{0x1DE * 4, 1u << 0, 0x1DF * 4, 1u << 0}, true);
    RegisterAliasSpace window(gpu.Model(), {0x80080000, 0}, "smc_ind1");
    window.Write(0x80080000 + 0x1DE * 4, 1);
    EXPECT_EQ(gpu.Read(0x1DF * 4), 1u);
}

}  // namespace
}  // namespace pravik::test

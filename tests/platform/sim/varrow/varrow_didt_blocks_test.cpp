// The simulated DiDt registers of the Varrow GPUs behind 0x3280/0x3281 and the arbiter set the
// SMC reports in bits 8-15 of its own word 0x80000424.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_didt_blocks.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::test::SimGpu;

struct Gpu {
    explicit Gpu(const nlohmann::json& params = nlohmann::json::object())
        : machine(Machine::FromJson(SimGpu::Description(params, "varrow_registers")))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    std::uint32_t Indexed(std::uint32_t index, std::uint32_t address)
    {
        Write(index, address);
        return Read(index + 1);
    }

    std::unique_ptr<Machine> machine;
};

TEST(VarrowDidtBlocks, EachBlockRegisterKeepsWhatWasWrittenThroughThePair)
{
    Gpu gpu;
    EXPECT_EQ(gpu.Indexed(0x3280, 0x02), 0u);
    for (const std::uint32_t base : {0x00u, 0x20u, 0x40u, 0x60u}) {
        gpu.Write(0x3280, base + 0x02);
        gpu.Write(0x3281, 0x1800C004u + base);
    }
    for (const std::uint32_t base : {0x00u, 0x20u, 0x40u, 0x60u}) {
        EXPECT_EQ(gpu.Indexed(0x3280, base + 0x02), 0x1800C004u + base) << base;
    }
    EXPECT_EQ(gpu.Indexed(0x3280, 0x03), 0u);
    EXPECT_EQ(gpu.Read(0x3280), 0x03u);
}

TEST(VarrowArbiterBlocks, TheSmcReportsItsArbiterSetInBits8To15)
{
    Gpu f0;
    EXPECT_EQ(f0.Indexed(0x80, 0x80000424), 0x0A00u);
    Gpu f1(nlohmann::json::object({{"smc_arbiter_set", 0x0B}}));
    EXPECT_EQ(f1.Indexed(0x80, 0x80000424), 0x0B00u);
}

}  // namespace

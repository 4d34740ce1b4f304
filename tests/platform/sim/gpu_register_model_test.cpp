// The simulated GPU's register BAR, its index/data pairs and its display I2C lines as a machine
// file describes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/blocks/constant_register.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "tests/platform/sim/sim_gpu_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::sim::Machine;
using pravik::sim::MachineError;
using pravik::test::SimGpu;

TEST(GpuRegisterModel, BothPairsReachTheRegistersPastTheBar)
{
    auto machine = Machine::FromJson(SimGpu::Description({{"dwords", {{"0x20000", "0x1234"}}}}));
    pravik::sim::AddressSpace& memory = machine->Memory();
    memory.Write(0xF1000000, 4, 0x20000);
    EXPECT_EQ(memory.Read(0xF1000004, 4), 0x1234u);
    EXPECT_EQ(memory.Read(0xF1000000, 4), 0x20000u);

    pravik::sim::AddressSpace& ports = machine->Ports();
    ports.Write(0xE100, 4, 0x20000);
    ports.Write(0xE104, 4, 0x5678);
    EXPECT_EQ(ports.Read(0xE100, 4), 0x20000u);
    EXPECT_EQ(pravik::sim::FindGpuRegisters(*machine, 0xF1000000)->Peek(0x20000), 0x5678u);
    EXPECT_EQ(ports.Read(0xE108, 4), 0xFFFFFFFFu);
}

TEST(GpuRegisterModel, MemoryDecodeOffLeavesOnlyTheIOPair)
{
    auto machine = Machine::FromJson(SimGpu::Description({{"memory_decode", false}}));
    machine->Memory().Write(0xF1000040, 4, 7);
    EXPECT_EQ(machine->Memory().Read(0xF1000040, 4), 0xFFFFFFFFu);
    machine->Ports().Write(0xE100, 4, 0x40);
    machine->Ports().Write(0xE104, 4, 7);
    EXPECT_EQ(machine->Ports().Read(0xE104, 4), 7u);
}

// Serves two registers, one inside the BAR and one past it: a read returns the count of the
// accesses so far, a write is recorded.
class CountingBlock : public pravik::sim::RegisterBlock {
public:
    CountingBlock()
    {
        Claim(0x100);
        Claim(0x20000);
    }
    std::uint32_t Read(std::uint32_t) override { return ++accesses; }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        ++accesses;
        writes.emplace_back(offset, value);
    }

    std::uint32_t accesses = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes;
};

TEST(GpuRegisterModel, BlocksServeTheirRegistersOnEveryPathWithOneTraceLineEach)
{
    SimGpu gpu;
    CountingBlock& block = gpu.Model().AddBlock<CountingBlock>();
    EXPECT_EQ(gpu.Read(0x100), 1u);
    EXPECT_EQ(gpu.ReadByMmPair(0x100), 2u);
    EXPECT_EQ(gpu.ReadByIoPair(0x20000), 3u);
    gpu.Write(0x100, 0xA);
    gpu.WriteByMmPair(0x20000, 0xB);
    gpu.WriteByIoPair(0x100, 0xC);
    EXPECT_EQ(block.writes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                                {0x100, 0xA}, {0x20000, 0xB}, {0x100, 0xC}}));
    EXPECT_EQ(block.accesses, 6u);
    EXPECT_EQ(pravik::test::TraceLines(" offset=0x100 ").size() +
                  pravik::test::TraceLines(" offset=0x20000 ").size(),
              6u);
    for (const char* line :
         {"READ direct offset=0x100 value=0x1", "READ mm_pair offset=0x100 value=0x2",
          "READ io_pair offset=0x20000 value=0x3", "WRITE direct offset=0x100 value=0xA",
          "WRITE mm_pair offset=0x20000 value=0xB", "WRITE io_pair offset=0x100 value=0xC"}) {
        EXPECT_EQ(pravik::test::TraceLines(line).size(), 1u) << line;
    }

    // Registers no block serves read back what was written.
    gpu.Write(0x104, 0x1234);
    EXPECT_EQ(gpu.ReadByIoPair(0x104), 0x1234u);
    gpu.WriteByMmPair(0x20004, 0x5678);
    EXPECT_EQ(gpu.Model().Peek(0x20004), 0x5678u);
    EXPECT_EQ(gpu.Model().Peek(0x100), 0u) << "what a block serves never lands in the file";
    EXPECT_EQ(block.accesses, 6u);
}

TEST(GpuRegisterModel, DescriptionsThatCannotBeUsedNameTheirField)
{
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {{{"decode", true}}, "unknown field \"decode\" in pci[0].bars[0].params"},
        {{{"i2c", {{"10", nlohmann::json::object()}}}}, "pci[0].bars[0].params.i2c.10"},
        {{{"i2c", {{"0", nlohmann::json::object()}}}}, "line codes are 1 to 9"},
        {{{"i2c", {{"2", {{"chips", {{{"chip", "sensor"}, {"address", "0x98"}}}}}}}}},
         "pci[0].bars[0].params.i2c.2.chips[0].chip: unknown chip \"sensor\""},
        {{{"i2c",
           {{"2", {{"chips", {{{"chip", "eeprom_24cxx"}, {"address", "0xA0"}, {"size", 300}}}}}}}}},
         "EEPROM geometry"},
        {{{"i2c", {{"2", {{"faults", {{"nak", true}}}}}}}}, "unknown field \"nak\""},
        // A value where a block serves the register, or a dword that runs into one.
        {{{"gpio", {{"output", 6044}, {"input", 6052}}}, {"dwords", {{"6052", 1}}}},
         "params.dwords.6052: offset=0x17A4 is served by the block GpioPads"},
        {{{"gpio", {{"output", 6044}, {"input", 6052}}}, {"dwords", {{"0x179A", 1}}}},
         "params.dwords.0x179A: offset=0x179C is served by the block GpioPads"},
    };
    for (const auto& [params, error] : cases) {
        try {
            Machine::FromJson(SimGpu::Description(params));
            ADD_FAILURE() << params.dump();
        } catch (const MachineError& refused) {
            EXPECT_THAT(refused.what(), testing::HasSubstr(error)) << params.dump();
        }
    }
}

// Two blocks that claim one offset: the model refuses them, when it starts or as the second is
// added after, unless just one of them is an overlay, which answers whatever the order.
TEST(GpuRegisterModel, BlocksThatClaimOneOffsetAreRefusedUnlessOneIsAnOverlay)
{
    struct Case {
        bool firstOverlay;
        bool secondOverlay;
        bool refused;
        std::uint32_t answer;
    };
    const Case cases[] = {{false, false, true, 0},
                          {true, true, true, 0},
                          {true, false, false, 1},
                          {false, true, false, 2}};
    const std::string refusal =
        "gpu: ConstantRegister and ConstantRegister both serve offset=0x108 dword=66";
    auto machine = Machine::FromJson(nlohmann::json::object());
    const nlohmann::json params = nlohmann::json::object();
    for (const Case& c : cases) {
        const auto add = [](pravik::sim::GpuRegisterModel& gpu, bool overlay, std::uint32_t value) {
            if (overlay) {
                gpu.AddOverlay<pravik::sim::ConstantRegister>(0x108, value);
            } else {
                gpu.AddBlock<pravik::sim::ConstantRegister>(0x108, value);
            }
        };
        pravik::sim::GpuRegisterModel atStart({*machine, params, 0x10000, "gpu"});
        add(atStart, c.firstOverlay, 1);
        atStart.AddBlock<pravik::sim::ConstantRegister>(0x10C, 3);
        add(atStart, c.secondOverlay, 2);
        pravik::sim::GpuRegisterModel started({*machine, params, 0x10000, "gpu"});
        started.Start();
        add(started, c.firstOverlay, 1);
        if (c.refused) {
            for (const auto& refuse :
                 {std::function<void()>([&] { atStart.Start(); }),
                  std::function<void()>([&] { add(started, c.secondOverlay, 2); })}) {
                try {
                    refuse();
                    ADD_FAILURE() << c.firstOverlay << c.secondOverlay;
                } catch (const MachineError& error) {
                    EXPECT_EQ(error.what(), refusal);
                }
            }
            continue;
        }
        atStart.Start();
        add(started, c.secondOverlay, 2);
        EXPECT_EQ(atStart.Read(0x108, 4), c.answer);
        EXPECT_EQ(started.Read(0x108, 4), c.answer);
        EXPECT_EQ(atStart.Read(0x10C, 4), 3u);
    }
}

}  // namespace

// Claims a run of dwords, each reading the block's value; while it is switched to answer
// everything it also answers what it did not claim.
class RunBlock : public pravik::sim::RegisterBlock {
public:
    RunBlock(std::uint32_t first, std::uint32_t last, std::uint32_t value) : m_value(value)
    {
        Claim(first, last);
    }
    bool Serves(std::uint32_t offset) const override
    {
        return answersAll || RegisterBlock::Serves(offset);
    }
    bool AnswersUnclaimed() const override { return true; }
    std::uint32_t Read(std::uint32_t) override { return m_value; }
    void Write(std::uint32_t, std::uint32_t) override {}

    bool answersAll = false;

private:
    std::uint32_t m_value;
};

// The dispatch table: an overlay's run cuts the run of the block it lies over, a block added
// after the first access is found, and an overlay that answers unclaimed offsets is asked first.
TEST(GpuRegisterModel, TheTableSendsEachOffsetToTheBlockThatServesItNow)
{
    SimGpu gpu;
    pravik::sim::GpuRegisterModel& model = gpu.Model();
    model.AddBlock<RunBlock>(0x100, 0x11C, 1);
    model.AddOverlay<RunBlock>(0x108, 0x10C, 2);
    model.Poke(0x120, 9);
    const std::pair<std::uint32_t, std::uint32_t> expected[] = {
        {0x100, 1}, {0x104, 1}, {0x108, 2}, {0x10C, 2}, {0x110, 1}, {0x11C, 1}, {0x120, 9}};
    for (const auto& [offset, value] : expected) {
        EXPECT_EQ(gpu.Read(offset), value) << offset;
        EXPECT_EQ(gpu.ReadByIoPair(offset), value) << offset;
    }

    model.AddBlock<RunBlock>(0x200, 0x200, 3);
    EXPECT_EQ(gpu.Read(0x200), 3u);
    RunBlock& wide = model.AddOverlay<RunBlock>(0x300, 0x300, 4);
    EXPECT_EQ(gpu.Read(0x104), 1u);
    wide.answersAll = true;
    EXPECT_EQ(gpu.Read(0x104), 4u);
    EXPECT_EQ(gpu.Read(0x120), 4u);
    EXPECT_EQ(gpu.Read(0x122), 0u) << "a byte offset inside a dword reaches no block";
}

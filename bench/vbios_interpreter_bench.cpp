// Interpreted command-table instructions per second, on a register file without behaviour.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/command_table_hardware.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace {

class RegisterFile : public CCommandTableHardware {
public:
    std::uint32_t ReadRegister(std::uint32_t index) override { return registers[index & 0xFFFF]; }
    void WriteRegister(std::uint32_t index, std::uint32_t value) override
    {
        registers[index & 0xFFFF] = value;
    }

private:
    std::array<std::uint32_t, 0x10000> registers{};
};

CommandTableContext ContextFor(const std::vector<std::uint8_t>& image, std::uint32_t& parameter)
{
    CommandTableContext context;
    context.parameterSpace = &parameter;
    context.parameterSpaceDwords = 1;
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    return context;
}

constexpr std::uint32_t kIterations = 10000;
constexpr std::uint32_t kLoopInstructions = 8;

// Two instructions before the loop, eight per pass, the end after it.
const char* const kLoopTable = ".workspace 8\n"
                               ".parameters 1\n"
                               "MOVE ws[0], 0\n"
                               "MOVE ws[1], ps[0]\n"
                               "loop: ADD ws[0], 1\n"
                               "MOVE reg[0x100], ws[0]\n"
                               "AND reg[0x100][15:0], 0x0FFF\n"
                               "OR ws[1][7:0], reg[0x100][7:0]\n"
                               "SHIFT_FIELD_LEFT ws[1][15:8], 1\n"
                               "MASK ps[0][23:16], 0x0F, 0x30\n"
                               "COMPARE ws[0], 10000\n"
                               "JUMP_BELOW loop\n"
                               "END";

void RunLoopTable(benchmark::State& state)
{
    const std::vector<std::uint8_t> image =
        pravik::sim::VbiosImageBuilder().SetCommandTableSource(1, kLoopTable).Build();
    RegisterFile hardware;
    std::uint32_t parameter = 0;
    CommandTableContext context = ContextFor(image, parameter);
    for (auto _ : state) {
        if (RunCommandTable(context, 1, hardware) != kCommandTableOk) {
            state.SkipWithError("the table failed");
            break;
        }
    }
    const std::int64_t perRun = 3 + std::int64_t{kIterations} * kLoopInstructions;
    state.SetItemsProcessed(state.iterations() * perRun);
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * perRun),
                           benchmark::Counter::kIsRate);
}

// A short table with a nested call: the cost of starting a run.
void RunShortTable(benchmark::State& state)
{
    const std::vector<std::uint8_t> image = pravik::sim::VbiosImageBuilder()
                                                .SetCommandTableSource(1, "MOVE reg[0x10], ps[0]\n"
                                                                          "CALL_TABLE 2\n"
                                                                          "END")
                                                .SetCommandTableSource(2, "MOVE ps[0], reg[0x10]\n"
                                                                          "END")
                                                .Build();
    RegisterFile hardware;
    std::uint32_t parameter = 5;
    CommandTableContext context = ContextFor(image, parameter);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunCommandTable(context, 1, hardware));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(RunLoopTable);
BENCHMARK(RunShortTable);

// A board regulator's voltage set and read through the voltage exports (hardware method, VDDC)
// on a simulated Orlin board with a VT1165 at 0xE0 on display I2C line 8 (SVID mode, the
// reference override on): host time per call, and the I2C bytes per call (address and data
// bytes, both directions) as a counter, counted by a chip in front of the regulator.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/simulated_machine.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/i2c/i2c_chip.h"
#include "tests/families/tamsel/tamsel_board.h"

namespace {

constexpr std::uint32_t kRegulatorLine = 8;
constexpr std::uint8_t kRegulatorAddress = 0xE0;
constexpr std::uint32_t kRailVddc = 0;
constexpr std::uint32_t kHardwareMethod = 1;

// Passes every transfer on to the chip behind it and counts the bytes on the line.
class ByteCountingChip : public pravik::sim::I2CChip {
public:
    explicit ByteCountingChip(pravik::sim::I2CChip& chip) : m_chip(chip) {}

    bool Start(bool read) override
    {
        ++m_bytes;
        return m_chip.Start(read);
    }
    bool WriteByte(std::uint8_t value) override
    {
        ++m_bytes;
        return m_chip.WriteByte(value);
    }
    std::uint8_t ReadByte() override
    {
        ++m_bytes;
        return m_chip.ReadByte();
    }
    void Stop() override { m_chip.Stop(); }

    std::uint64_t Bytes() const { return m_bytes; }

private:
    pravik::sim::I2CChip& m_chip;
    std::uint64_t m_bytes = 0;
};

struct Board {
    DeviceHandle handle = 0;
    std::unique_ptr<ByteCountingChip> regulator;
};

// The board started once, the counting chip in the regulator's place on the line.
Board& StartBoard()
{
    static Board board = [] {
        pravik::test::TamselBoard description;
        description.i2c = {
            {std::to_string(kRegulatorLine),
             {{"chips", {{{"chip", "vt1165"}, {"address", kRegulatorAddress}, {"vid", 2}}}}}}};
        Board started;
        started.handle = StartSimulatedMachine(description.Machine());
        if (started.handle == 0) {
            return started;
        }
        pravik::sim::DisplayI2CLines& lines = pravik::test::TamselBoard::Registers().I2C();
        started.regulator =
            std::make_unique<ByteCountingChip>(*lines.ChipAt(kRegulatorLine, kRegulatorAddress));
        lines.Line(kRegulatorLine)->Bus().Attach(kRegulatorAddress, *started.regulator);
        return started;
    }();
    return board;
}

// Runs call (bool(DeviceHandle, bool second)) once a run, second every other run; the bytes
// the regulator saw, per run, as the counter "i2c_bytes".
template <class Call>
void CountedRuns(benchmark::State& state, Call&& call)
{
    Board& board = StartBoard();
    if (board.handle == 0) {
        state.SkipWithError("the board starts no device");
        return;
    }
    const std::uint64_t before = board.regulator->Bytes();
    bool second = false;
    for (auto _ : state) {
        if (!call(board.handle, second)) {
            state.SkipWithError("the regulator refused the call");
            return;
        }
        second = !second;
    }
    state.counters["i2c_bytes"] = benchmark::Counter(
        static_cast<double>(board.regulator->Bytes() - before), benchmark::Counter::kAvgIterations);
}

// Between 1.1 V and 1.2 V.
void SetVoltage(benchmark::State& state)
{
    CountedRuns(state, [](DeviceHandle handle, bool second) {
        std::uint32_t method = 0;
        return PRAVIK_VCTF_SetVoltage(handle, second ? 1.2 : 1.1, kRailVddc, kHardwareMethod,
                                      &method) == PRAVIK_RESULT_OK;
    });
}
BENCHMARK(SetVoltage)->Unit(benchmark::kMicrosecond);

void ReadVoltage(benchmark::State& state)
{
    CountedRuns(state, [](DeviceHandle handle, bool) {
        std::uint32_t method = 0;
        double volts = 0.0;
        const bool read = PRAVIK_VCTF_GetVoltage(handle, &volts, kRailVddc, kHardwareMethod,
                                                 &method) == PRAVIK_RESULT_OK;
        benchmark::DoNotOptimize(volts);
        return read;
    });
}
BENCHMARK(ReadVoltage)->Unit(benchmark::kMicrosecond);

}  // namespace

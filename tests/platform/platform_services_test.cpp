// Time, affinity and mapped-memory dispatch of the platform layer on the simulated machine.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "pravik/platform/clock.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/sim/trace.h"
#include "tests/support/child_process.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(VirtualTime, SleepsCostNothingAndCounterReadsMoveOn)
{
    InstallTestMachine(nlohmann::json::object());
    const auto start = std::chrono::steady_clock::now();
    const std::uint32_t tick = platform::TickCount();
    platform::Sleep(60000);
    EXPECT_EQ(platform::TickCount() - tick, 60000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    const std::uint64_t first = platform::PerformanceCounter();
    EXPECT_GT(platform::PerformanceCounter(), first);
    const std::uint64_t frequency = platform::PerformanceFrequency();
    const std::uint64_t before = platform::PerformanceCounter();
    platform::Sleep(2);
    EXPECT_GE(platform::PerformanceCounter() - before, 2 * frequency / 1000);
}

TEST(SimAffinity, ThreadMasksStayInsideTheProcessMaskAndPerThread)
{
    InstallTestMachine(
        nlohmann::json::parse(R"({"processors": {"count": 4, "process_affinity": "0x5"}})"));
    EXPECT_EQ(platform::ProcessAffinity(), 0x5u);
    EXPECT_EQ(platform::ThreadAffinity(), 0x5u);
    EXPECT_EQ(platform::SetThreadAffinity(0x2), 0u);
    EXPECT_EQ(platform::LastError(), platform::kErrorInvalidParameter);
    EXPECT_EQ(platform::SetThreadAffinity(0x4), 0x5u);
    EXPECT_EQ(platform::CurrentProcessor(), 2u);

    std::uint64_t otherThread = 0;
    std::thread([&] { otherThread = platform::ThreadAffinity(); }).join();
    EXPECT_EQ(otherThread, 0x5u);
    EXPECT_FALSE(platform::SetProcessAffinity(0x10));
    EXPECT_TRUE(platform::SetProcessAffinity(0xF));
}

TEST(MappedMemory, PlainAddressesAreLoadedDirectlyOnEveryBackEnd)
{
    InstallTestMachine(nlohmann::json::object());
    alignas(8) std::uint8_t bytes[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    EXPECT_EQ(platform::Read32(address), 0x44332211u);
    EXPECT_EQ(platform::Read64(address), 0x8877665544332211u);
    platform::Write16(address + 8, 0xBEEF);
    EXPECT_EQ(platform::Read8(address + 9), 0xBE);
    std::uint8_t copy[2] = {};
    platform::CopyFromMapped(copy, address + 8, 2);
    EXPECT_EQ(copy[0], 0xEF);
    platform::CopyToMapped(address, copy, 2);
    EXPECT_EQ(bytes[1], 0xBE);
}

TEST(SimTrace, OthersAppendWholeLines)
{
    sim::Machine& machine = InstallTestMachine(nlohmann::json::object());
    machine.GetTrace().Append("i2c line=8 START W 0xE0");
    machine.GetTrace().Append("i2c line=8 STOP");
    EXPECT_EQ(TraceLines("i2c"),
              (std::vector<std::string>{"i2c line=8 START W 0xE0", "i2c line=8 STOP"}));
}

// Lines held back reach the file once, in order: the parent's before a forked child's, the
// child's at its exit, and those of two traces sharing a file as they were appended.
TEST(SimTrace, LinesKeepTheirOrderAcrossForksAndTraces)
{
    sim::Trace& trace = InstallTestMachine(nlohmann::json::object()).GetTrace();
    trace.Append("line parent");
    ASSERT_EQ(RunInChildProcess([&] { trace.Append("line child"); }), 0);
    trace.Append("line parent again");
    sim::Trace other;
    ASSERT_TRUE(other.Open("sim.trace"));
    other.Append("line other");
    trace.Append("line machine");
    other.Append("line other again");
    EXPECT_EQ(TraceLines("line "),
              (std::vector<std::string>{"line parent", "line child", "line parent again",
                                        "line other", "line machine", "line other again"}));
}

// A machine that runs away stops its trace at the limit with one last line.
TEST(SimTrace, StopsAtItsLimitWithOneLastLine)
{
    sim::Trace trace(16);
    ASSERT_TRUE(trace.Open("limited.trace"));
    trace.Append("first line");
    trace.Append("second line");
    trace.Append("third line");
    std::ifstream file("limited.trace");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "first line\ntrace stopped: this process wrote its limit of 16 bytes\n");
}

// Closing turns the trace off; a file opened after it turns it on again.
TEST(SimTrace, ClosingTurnsItOff)
{
    sim::Trace trace;
    ASSERT_TRUE(trace.Open("switched.trace"));
    trace.Close();
    EXPECT_FALSE(trace.Enabled());
    trace.Append("lost line");
    ASSERT_TRUE(trace.Open("switched.trace"));
    EXPECT_TRUE(trace.Enabled());
    trace.Append("kept line");
    EXPECT_EQ(LinesOf("switched.trace"), (std::vector<std::string>{"kept line"}));
}

}  // namespace
}  // namespace pravik::test

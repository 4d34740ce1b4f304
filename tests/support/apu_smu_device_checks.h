#pragma once

// What the devices of the Tezlin generation (the Tezlin and Yarrel APUs) must show on their
// boards, each check with the family's board and device class name: the SMU under the index
// lock, the BIOS service under the message lock, the driver service refused, the retired
// spaces and the delay on a frozen GPU clock counter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

inline constexpr std::uint32_t kSmcIndexRegister = 0x82;
inline constexpr const char* kIndexTaken = "mutex TOOLS_SMU_INDEX0_MUTEX TAKEN";
inline constexpr const char* kIndexReleased = "mutex TOOLS_SMU_INDEX0_MUTEX RELEASED";
inline constexpr const char* kBiosTaken = "mutex TOOLS_SMU_BIOS_MSG_MUTEX TAKEN";
inline constexpr const char* kBiosReleased = "mutex TOOLS_SMU_BIOS_MSG_MUTEX RELEASED";

// The mutex lines of the sim trace from line from on.
inline std::vector<std::string> MutexOrder(std::size_t from)
{
    const std::vector<std::string> lines = TraceLines();
    std::vector<std::string> order;
    std::copy_if(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                 lines.end(), std::back_inserter(order),
                 [](const std::string& line) { return line.rfind("mutex ", 0) == 0; });
    return order;
}

// The board refuses the named mutex for good.
template <class Board>
void RefuseMutex(Board& board, const char* mutex)
{
    board.machineSections["mutexes"] = {{"refuse", {{mutex, 5}}}};
}

// The board's started device; std::runtime_error when it does not start.
template <class Board>
auto& StartedGpu(const Board& board)
{
    if (board.Start() == 0) {
        throw std::runtime_error("the board did not start");
    }
    return Board::Device();
}

// Each access holds the index lock around its index write and data access.
template <class Board>
void CheckSmuAccessHoldsTheIndexLock(Board board)
{
    board.block["smu"]["0x3F918"] = 0xCAFE00;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x3F918, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFE00u);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x3F91C, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(Board::Registers().Smu().Read(0x3F91C), 0x1234u);
    EXPECT_EQ(MutexOrder(from),
              (std::vector<std::string>{kIndexTaken, kIndexReleased, kIndexTaken, kIndexReleased}));
    const std::vector<std::string> lines = TraceLines();
    const auto taken =
        std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), kIndexTaken);
    const auto released = std::find(taken, lines.end(), kIndexReleased);
    EXPECT_EQ(RegisterWrites(kSmcIndexRegister, taken - lines.begin()).size() -
                  RegisterWrites(kSmcIndexRegister, released - lines.begin()).size(),
              1u);
}

// Without the index lock nothing reaches the pair and the export fails, naming the operation.
template <class Board>
void CheckSmuAccessWithoutTheIndexLockFails(Board board, const std::string& className)
{
    RefuseMutex(board, "TOOLS_SMU_INDEX0_MUTEX");
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_SMUINDRead32(handle, 0x3F918, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
    EXPECT_NE(PRAVIK_SMUINDWrite32(handle, 0x3F918, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(RegisterWrites(kSmcIndexRegister, from).empty());
    EXPECT_EQ(LogLines("TOOLS_SMU_INDEX0_MUTEX not taken").size(), 2u);
    EXPECT_EQ(LogLines(className + "::SMUINDConfigRegWrite32() - TOOLS_SMU_INDEX0_MUTEX not taken")
                  .size(),
              1u);
}

struct ServiceCase {
    std::uint32_t request;  // 0xC2100000 before the request
    std::uint32_t index;
    std::uint32_t argument;
    std::uint32_t written;  // 0xC2100000 after it
};

// The argument first, then bit 0 inverted with the index in bits 16:1, bits 31:17 kept.
template <class Board>
void CheckServiceTogglesBitZero(Board board, const ServiceCase& service,
                                const std::string& className)
{
    board.block["smu"]["0xC2100000"] = service.request;
    EXPECT_TRUE(StartedGpu(board).SMU_BIOS_ServiceRequest(service.index, service.argument));
    EXPECT_EQ(Board::Registers().Smu().Read(0xC2100000), service.written);
    const auto& log = Board::Registers().template Blocks<sim::ApuSmuDeviceBlocks>().Service().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, service.index & 0xFFFF);
    EXPECT_EQ(log[0].arguments, std::vector<std::uint32_t>{service.argument});
    EXPECT_EQ(LogLines(className + "::SMU_BIOS_ServiceRequest() - service index = " +
                       std::to_string(service.index))
                  .size(),
              1u);
}

// The message lock around the whole request, the index lock around each SMU access inside it;
// an unanswered service (answer 0) gives up within its bound with both locks given back.
template <class Board>
void CheckMessageLockEnclosesIndexLocks(Board board, std::uint32_t answer, ExportResult result)
{
    board.block["service_answers"] = {{"0x3A", answer}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_BIOSService(handle, 0x3A), result);
    const std::vector<std::string> order = MutexOrder(from);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), kBiosTaken);
    EXPECT_EQ(order.back(), kBiosReleased);
    for (std::size_t i = 1; i + 1 < order.size(); ++i) {
        EXPECT_EQ(order[i], i % 2 == 1 ? kIndexTaken : kIndexReleased) << i;
    }
}

template <class Board>
void CheckServiceWithoutTheMessageLockFails(Board board)
{
    RefuseMutex(board, "TOOLS_SMU_BIOS_MSG_MUTEX");
    EXPECT_FALSE(StartedGpu(board).SMU_BIOS_ServiceRequest(5, 1));
    EXPECT_TRUE(
        Board::Registers().template Blocks<sim::ApuSmuDeviceBlocks>().Service().Log().empty());
    EXPECT_EQ(LogLines("SMU BIOS message lock not taken, service index = 5").size(), 1u);
}

template <class Device>
void CheckDriverServiceIsNotImplemented(Device& device, const std::string& className)
{
    EXPECT_FALSE(device.SMU_DRIVER_ServiceRequest(7));
    EXPECT_EQ(LogLines("(Error) " + className +
                       "::SMU_DRIVER_ServiceRequest() - Not Implemented - service index = 7")
                  .size(),
              1u);
}

// The RCU, NBMISC and TCC spaces are not on the device.
inline void CheckRetiredSpacesThrow(CGraphicsDevice& device)
{
    EXPECT_THROW(device.ReadRCUIND32(0x600), std::logic_error);
    EXPECT_THROW(device.WriteRCUIND32(0x600, 1), std::logic_error);
    EXPECT_THROW(device.ReadNBMISC32(0x4D), std::logic_error);
    EXPECT_THROW(device.WriteNBMISC32(0x4D, 1), std::logic_error);
    EXPECT_THROW(device.ReadTCC32(0), std::logic_error);
    EXPECT_THROW(device.WriteTCC32(0, 1), std::logic_error);
}

// The kinds neither APU has answer null, without a log line.
inline void CheckMissingKindsAreNull(CGraphicsDevice& device)
{
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(device.GetCurrentControl(), nullptr);
    EXPECT_EQ(device.GetQVXPLLControl(), nullptr);
    EXPECT_EQ(device.GetRomControl(), nullptr);
    EXPECT_EQ(device.GetPCIEControl(), nullptr);
    EXPECT_EQ(device.GetVIDVoltageControl(), nullptr);
    EXPECT_EQ(device.GetVIPControl(), nullptr);
    EXPECT_EQ(device.GetSIDControl(), nullptr);
    EXPECT_EQ(device.GetI2CFlashControl(), nullptr);
    EXPECT_EQ(device.GetI2CControl(), nullptr);
    EXPECT_EQ(device.GetBacoControl(), nullptr);
    EXPECT_EQ(device.GetROCaptureControl(), nullptr);
    EXPECT_EQ(device.GetQVNPLLControl(), nullptr);
    EXPECT_EQ(device.GetBoardIDControl(), nullptr);
    EXPECT_EQ(device.GetVTMMControl(), nullptr);
    EXPECT_EQ(LogLines().size(), lines);
}

// A counter that stands still ends the delay with one Error line.
template <class Board>
void CheckFrozenGpuCounterEndsTheDelay(Board board, const std::string& className)
{
    board.block["gpu_counter_stopped"] = true;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_MicroSecondDelay(handle, 10), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines(className + "::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not incrementing.").size(),
        1u);
}

}  // namespace pravik::test

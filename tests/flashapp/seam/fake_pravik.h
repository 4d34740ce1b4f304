#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flashapp/core/pravik_imports.h"
#include "pravik/platform/sim/i2c/data_flash.h"
#include "pravik/platform/sim/i2c/flash_bridge.h"
#include "pravik/platform/sim/i2c/i2c_bus.h"

namespace pravik::test {

// Stand-in for the seven library exports over simulated display I2C lines: transfer mode 0 is
// START, bytes, STOP; mode 1 leaves the bus without STOP, so the next transfer begins with a
// repeated START; mode 2 sends without START and ends with STOP. A transfer that is not
// acknowledged fails (result 1, status left as it was). Every byte costs bus time on a virtual
// clock, which also drives the board's busy times and the driver's millisecond timer.
class FakePravik {
public:
    static constexpr std::uint32_t kLines = 9;
    static constexpr std::chrono::microseconds kByteTime{180};  // 9 bits at 50 kHz

    // The newest instance answers the exports until it is destroyed.
    FakePravik();
    ~FakePravik();
    FakePravik(const FakePravik&) = delete;
    FakePravik& operator=(const FakePravik&) = delete;

    static PravikImports Imports();

    DeviceHandle AddDevice();
    sim::I2CBus& Line(DeviceHandle device, std::uint8_t line);

    std::chrono::microseconds Now() const { return now; }
    std::uint64_t Milliseconds() const;
    std::uint32_t ClockOf(DeviceHandle device) const;

    // One line per export call: "SetLine 8", "W0 E0 30 9F" (mode, bytes), "R0 E1 8" (mode,
    // address, count).
    const std::vector<std::string>& Calls() const { return calls; }
    void ClearCalls() { calls.clear(); }

    // The text InitializePravik gives when there is no device.
    std::string initializeError = "No valid devices found!";

private:
    struct Device {
        DeviceHandle handle;
        std::array<sim::I2CBus, kLines> lines;
        std::optional<std::uint8_t> selected;
        std::uint32_t clock = 50;
    };

    static ExportResult InitializePravik(char* errorText);
    static DeviceHandle EnumerateDevices();
    static ExportResult SetLine(DeviceHandle handle, std::uint8_t line);
    static ExportResult SetData(DeviceHandle handle, std::uint32_t count, std::uint8_t* bytes,
                                std::uint32_t mode, std::uint32_t* status);
    static ExportResult GetData(DeviceHandle handle, std::uint32_t address, std::uint32_t count,
                                std::uint8_t* buffer, std::uint32_t mode, std::uint32_t* status);
    static std::uint32_t GetI2CClock(DeviceHandle handle);
    static ExportResult SetI2CClock(DeviceHandle handle, std::uint32_t clock);

    Device* Find(DeviceHandle handle);
    sim::I2CBus* SelectedLine(DeviceHandle handle);
    void SpendBytes(std::uint32_t count);

    static FakePravik* current;
    FakePravik* previous;
    std::vector<std::unique_ptr<Device>> devices;
    std::size_t cursor = 0;
    std::chrono::microseconds now{0};
    std::vector<std::string> calls;
};

// The DataFlash's bytes from a flash address on, page after page.
std::vector<std::uint8_t> FlashContents(const sim::DataFlash& flash, std::uint32_t flashAddress,
                                        std::size_t count);

// The synchronisation board: the flash bridge at 0xE0 with its DataFlash, timed on the fake's
// virtual clock, attached to one line.
struct SimBoard {
    SimBoard(FakePravik& pravik, const sim::DataFlash::Config& config = {});
    void AttachTo(sim::I2CBus& line);
    // The flash's bytes from a flash address on, page after page.
    std::vector<std::uint8_t> Contents(std::uint32_t flashAddress, std::size_t count) const;

    std::vector<std::string> trace;
    sim::DataFlash flash;
    sim::FlashBridge bridge;
};

}  // namespace pravik::test

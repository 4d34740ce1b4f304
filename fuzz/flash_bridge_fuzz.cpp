// Drives the simulated board (flash bridge and DataFlash) with arbitrary I2C traffic: every
// command, address and data byte a master could send must be handled within the model.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pravik/platform/sim/i2c/data_flash.h"
#include "pravik/platform/sim/i2c/flash_bridge.h"
#include "pravik/platform/sim/i2c/i2c_bus.h"

namespace {

enum Operation : std::uint8_t { kStart, kWrite, kRead, kStop, kWait, kCount };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::chrono::microseconds now{0};
    pravik::sim::DataFlash flash({.binaryPages = (data[0] & 1) != 0}, [&now] { return now; });
    pravik::sim::FlashBridge bridge(flash);
    pravik::sim::I2CBus bus;
    bus.Attach(pravik::sim::FlashBridge::kAddress, bridge);
    for (std::size_t index = 1; index + 1 < size; index += 2) {
        const std::uint8_t argument = data[index + 1];
        switch (data[index] % kCount) {
        case kStart:
            bus.Start(argument);
            break;
        case kWrite:
            bus.WriteByte(argument);
            break;
        case kRead:
            bus.ReadByte();
            break;
        case kStop:
            bus.Stop();
            break;
        case kWait:
            now += std::chrono::microseconds(argument) * 100;
            break;
        }
    }
    // The status keeps the part's density and page-size bits whatever was sent.
    if ((flash.Status() & 0x3F) != (0x1C | (data[0] & 1))) {
        std::abort();
    }
    return 0;
}

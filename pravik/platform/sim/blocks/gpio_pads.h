#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// A chip wired to general-purpose pads of a GPU, one bit per pad.
class PadDevice {
public:
    virtual ~PadDevice() = default;
    // The levels the GPU drives onto its pads, after each write of the output register.
    virtual void Drive(std::uint32_t levels) = 0;
    // The pads the chip pulls low, and the ones it drives high.
    virtual std::uint32_t PulledLow() const = 0;
    virtual std::uint32_t DrivenHigh() const = 0;
};

// A GPU's general-purpose pads: an output register whose bits the GPU drives onto the pads and
// an input register that reads the pads' levels, where the chips on them may pull a pad low or
// drive it high (a pad nothing drives reads what the GPU drives). Pads of the inverted mask
// have an inverting buffer: their register bits are the inverse of the pin levels. Each access
// of either register takes the access time of the virtual clock (a register read or write over
// the bus), so a loop that waits on a pad, or on a chip that is busy, always ends. Pads with an
// enable register drive their output level only while their enable bit is set and are pulled
// high otherwise (open-drain lines such as a connector's DDC pair).
class GpioPads : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t output;  // byte offsets
        std::uint32_t input;
        std::uint32_t inverted = 0;
        std::uint64_t accessTicks = 10;  // ticks of the virtual clock
        std::uint32_t enable = kNoEnable;
    };
    static constexpr std::uint32_t kNoEnable = 0xFFFFFFFF;

    GpioPads(const Layout& layout, VirtualClock& clock);

    template <typename Device>
    Device& Attach(std::unique_ptr<Device> device)
    {
        Device& attached = *device;
        m_devices.push_back(std::move(device));
        return attached;
    }
    // The first chip of the type, or null.
    template <typename Device>
    Device* DeviceOf() const
    {
        for (const auto& device : m_devices) {
            if (auto* typed = dynamic_cast<Device*>(device.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    // The pin levels now.
    std::uint32_t Levels() const;

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    // The levels the GPU puts on the pads.
    std::uint32_t Driven() const;

    Layout m_layout;
    VirtualClock& m_clock;
    std::uint32_t m_output = 0;
    std::uint32_t m_enable = 0;
    std::vector<std::unique_ptr<PadDevice>> m_devices;
};

}  // namespace pravik::sim

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "pravik/platform/sim/blocks/tcc_window.h"

namespace pravik::sim {

// A north-bridge function that serves the TCC window (0xA4, 0xA8) in front of the function's
// other dwords.
class TccFrontedFunction : public PciConfigBehaviour {
public:
    TccFrontedFunction(std::unique_ptr<TccWindow> window,
                       std::unique_ptr<PciConfigBehaviour> function)
        : m_window(std::move(window)), m_function(std::move(function))
    {
    }

    TccWindow& Window() { return *m_window; }
    PciConfigBehaviour& Function() { return *m_function; }

    std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) override;
    bool Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value) override;

private:
    PciConfigBehaviour& Serving(std::uint16_t reg);

    std::unique_ptr<TccWindow> m_window;
    std::unique_ptr<PciConfigBehaviour> m_function;
};

}  // namespace pravik::sim

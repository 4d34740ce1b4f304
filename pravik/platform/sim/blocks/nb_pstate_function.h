#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/config_dword_function.h"

namespace pravik::sim {

// The north bridge's P-state function of the APUs (D18F5): four P-state dwords 0x160-0x16C
// (VID bits 6:0 in bits 16:10, VID bit 7 in bit 21), the control 0x170 and the status 0x174.
// A write of the control moves the north bridge to its low P-state (0x170 bits 4:3) or, with
// bit 14 set, its high one (bits 7:6): the status shows it in bits 20:19 and that state's VID
// in bits 18:12 and 23. Held, the status never moves (a P-state change that times out).
class NbPstateFunction : public ConfigDwordFunction {
public:
    static constexpr std::uint32_t kControl = 0x170;
    static constexpr std::uint32_t kStatus = 0x174;

    explicit NbPstateFunction(std::map<std::uint32_t, std::uint32_t> dwords)
        : ConfigDwordFunction(std::move(dwords))
    {
    }

    void Hold(bool held) { m_held = held; }

protected:
    void Written(std::uint32_t reg, std::uint32_t value) override;

private:
    bool m_held = false;
};

}  // namespace pravik::sim

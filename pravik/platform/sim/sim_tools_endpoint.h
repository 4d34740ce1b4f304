#pragma once

#include "pravik/platform/backend.h"

namespace pravik::sim {

class SimToolsDriver;

// One open handle of the stand-in tools driver.
class SimToolsEndpoint : public platform::DeviceEndpoint {
public:
    explicit SimToolsEndpoint(SimToolsDriver& driver) : m_driver(driver) {}
    ~SimToolsEndpoint() override;

    bool Control(std::uint32_t code, std::span<std::uint8_t> buffer, std::uint32_t* returned,
                 std::uint32_t* error) override;

private:
    SimToolsDriver& m_driver;
};

}  // namespace pravik::sim

#pragma once

#include "pravik/platform/backend.h"
#include "pravik/platform/host/host_tools_target.h"
#include "pravik/platform/tools_driver_server.h"

namespace pravik::platform::host {

// One open handle of the host's stand-in tools driver.
class HostToolsEndpoint : public DeviceEndpoint {
public:
    HostToolsEndpoint() : m_server(m_target) {}

    bool Control(std::uint32_t code, std::span<std::uint8_t> buffer, std::uint32_t* returned,
                 std::uint32_t* error) override;

private:
    HostToolsTarget m_target;
    tools::DriverServer m_server;
};

}  // namespace pravik::platform::host

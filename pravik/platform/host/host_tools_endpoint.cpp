#include "pravik/platform/host/host_tools_endpoint.h"

namespace pravik::platform::host {

bool HostToolsEndpoint::Control(std::uint32_t code, std::span<std::uint8_t> buffer, std::uint32_t* returned,
                                std::uint32_t* error)
{
    tools::RequestNote note(false);
    *error = m_server.Serve(code, buffer, note);
    if (*error != 0) {
        return false;
    }
    *returned = static_cast<std::uint32_t>(buffer.size());
    return true;
}

}  // namespace pravik::platform::host

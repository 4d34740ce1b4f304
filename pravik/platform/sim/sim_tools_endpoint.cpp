/*
 * Forwards each I/O control to the driver, reports the whole buffer's size as returned on success,
 * leaves that count untouched on failure, and notes the close on destruction.
 */
#include "pravik/platform/sim/sim_tools_endpoint.h"

#include "pravik/platform/sim/sim_tools_driver.h"

namespace pravik::sim {

SimToolsEndpoint::~SimToolsEndpoint()
{
    m_driver.NoteClose();
}

bool SimToolsEndpoint::Control(std::uint32_t code, std::span<std::uint8_t> buffer, std::uint32_t* returned,
                               std::uint32_t* error)
{
    *error = m_driver.Serve(code, buffer);
    if (*error != 0) {
        return false;
    }
    *returned = static_cast<std::uint32_t>(buffer.size());
    return true;
}

}  // namespace pravik::sim

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pravik/platform/backend.h"
#include "pravik/platform/sim/sim_tools_target.h"
#include "pravik/platform/sim/tools_faults.h"
#include "pravik/platform/tools_driver_server.h"

namespace pravik::sim {

class Machine;

// The stand-in tools driver: decodes every request and serves it from the machine, with fault
// knobs, and writes one trace line per request:
//   gantrel <OPERATION> <request fields> affinity=<thread mask> -> <reply fields>
class SimToolsDriver {
public:
    explicit SimToolsDriver(Machine& machine);

    // The device path of the driver's interface.
    static const std::string& Path();

    bool Present() const { return m_present; }
    void SetPresent(bool present) { m_present = present; }
    // Error that opening the device gives (0: it opens).
    void SetOpenError(std::uint32_t error) { m_openError = error; }
    ToolsFaults& Faults() { return m_faults; }

    std::unique_ptr<platform::DeviceEndpoint> Open(std::uint32_t* error);
    // 0, or the error that fails the I/O control.
    std::uint32_t Serve(std::uint32_t code, std::span<std::uint8_t> buffer);
    void NoteClose();

private:
    Machine& m_machine;
    SimToolsTarget m_target;
    platform::tools::DriverServer m_server;
    ToolsFaults m_faults;
    bool m_present = true;
    std::uint32_t m_openError = 0;
};

}  // namespace pravik::sim

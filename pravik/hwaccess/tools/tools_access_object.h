#pragma once

#include <cstdint>
#include <memory>

#include "pravik/hwaccess/processor_record.h"
#include "pravik/hwaccess/tools/tools_interface.h"

// What every access object over the tools driver holds: its own open driver handle and the
// processor it is bound to.
class ToolsAccessObject {
public:
    // Throws std::runtime_error "Qor Tools Driver failed to load." when the driver cannot be opened.
    explicit ToolsAccessObject(const ProcessorRecord* processor = nullptr);
    ~ToolsAccessObject();

    ToolsAccessObject(const ToolsAccessObject&) = delete;
    ToolsAccessObject& operator=(const ToolsAccessObject&) = delete;

    void SetProcessor(const ProcessorRecord* processor);
    std::uint32_t Processor() const { return m_processor; }
    ToolsInterface& Driver() { return *m_driver; }

private:
    std::unique_ptr<ToolsInterface> m_driver;
    std::uint32_t m_processor = 0;
};

// A tools request succeeded: the I/O control went through and the driver reported status 0.
inline bool Succeeded(bool called, const RequestStatus& status)
{
    return called && status.ok == 1 && status.driverStatus == 0;
}

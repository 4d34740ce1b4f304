#include "pravik/hwaccess/tools/tools_access_object.h"

#include <new>
#include <stdexcept>

ToolsAccessObject::ToolsAccessObject(const ProcessorRecord* processor)
{
    SetProcessor(processor);
    try {
        m_driver = std::make_unique<ToolsInterface>();
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Out of memory.");
    }
    if (!m_driver->Open()) {
        throw std::runtime_error("Qor Tools Driver failed to load.");
    }
}

ToolsAccessObject::~ToolsAccessObject()
{
    m_driver->Close();
}

void ToolsAccessObject::SetProcessor(const ProcessorRecord* processor)
{
    m_processor = processor != nullptr ? processor->index : 0;
}

#include "pravik/hwaccess/tools/thread_pin.h"

#include "pravik/hwaccess/tools/tools_interface.h"

ThreadPin::ThreadPin(std::uint32_t processorIndex, bool noPin)
{
    if (noPin) {
        return;
    }
    GetProcessAffinity(&m_processMask);
    PinThreadToCPU(std::uint64_t{1} << (processorIndex % 32));
    m_pinned = true;
}

ThreadPin::~ThreadPin()
{
    if (m_pinned) {
        PinThreadToCPU(m_processMask);
    }
}

#include "pravik/hwaccess/tools/msr_win.h"

#include "pravik/hwaccess/tools/thread_pin.h"

MSR_win::MSR_win(const ProcessorRecord* processor) : m_access(processor) {}

void MSR_win::setCPU(const ProcessorRecord* processor)
{
    m_access.SetProcessor(processor);
}

bool MSR_win::read(std::uint32_t msr, std::uint32_t* high, std::uint32_t* low, std::uint32_t maskHigh,
                   std::uint32_t maskLow, bool noPin)
{
    const ThreadPin pin(m_access.Processor(), noPin);
    RequestStatus status;
    const bool called = m_access.Driver().IoctlReadMSR(msr, low, high, maskLow, maskHigh, &status);
    return Succeeded(called, status);
}

bool MSR_win::write(std::uint32_t msr, std::uint32_t high, std::uint32_t low, std::uint32_t maskHigh,
                    std::uint32_t maskLow, bool noPin)
{
    const ThreadPin pin(m_access.Processor(), noPin);
    RequestStatus status;
    const bool called = m_access.Driver().IoctlWriteMSR(msr, low, high, maskLow, maskHigh, &status);
    return Succeeded(called, status);
}

bool MSR_win::query()
{
    return false;
}

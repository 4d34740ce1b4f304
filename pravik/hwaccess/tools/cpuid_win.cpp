#include "pravik/hwaccess/tools/cpuid_win.h"

#include "pravik/hwaccess/tools/thread_pin.h"
#include "pravik/platform/processor.h"

CPUID_win::CPUID_win(const ProcessorRecord* processor) : m_processor(processor != nullptr ? processor->index : 0) {}

void CPUID_win::setCPU(const ProcessorRecord* processor)
{
    m_processor = processor != nullptr ? processor->index : 0;
}

bool CPUID_win::isSupported()
{
    return pravik::platform::CpuidSupported();
}

bool CPUID_win::execute(std::uint32_t leaf, std::uint32_t regs[4], bool noPin)
{
    const ThreadPin pin(m_processor, noPin);
    const pravik::platform::CpuidRegisters result = pravik::platform::Cpuid(leaf);
    regs[0] = result.eax;
    regs[1] = result.ebx;
    regs[2] = result.ecx;
    regs[3] = result.edx;
    return true;
}

#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "pravik/hwaccess/cpuid.h"
#include "pravik/hwaccess/io.h"
#include "pravik/hwaccess/memory.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/msr.h"
#include "pravik/hwaccess/pci_ext/processor_list.h"

// One access object of each kind per processor, over the tools driver, each bound to its
// processor; looked up by the processor's APIC identifier. Owns the processor list.
class SystemAccessor {
public:
    explicit SystemAccessor(std::unique_ptr<ProcessorList> processors);

    const ProcessorList& Processors() const { return *m_processors; }
    // Null for a processor the list does not hold.
    MSR* Msr(const ProcessorRecord& processor) const { return Find(m_msrs, processor); }
    CPUID* Cpuid(const ProcessorRecord& processor) const { return Find(m_cpuids, processor); }
    IO* Io(const ProcessorRecord& processor) const { return Find(m_ios, processor); }
    memory* Memory(const ProcessorRecord& processor) const { return Find(m_memories, processor); }
    MMIO* Mmio(const ProcessorRecord& processor) const { return Find(m_mmios, processor); }

private:
    template <typename Access>
    using ByApicId = std::map<std::uint32_t, std::unique_ptr<Access>>;

    template <typename Access>
    static Access* Find(const ByApicId<Access>& objects, const ProcessorRecord& processor)
    {
        const auto found = objects.find(processor.apicId);
        return found == objects.end() ? nullptr : found->second.get();
    }

    std::unique_ptr<ProcessorList> m_processors;
    ByApicId<MSR> m_msrs;
    ByApicId<CPUID> m_cpuids;
    ByApicId<IO> m_ios;
    ByApicId<memory> m_memories;
    ByApicId<MMIO> m_mmios;
};

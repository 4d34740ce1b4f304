#include "pravik/hwaccess/pci_ext/system_accessor.h"

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/tools/cpuid_win.h"
#include "pravik/hwaccess/tools/io_win.h"
#include "pravik/hwaccess/tools/memory_win.h"
#include "pravik/hwaccess/tools/mmio_win.h"
#include "pravik/hwaccess/tools/msr_win.h"

namespace {

template <typename Implementation, typename Access>
void Fill(std::map<std::uint32_t, std::unique_ptr<Access>>& objects,
          const ProcessorList& processors, const char* built)
{
    for (const ProcessorRecord& record : processors.records) {
        objects[record.apicId] = std::make_unique<Implementation>(&record);
    }
    Debug() << "PCI_win::PCI_win() - " << built << " built." << std::endl;
}

}  // namespace

SystemAccessor::SystemAccessor(std::unique_ptr<ProcessorList> processors)
    : m_processors(std::move(processors))
{
    Debug() << "PCI_win::PCI_win() - SystemAccessor built." << std::endl;
    Fill<CPUID_win>(m_cpuids, *m_processors, "CPUIDMap");
    Fill<IO_win>(m_ios, *m_processors, "IOMap");
    Fill<MMIO_win>(m_mmios, *m_processors, "MMIOMap");
    Fill<MSR_win>(m_msrs, *m_processors, "MSRMap");
    Fill<memory_win>(m_memories, *m_processors, "MemoryMap");
}

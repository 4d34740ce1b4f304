#include "pravik/hwaccess/smdriver/memory_smdriver_kva.h"

#include "pravik/hwaccess/smdriver/sm_driver_services.h"
#include "pravik/hwaccess/smdriver/smdriver_search.h"

memory_smdriver_kva::memory_smdriver_kva(CSMDriverServices* services, bool use64BitRequests)
    : m_pServices(services), m_bUse64BitRequests(use64BitRequests)
{
}

void memory_smdriver_kva::setCPU(const ProcessorRecord*) {}

bool memory_smdriver_kva::read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer,
                               std::uint32_t length, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    if (m_bUse64BitRequests) {
        return m_pServices->ReadMemoryKVA64(low, high, length, buffer, failure);
    }
    return high == 0 && m_pServices->ReadMemoryKVA(low, length, buffer, failure);
}

bool memory_smdriver_kva::write(std::uint32_t, std::uint32_t, const std::uint8_t*, std::uint32_t,
                                bool)
{
    return false;
}

bool memory_smdriver_kva::searchMemory(std::int32_t, std::uint32_t, const std::uint8_t*,
                                       std::uint32_t, std::uint32_t, std::uint8_t*, std::uint32_t,
                                       std::uint32_t*, bool)
{
    return RefuseMemorySearch();
}

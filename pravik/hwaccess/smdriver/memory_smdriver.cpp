#include "pravik/hwaccess/smdriver/memory_smdriver.h"

#include "pravik/hwaccess/smdriver/sm_driver_services.h"
#include "pravik/hwaccess/smdriver/smdriver_search.h"

memory_smdriver::memory_smdriver(CSMDriverServices* services, bool use64BitRequests)
    : m_pServices(services), m_bUse64BitRequests(use64BitRequests)
{
}

void memory_smdriver::setCPU(const ProcessorRecord*) {}

bool memory_smdriver::read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer,
                           std::uint32_t length, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    if (m_bUse64BitRequests) {
        return m_pServices->ReadMemory64(low, high, length, buffer, failure);
    }
    return high == 0 && m_pServices->ReadMemory(low, length, buffer, failure);
}

bool memory_smdriver::write(std::uint32_t high, std::uint32_t low, const std::uint8_t* buffer,
                            std::uint32_t length, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    if (m_bUse64BitRequests) {
        return m_pServices->WriteMemory64(low, high, length, buffer, failure);
    }
    return high == 0 && m_pServices->WriteMemory(low, length, buffer, failure);
}

bool memory_smdriver::searchMemory(std::int32_t, std::uint32_t, const std::uint8_t*, std::uint32_t,
                                   std::uint32_t, std::uint8_t*, std::uint32_t, std::uint32_t*,
                                   bool)
{
    return RefuseMemorySearch();
}

#include "pravik/hwaccess/smdriver/mmio_smdriver.h"

#include "pravik/hwaccess/smdriver/sm_driver_services.h"

namespace {

constexpr std::uint8_t kDWord = 4;

}  // namespace

MMIO_smdriver::MMIO_smdriver(CSMDriverServices* services, bool use64BitRequests)
    : m_pServices(services), m_bUse64BitRequests(use64BitRequests)
{
}

void MMIO_smdriver::setCPU(const ProcessorRecord*) {}

std::uint32_t MMIO_smdriver::map(std::uint32_t physLow, std::uint32_t physHigh,
                                 std::uint32_t length, std::uint64_t* address, std::uint64_t*,
                                 std::uint32_t)
{
    char failure[CSMDriverServices::kFailureTextSize];
    bool mapped = false;
    if (m_bUse64BitRequests) {
        mapped = m_pServices->MapMemory64(physLow, physHigh, length, address, failure);
    } else if (physHigh == 0) {
        std::uint32_t processAddress = 0;
        mapped = m_pServices->MapMemory(physLow, length, &processAddress, failure);
        *address = processAddress;
    }
    if (!mapped) {
        *address = 0;
    }
    return mapped ? 1 : 0;
}

std::uint32_t MMIO_smdriver::unmap(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return 0;
}

bool MMIO_smdriver::readDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t* value,
                              bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    if (m_bUse64BitRequests) {
        return m_pServices->ReadPhysical64(physLow, physHigh, kDWord, value, failure);
    }
    return physHigh == 0 && m_pServices->ReadPhysical(physLow, kDWord, value, failure);
}

bool MMIO_smdriver::writeDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t value,
                               bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    if (m_bUse64BitRequests) {
        return m_pServices->WritePhysical64(physLow, physHigh, kDWord, &value, failure);
    }
    return physHigh == 0 && m_pServices->WritePhysical(physLow, kDWord, &value, failure);
}

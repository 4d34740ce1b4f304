#include "pravik/regdb/regrw_io.h"

#include <limits>

#include "pravik/device/device.h"

namespace {

constexpr std::uint32_t kHighestPort = std::numeric_limits<std::uint16_t>::max();

}  // namespace

CREGRW_IO::CREGRW_IO(CDevice* device) : CREGRW(kIo, ""), m_pDevice(device)
{
}

bool CREGRW_IO::Read(std::uint32_t offset, std::uint32_t* value)
{
    if (offset > kHighestPort) {
        return false;
    }
    *value = m_pDevice->ReadIOReg32(static_cast<std::uint16_t>(offset));
    return true;
}

bool CREGRW_IO::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset > kHighestPort) {
        return false;
    }
    m_pDevice->WriteIOReg32(static_cast<std::uint16_t>(offset), value);
    return true;
}

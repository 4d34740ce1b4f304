#include "pravik/families/shared/engines/qvx_status_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kStatus = 15791;
constexpr std::uint32_t kReadPointer = 15780;
constexpr std::uint32_t kActive = 1u << 1;
constexpr std::uint32_t kDecodeError = 1u << 3;

}  // namespace

std::uint32_t CUlmarQVXControl::ReadStatus(const char* operation)
{
    const std::uint32_t status = m_pDevice->MMRegRead32(kStatus);
    Debug() << " " << m_className << "::" << operation << std::hex << status << std::dec
            << std::endl;
    return status;
}

void CUlmarQVXControl::ClearLatchedError(std::uint32_t status)
{
    m_pDevice->MMRegWrite32(kStatus, status & ~kDecodeError);
}

bool CUlmarQVXControl::IsQVXActive()
{
    const std::uint32_t status = ReadStatus("IsQVXActive = 0x");
    Debug() << " CUlmarQVXControl::QVX_RBC_RB_RPTR = 0x" << std::hex
            << m_pDevice->MMRegRead32(kReadPointer) << std::dec << std::endl;
    return (status & kActive) != 0;
}

bool CUlmarQVXControl::IsDecodeErrorDetected()
{
    if (IsQVXPoweredOff()) {
        return false;
    }
    return (ReadStatus("IsDecodeErrorDetected() QVX_STATUS = 0x") & kDecodeError) != 0;
}

bool CUlmarQVXControl::ClearDecodeError()
{
    // Every family's status line names the Glent class here.
    const std::uint32_t status = m_pDevice->MMRegRead32(kStatus);
    Debug() << " CGlentQVXControl::ClearDecodeError() QVX_STATUS = 0x" << std::hex << status
            << std::dec << std::endl;
    if ((status & kDecodeError) != 0) {
        ClearLatchedError(status);
    }
    return true;
}

bool CUlmarQVXControl::CountDecodeError()
{
    if (IsQVXPoweredOff() || !m_bCounting) {
        return false;
    }
    const std::uint32_t status = ReadStatus("IsDecodeErrorDetected() QVX_STATUS = 0x");
    if ((status & kDecodeError) != 0) {
        ++m_nErrors;
        ClearLatchedError(status);
    }
    return true;
}

bool CUlmarQVXControl::ResetCounter()
{
    m_nErrors = 0;
    return true;
}

bool CUlmarQVXControl::EnableErrorCount(std::uint8_t enable)
{
    m_bCounting = enable != 0;
    return true;
}

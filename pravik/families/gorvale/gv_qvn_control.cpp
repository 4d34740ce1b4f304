/*
 * Answers the encoder's power and activity queries from one status word; the activity query runs
 * the power query first and stops there when the block is unpowered.
 */
#include "pravik/families/gorvale/gv_qvn_control.h"

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kStatus = 0x8001;
constexpr std::uint32_t kPowered = 1u << 1;
constexpr std::uint32_t kWorkingBits = 0xFE;

}  // namespace

bool CGVQVNControl::IsQVNPoweredOff()
{
    const std::uint32_t status = m_pDevice->MMRegRead32(kStatus);
    Debug() << " CGVQVNControl::IsQVNPoweredOff = 0x" << std::hex << status << std::dec
            << std::endl;
    return (status & kPowered) == 0;
}

bool CGVQVNControl::IsQVNActive()
{
    if (IsQVNPoweredOff()) {
        return false;
    }
    // A fresh read, logged separately: the answer rests on this value.
    const std::uint32_t status = m_pDevice->MMRegRead32(kStatus);
    Debug() << " CGVQVNControl::IsQVNActive = 0x" << std::hex << status << std::dec << std::endl;
    return (status & kWorkingBits) != 0;
}

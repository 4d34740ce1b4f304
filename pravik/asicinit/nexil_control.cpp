/*
 * Tells whether the initialisation library has completed for a device by testing one bit of the
 * device's status scratch register, and logs the outcome except when the bit is simply clear.
 */
#include "pravik/asicinit/nexil_control.h"

#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"

namespace {
constexpr std::uint32_t kNexilInitDoneBit = 0x40000000;
}

bool CNexilControl::GetNexilInitStatus()
{
    const std::uint32_t scratch = m_pDevice->GetStatusScratchRegister();
    // An offset of 0 stands for a register that is not defined, so false can mean unknown as well
    // as not done.
    if (scratch == 0) {
        CToolLog::Instance()->Error << "CNexilControl::GetNexilInitStatus() - Scratch register "
                                       "offset not defined. Cannot determine Nexil init status."
                                    << std::endl;
        return false;
    }
    if ((m_pDevice->MMRegRead32(scratch) & kNexilInitDoneBit) == 0) {
        return false;
    }
    CToolLog::Instance()->Debug << "CNexilControl::GetNexilInitStatus() - Nexil init has been "
                                   "completed."
                                << std::endl;
    return true;
}

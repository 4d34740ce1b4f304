#include "pravik/families/shared/display/display_status_control.h"

#include <iterator>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kStatusRegisters[] = {7501, 7502};

}  // namespace

bool CRavoDisplayControl::DisplayGetStatus(std::uint32_t statusId, std::uint32_t* value)
{
    if (statusId >= std::size(kStatusRegisters)) {
        *value = 0;
        return false;
    }
    *value = m_pDevice->MMRegRead32(kStatusRegisters[statusId]);
    return true;
}

#include "pravik/families/shared/apu/nb_pstate_info.h"

namespace pravik::apu {

namespace {

constexpr std::uint32_t kNbPstateControl = 0x170;
constexpr std::uint32_t kNbPstateStatus = 0x174;

struct Field {
    std::uint32_t reg;
    unsigned shift;
};

}  // namespace

bool ReadNbPstateInfo(std::uint32_t kind, const std::function<std::uint32_t(std::uint32_t)>& readF5,
                      double* value)
{
    Field field{};
    switch (kind) {
    case kNbPstateHigh:
        field = {kNbPstateControl, 6};
        break;
    case kNbPstateLow:
        field = {kNbPstateControl, 3};
        break;
    case kCurrentNbPstate:
        field = {kNbPstateStatus, 19};
        break;
    default:
        return false;
    }
    *value = (readF5(field.reg) >> field.shift) & 0x3;
    return true;
}

}  // namespace pravik::apu

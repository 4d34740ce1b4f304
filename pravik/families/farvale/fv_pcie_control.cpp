#include "pravik/families/farvale/fv_pcie_control.h"

namespace {

constexpr std::uint32_t kDataRateItem = 3;
constexpr std::uint32_t kNoItem = 4;
constexpr std::uint32_t kLinkStatus = 0x50;
constexpr std::uint32_t kRateGen2 = 1u << 0;

}  // namespace

bool CFVPCIEControl::GetDebugStatus(std::uint32_t code, std::uint32_t* value)
{
    switch (code) {
    case kDataRateItem:
        *value = (ReadPCIEPortReg(kLinkStatus) & kRateGen2) != 0 ? 2 : 1;
        return true;
    case kNoItem:
        return false;
    default:
        return CSorlenPCIEControl::GetDebugStatus(code, value);
    }
}

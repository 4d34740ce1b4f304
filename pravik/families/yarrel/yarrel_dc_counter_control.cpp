#include "pravik/families/yarrel/yarrel_dc_counter_control.h"

namespace {

constexpr std::size_t kDisplayControllers = 2;

// DMIF underflow and FBC decompress error as on Varrow, then the SISCL overflow.
std::vector<CVarrowDCCounterControl::CommonStatus> CommonStatuses(
    std::span<const CVarrowDCCounterControl::CommonStatus> varrow)
{
    return {varrow[0],
            varrow[1],
            {"SISCL Overflow Status", "SISCL Overflow Counter", 0x4C2D, 1u << 0, 1u << 1}};
}

}  // namespace

CYarrelDCCounterControl::CYarrelDCCounterControl(CGraphicsDevice* device)
    : CVarrowDCCounterControl(device, "CYarrelDCCounterControl", kDisplayControllers,
                              CommonStatuses(VarrowCommonStatuses()))
{
}

#include "pravik/families/tezlin/tezlin_dc_counter_control.h"

namespace {

constexpr std::size_t kDisplayControllers = 2;
constexpr std::size_t kCommonStatuses = 2;  // DMIF underflow, FBC decompress error

}  // namespace

CTezlinDCCounterControl::CTezlinDCCounterControl(CGraphicsDevice* device)
    : CVarrowDCCounterControl(device, "CTezlinDCCounterControl", kDisplayControllers,
                              VarrowCommonStatuses().first(kCommonStatuses))
{
}

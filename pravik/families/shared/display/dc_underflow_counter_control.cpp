#include "pravik/families/shared/display/dc_underflow_counter_control.h"

namespace {

// Underflow register (bit 0 mode data, bit 1 mode request; cleared by bits 9:8) and scaler
// register (bit 0; cleared by bit 8) of each controller.
constexpr DCStatusCounterLayout::Controller kControllers[] = {{0, {6473, 6516}}, {0, {6985, 7028}}};
constexpr std::uint32_t kClearBits[] = {0x300, 0x100};
constexpr DCStatusCounterLayout::Counter kCounters[] = {{0, 1u << 0}, {0, 1u << 1}, {1, 1u << 0}};
constexpr const char* kStatusNames[] = {"Mode Data Underflow Status",
                                        "Mode Request Underflow Status", "Scaler Underflow Status"};
constexpr const char* kCounterNames[] = {
    "Mode Data Underflow Counter", "Mode Request Underflow Counter", "Scaler Underflow Counter"};
constexpr const char* kCommonNames[] = {"DC-MC Latency Count Max", "DC-MC Latency Count Min"};
constexpr std::uint32_t kCommonControl = 6957;
constexpr std::uint32_t kCommonEnable = 1u << 8;
constexpr std::uint32_t kLatencyCounter = 0x8F;

}  // namespace

CRavoDCCounterControl::CRavoDCCounterControl(CGraphicsDevice* device)
    : CRavoDCCounterControl(device, {"CRavoDCCounterControl", 8188, 8189,
                                     DCStatusCounterLayout::LatencySelect::kOnEnable, 0})
{
}

CRavoDCCounterControl::CRavoDCCounterControl(CGraphicsDevice* device, const LatencyCounter& latency)
    : CDCStatusCounterControl(
          device,
          {latency.className, kControllers, kClearBits, kCounters, kStatusNames, kCounterNames,
           kCommonNames, kCommonNames, kCommonControl, kCommonEnable, latency.urgentOnlyBit,
           latency.index, latency.data, kLatencyCounter, latency.select})
{
}

// The Varrow memory-controller control's EDC monitor (the shared console monitor) and EDC error
// injection, each over an EDC control built for the call.
#include "pravik/families/shared/mc/edc_monitor.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/varrow/varrow_edc_control.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"

namespace {

constexpr std::uint32_t kEveryTile = 0xFFFFFFFF;

}  // namespace

// False without a cycle on a board of more sub-channels than the EDC control has tiles for.
bool CVarrowMcControl::EdcMonitor()
{
    std::uint32_t mcds = 0;
    if (!GetChannelPairs(&mcds)) {
        return false;
    }
    CVarrowEDCControl edc(m_device, mcds);
    return pravik::mc::RunEdcMonitor(
        edc, mcds, m_edcMonitorSettings,
        pravik::mc::MillisecondSleep([this](std::uint32_t microseconds) { Sleep(microseconds); }));
}

// params: the interval, the channel half (0 or 1) and the tile or kEveryTile.
bool CVarrowMcControl::InjectEdcErrors(bool writes, const std::uint32_t* params)
{
    std::uint32_t mcds = 0;
    if (!GetChannelPairs(&mcds)) {
        return false;
    }
    const std::uint32_t tile = params[2];
    if (params[1] > 1 || (tile != kEveryTile && tile >= mcds)) {
        pravik::mc::Printf("Invalid parameter\n");
        pravik::mc::FlushConsole();
        return false;
    }
    CVarrowEDCControl edc(m_device, mcds);
    edc.InjectErrorsForTiles(writes, tile == kEveryTile ? 0 : tile,
                             tile == kEveryTile ? mcds : tile + 1, params[0], params[1]);
    return true;
}

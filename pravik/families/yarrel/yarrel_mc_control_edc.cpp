// The Yarrel memory-controller control's EDC monitor.
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/edc_monitor.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/yarrel/yarrel_edc_control.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

namespace {

constexpr char kWhere[] = "CYarrelMcControl::EDCMonitor()";
constexpr std::uint32_t kEveryMcd = 0xFFFFFFFF;
// A single MCD above the last tile reaches the EDC control, whose tile check refuses it.
constexpr std::uint32_t kMcdLimit = 5;

}  // namespace

bool CYarrelMcControl::EDCMonitor()
{
    if (m_edcMonitorSettings.intervalMs == 0) {
        Error(kWhere) << " - an interval of 0 ms is refused" << std::endl;
        return false;
    }
    if (m_edcMonitorSettings.durationS == 0 && !pravik::mc::ConsoleAttached()()) {
        Error(kWhere) << " - no console to end the run: a duration is needed" << std::endl;
        return false;
    }
    CYarrelEDCControl edc(m_pDevice, CYarrelDramController::kDcts);
    return pravik::mc::RunEdcMonitor(edc, edc.GetTileCount(), m_edcMonitorSettings,
                                     pravik::mc::MillisecondSleep([this](std::uint32_t us) {
                                         m_pDevice->CDevice::MicroSecondDelay(us);
                                     }));
}

bool CYarrelMcControl::InjectEdcErrors(bool writes, const std::uint32_t* args)
{
    const std::uint32_t mcd = args[2];
    if (args[1] >= 2 || (mcd != kEveryMcd && mcd >= kMcdLimit)) {
        pravik::mc::Printf("Invalid parameter\n");
        return false;
    }
    CYarrelEDCControl edc(m_pDevice, CYarrelDramController::kDcts);
    edc.InjectErrorsForTiles(writes, mcd == kEveryMcd ? 0 : mcd,
                             mcd == kEveryMcd ? CYarrelDramController::kDcts : mcd + 1, args[0],
                             args[1]);
    return true;
}

// The Gorvale part of a power state as the adjust rules write it back into the table.
#include <algorithm>
#include <cstring>

#include "pravik/device/controls/power_state_adjust_rules.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/powerstate/gorvale_hwmgr.h"
#include "pravik/powerstate/processwmtables.h"

std::size_t CGVWattmodeControl::BackEndBytes()
{
    return std::min<std::size_t>(ZylGorvale_PowerStateSize, ManagerStateBytes());
}

std::uint32_t CGVWattmodeControl::ConvertBackEndPart(const std::vector<std::uint8_t>& record,
                                                     pravik::adjust::TableStateFields& fields,
                                                     std::uint8_t* clockInfos)
{
    ZylGorvalePowerState part{};
    std::memcpy(&part, record.data() + sizeof(ZYM_PowerState),
                std::min(sizeof part, record.size() - sizeof(ZYM_PowerState)));
    fields.qvxVclk = part.QvxClocks.VCLK;
    fields.qvxDclk = part.QvxClocks.DCLK;
    const std::uint32_t levels =
        std::min<std::uint32_t>(part.performanceLevelCount, GORVALE_MAX_HARDWARE_POWERLEVELS);
    for (std::uint32_t level = 0; level < levels; ++level) {
        const ZylGorvalePerformanceLevel& from = part.performanceLevels[level];
        std::uint8_t* info = clockInfos + level * pravik::adjust::kClockInfoBytes;
        wattmode::StoreClock(info + wattmode::kEngineClock, from.engineClock);
        wattmode::StoreClock(info + wattmode::kMemoryClock, from.memoryClock);
        wattmode::StoreWord(info + wattmode::kVddc, from.vddc);
        wattmode::StoreWord(info + wattmode::kVddci, from.vddci);
        info[CGVWattmodeTable::kPCIEGen] = static_cast<std::uint8_t>(from.pcieGen);
    }
    return levels;
}

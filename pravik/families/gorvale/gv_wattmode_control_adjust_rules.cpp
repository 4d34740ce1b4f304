// The Gorvale part of a power state as the adjust rules write it back into the table.
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/power_state_adjust_rules.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

namespace {

std::uint32_t Bytes(const pravik::adjust::ClockInfo& info, std::size_t offset, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = value << 8 | info[offset + i];
    }
    return value;
}

// A clock-info record as one log line: clocks in MHz, voltages in V.
void LogLevel(std::ostream& debug, const char* label, std::size_t index,
              const pravik::adjust::ClockInfo& info)
{
    debug << std::dec << label << index << " : ENG = " << Bytes(info, 0, 3) / 100
          << " MHz, MEM = " << std::left << std::setfill(' ') << std::setw(4)
          << Bytes(info, 3, 3) / 100 << std::right << " MHz, VDDC = " << std::fixed
          << std::setprecision(4) << Bytes(info, 6, 2) / 1000.0
          << " V, VDDCI = " << Bytes(info, 8, 2) / 1000.0 << " V, PCIE = " << Bytes(info, 10, 1)
          << ", FLAGS = 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
          << Bytes(info, 12, 4) << std::nouppercase << std::setfill(' ') << std::dec
          << std::defaultfloat << std::endl;
}

// Byte 11 is reserved and not compared.
bool SameLevel(const pravik::adjust::ClockInfo& a, const pravik::adjust::ClockInfo& b)
{
    return std::equal(a.begin(), a.begin() + 11, b.begin()) &&
           std::equal(a.begin() + 12, a.end(), b.begin() + 12);
}

}  // namespace

bool CGVWattmodeControl::SimilarDpmStateExists(std::span<const pravik::adjust::ClockInfo> list,
                                               const pravik::adjust::ClockInfo& wanted)
{
    auto debug = Debug();
    debug << std::dec << "SimilarDpmStateExists() - size of clockInfoArray = " << list.size()
          << std::endl;
    LogLevel(debug, "  Looking for = ", 0, wanted);
    for (std::size_t i = 0; i < list.size(); ++i) {
        LogLevel(debug, "  Entry = ", i, list[i]);
    }
    const bool found = std::any_of(list.begin(), list.end(),
                                   [&](const auto& entry) { return SameLevel(entry, wanted); });
    debug << "Result = " << found << std::endl;
    return found;
}

bool CGVWattmodeControl::TakeUniqueLevel(pravik::adjust::DistinctLevels& seen,
                                         const pravik::adjust::ClockInfo& level)
{
    return !SimilarDpmStateExists(seen.Levels(), level) && seen.Add(level);
}

bool CGVWattmodeControl::FinishUniqueAdjust(bool bootMode)
{
    bool ok = true;
    if (bootMode && !DeinitializeHardwareManager()) {
        Error() << "CGVWattmodeControl::ApplyStateUniqueAdjustRules() : target WM mode is 0 but "
                   "failed to deinitialize hardware manager."
                << std::endl;
        ok = false;
    }
    if (CWattmodeTable* table = m_pDevice->GetWattmodeTable()) {
        LogTable(Debug(), *table);
    }
    return ok;
}

void CGVWattmodeControl::Dump_WM_PowerState(const ZYM_PowerState* state)
{
    const ZylGorvalePowerState* part = ZylGorvale_ConstStateOf(state);
    auto debug = Debug();
    if (!debug) {
        return;
    }
    const char* prefix = "Dump_WM_PowerState() - ";
    debug << std::dec << prefix << "magic = " << part->magic << std::endl;
    debug << prefix << "performanceLevelCount = " << part->performanceLevelCount << std::endl;
    const std::uint32_t levels =
        std::min<std::uint32_t>(part->performanceLevelCount, GORVALE_MAX_HARDWARE_POWERLEVELS);
    for (std::uint32_t i = 0; i < levels; ++i) {
        const ZylGorvalePerformanceLevel& level = part->performanceLevels[i];
        const std::string at = std::string(prefix) + "level [" + std::to_string(i) + "].";
        debug << at << "engineClock = " << level.engineClock << std::endl;
        debug << at << "memoryClock = " << level.memoryClock << std::endl;
        debug << at << "vddc        = " << level.vddc << std::endl;
        debug << at << "vddci       = " << level.vddci << std::endl;
        debug << at << "pcieGen     = " << level.pcieGen << std::endl;
    }
    debug << prefix << "dcCompatible = " << part->dcCompatible << std::endl;
    debug << prefix << "qvxClocks.DCLK = " << part->QvxClocks.DCLK << std::endl;
    debug << prefix << "qvxClocks.VCLK = " << part->QvxClocks.VCLK << std::endl;
    debug << prefix << "qvnClocks.EVCLK = " << part->QvnClocks.EVCLK << std::endl;
    debug << prefix << "qvnClocks.ECCLK = " << part->QvnClocks.ECCLK << std::endl;
}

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

// The DPM states of the Gorvale Wattmode control as the power-state table gives them.
#include <algorithm>
#include <optional>

#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"

namespace {

constexpr std::uint32_t kMostLevels = 5;

// The levels the mode's state has; none for a mode the table does not have.
std::optional<std::uint32_t> LevelCount(CWattmodeTable& table, std::uint32_t mode)
{
    if (table.FindNonClockInfo(mode) == nullptr) {
        return std::nullopt;
    }
    std::uint32_t levels = 0;
    while (levels < kMostLevels && table.FindStateById(mode, levels) != nullptr) {
        ++levels;
    }
    return levels;
}

}  // namespace

std::uint32_t CGVWattmodeControl::GetMaxNumDPMStates(std::uint32_t domain)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (domain != kDPMDomain || table == nullptr) {
        return 0;
    }
    std::uint32_t most = 0;
    for (std::uint32_t mode = 0; mode < table->GetNumWMModes(); ++mode) {
        most = std::max(most, LevelCount(*table, mode).value_or(0));
    }
    return most;
}

bool CGVWattmodeControl::IsDpmStateActive(std::uint32_t domain, std::uint32_t state)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    std::uint32_t mode = 0;
    if (domain != kDPMDomain || table == nullptr || !GetWMMode(&mode)) {
        return false;
    }
    const std::optional<std::uint32_t> levels = LevelCount(*table, mode);
    return levels.has_value() && state < *levels;
}

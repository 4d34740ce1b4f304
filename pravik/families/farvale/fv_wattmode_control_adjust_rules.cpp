// The power-state adjust rules of the Farvale Wattmode control: the table's states patched by
// the power-state manager under display configurations, and appended to the table.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/power_state_adjust_rules.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr std::uint32_t kPatchVBlankTime = 500;
constexpr std::uint32_t kSkippedForPatching = 0x1 | 0x200 | 0x2000 | 0x4000 | 0x80000;
constexpr std::uint32_t kNoLevelStates = 0x1 | 0x80000;
constexpr std::size_t kFarvaleBackEndBytes = 404;
constexpr std::size_t kJostraBackEndBytes = 88;

using Record = std::vector<std::uint8_t>;

ZYM_PowerState* StateOf(Record& record)
{
    return reinterpret_cast<ZYM_PowerState*>(record.data());
}

// The back-end part of a record read as T; what the part is too short for reads 0.
template <typename T>
T BackEndAs(const Record& record)
{
    T part{};
    const std::size_t available = record.size() - sizeof(ZYM_PowerState);
    std::memcpy(&part, record.data() + sizeof(ZYM_PowerState), std::min(sizeof part, available));
    return part;
}

pravik::adjust::TableLevelFields LevelFields(const ZylJostraPerformanceLevel& level)
{
    return {level.engineClock, level.memoryClock, level.vddc,    level.vddci,
            level.pcieGen2,    level.backbias,    level.lowPower};
}

// The Farvale back end keeps no low-power flag.
pravik::adjust::TableLevelFields FarvaleLevelFields(const ZylFarvalePerformanceLevel& level)
{
    return {level.engineClock, level.memoryClock, level.vddc, level.vddci,
            level.pcieGen2,    level.backBias,    0};
}

pravik::adjust::TableStateFields GenericFields(const ZYM_PowerState& state)
{
    pravik::adjust::TableStateFields fields;
    fields.uiMode = state.uiLabel;
    fields.classification = state.classification;
    fields.minTemperature = static_cast<std::int32_t>(state.minTemperature);
    fields.maxTemperature = static_cast<std::int32_t>(state.maxTemperature);
    fields.internalDisplayOnly = state.capabilityBit0;
    fields.pcieLanes = state.pcieLanes;
    fields.refreshRateLimited = state.refreshrateLimited;
    fields.refreshRate = state.explicitRefreshrate;
    fields.disable3DLoadBalancing = state.capabilityBit12;
    fields.sleepForTimestamps = state.capabilityBit13;
    fields.disallowOnDC = state.capabilityBit14;
    fields.enableGlowtrim = state.capabilityBit15;
    fields.capsBit16 = state.nonClockByte6Bit0;
    fields.capsBits17To18 = state.capabilityBits17To18;
    fields.byte8 = state.nonClockByte8;
    return fields;
}

std::span<const std::uint8_t> BackEndBytesOf(const Record& record, std::size_t size)
{
    return std::span<const std::uint8_t>(record).subspan(sizeof(ZYM_PowerState), size);
}

const char* Truth(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

// One pass of the adjust rules of an operation ("ApplyStateAdjustRules" or its unique form):
// the primary records, the patched ones that are new, and what was changed to make them.
class CFVWattmodeControl::StateAdjustPass {
public:
    StateAdjustPass(CFVWattmodeControl& control, const char* operation)
        : m_control(control), m_prefix(std::string(control.Owner()) + "::" + operation)
    {
    }

    const std::string& Prefix() const { return m_prefix; }
    std::vector<Record>& Primary() { return m_primary; }
    std::vector<Record>& Adjusted() { return m_adjusted; }
    CWattmodeTable& Table() { return *m_table; }
    // Whether Start enabled dynamic state management: the pass runs in the boot mode.
    bool InBootMode() const { return m_enabled; }

    // The manager up, the records of the table's entries read and dynamic state management
    // enabled from the boot mode; false with the reason logged.
    bool Start();
    // Every entry but the skipped ones patched under every combination.
    void Patch();
    // Dynamic state management left again when Start enabled it.
    void Finish();

private:
    Record Fetch(std::uint32_t index);
    void PatchEntry(std::uint32_t index, std::span<const pravik::adjust::AdjustCombination> all);
    bool IsKnown(const Record& record);

    CFVWattmodeControl& m_control;
    std::string m_prefix;
    ZYM_HwMgr* m_manager = nullptr;
    CWattmodeTable* m_table = nullptr;
    std::vector<std::uint32_t> m_memoryClocks;
    std::vector<Record> m_primary;
    std::vector<Record> m_adjusted;
    std::size_t m_compared = 0;
    std::uint32_t m_current = 0;
    bool m_enabled = false;
};

bool CFVWattmodeControl::StateAdjustPass::Start()
{
    Debug() << m_prefix << " enter." << std::endl;
    if (!m_control.InitializeHardwareManager()) {
        Debug() << m_prefix << " - failed to InitializeHardwareManager." << std::endl;
        return false;
    }
    const WM_Instance* instance = m_control.GetManagerInstance();
    if (instance == nullptr || instance->hwMgr == nullptr) {
        Debug() << m_prefix << " - wminstance is not valid." << std::endl;
        return false;
    }
    m_manager = instance->hwMgr;
    m_table = m_control.m_pDevice->GetWattmodeTable();
    if (m_table == nullptr) {
        Debug() << m_prefix << " - WMTable is not valid." << std::endl;
        return false;
    }
    m_table->GetMclkList(m_memoryClocks);
    if (m_memoryClocks.empty()) {
        if (m_control.NamesMissingMclkList()) {
            Debug() << m_prefix << " - GetMclkList() failed." << std::endl;
        }
        return false;
    }
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(m_manager);
    Debug() << std::dec << m_prefix << " - total number of primary WM states = " << count
            << std::endl;
    for (std::uint32_t i = 0; i < count; ++i) {
        m_primary.push_back(Fetch(i));
    }
    m_compared = m_control.BackEndBytes();
    std::uint32_t current = 0;
    m_control.GetWMMode(&current);
    if (current >= count) {
        Debug() << std::dec << m_prefix << " - the current mode " << current
                << " has no primary state." << std::endl;
        return false;
    }
    if (current != m_table->GetBootWMMode()) {
        return true;
    }
    if (ZYM_EnableDynamicStateManagement(m_manager, StateOf(m_primary[current])) != WM_Result_OK) {
        Debug() << m_prefix << " - enable DPM failed." << std::endl;
        return false;
    }
    m_enabled = true;
    m_current = current;
    return true;
}

Record CFVWattmodeControl::StateAdjustPass::Fetch(std::uint32_t index)
{
    Record record(sizeof(ZYM_PowerState) + ZYM_GetPowerStateSize(m_manager), 0);
    ZYM_GetWattmodeTableEntry(m_manager, index, StateOf(record));
    return record;
}

// The host's vertical-blank time is 500 while the patches are made, and its own again after.
void CFVWattmodeControl::StateAdjustPass::Patch()
{
    KIVO_Context* host = m_manager->pKIVO;
    std::uint32_t vblank = kPatchVBlankTime;
    KIVO_SwapVBlankTime(host, &vblank);
    const std::vector<pravik::adjust::AdjustCombination> all =
        pravik::adjust::StateAdjustCombinations(m_memoryClocks);
    for (std::uint32_t i = 0; i < m_primary.size(); ++i) {
        if ((StateOf(m_primary[i])->classification & kSkippedForPatching) != 0) {
            Debug() << std::dec << m_prefix << " - skiping (boot, qvx or ulv) entry " << i
                    << std::endl;
            continue;
        }
        PatchEntry(i, all);
    }
    KIVO_ClearDisplayConfigOverride();
    KIVO_SwapVBlankTime(host, &vblank);
}

void CFVWattmodeControl::StateAdjustPass::PatchEntry(
    std::uint32_t index, std::span<const pravik::adjust::AdjustCombination> all)
{
    for (const pravik::adjust::AdjustCombination& combination : all) {
        Record record = Fetch(index);
        KIVO_SetDisplayConfigOverride(combination.displays, combination.engineClock,
                                      combination.memoryClock);
        ZYM_SetMinimumPowerLevel(m_manager, combination.powerLevel);
        if (ZYM_ApplyStateAdjustRules(m_manager, StateOf(record), StateOf(record)) !=
            WM_Result_OK) {
            Debug() << m_prefix << " - failure in ZYM_ApplyStateAdjustRules." << std::endl;
            continue;
        }
        if (IsKnown(record)) {
            Debug() << m_prefix << " - similar state exists, ignore adjusted state." << std::endl;
            continue;
        }
        Debug() << std::dec << m_prefix << " - append adjusted state : primary = " << index
                << " num of displays = " << combination.displays
                << " sclk = " << combination.engineClock << " mclk = " << combination.memoryClock
                << " perfLevel = " << combination.powerLevel << std::endl;
        m_adjusted.push_back(std::move(record));
    }
}

bool CFVWattmodeControl::StateAdjustPass::IsKnown(const Record& record)
{
    std::vector<std::span<const std::uint8_t>> known;
    known.reserve(m_primary.size() + m_adjusted.size());
    for (const std::vector<Record>* list : {&m_primary, &m_adjusted}) {
        for (const Record& other : *list) {
            known.push_back(BackEndBytesOf(other, m_compared));
        }
    }
    return pravik::adjust::SimilarStateExists(BackEndBytesOf(record, m_compared), known);
}

void CFVWattmodeControl::StateAdjustPass::Finish()
{
    if (m_enabled) {
        ZYM_DisableDynamicStateManagement(m_manager, StateOf(m_primary[m_current]));
    }
}

std::size_t CFVWattmodeControl::BackEndBytes()
{
    return std::min(pravik::IsMorvaneDevice(m_pDevice) ? kFarvaleBackEndBytes : kJostraBackEndBytes,
                    ManagerStateBytes());
}

std::uint32_t CFVWattmodeControl::ConvertBackEndPart(const Record& record,
                                                     pravik::adjust::TableStateFields& fields,
                                                     std::uint8_t* clockInfos)
{
    pravik::adjust::TableLevelFields levels[pravik::adjust::kTableLevels];
    if (pravik::IsMorvaneDevice(m_pDevice)) {
        const auto part = BackEndAs<ZylFarvalePowerState>(record);
        fields.qvxVclk = part.qvxVclk;
        fields.qvxDclk = part.qvxDclk;
        std::transform(part.performanceLevels,
                       part.performanceLevels + pravik::adjust::kTableLevels, levels,
                       FarvaleLevelFields);
    } else {
        const auto part = BackEndAs<ZylJostraPowerState>(record);
        fields.qvxVclk = part.QvxClocks.VCLK;
        fields.qvxDclk = part.QvxClocks.DCLK;
        levels[0] = LevelFields(part.low);
        levels[1] = LevelFields(part.medium);
        levels[2] = LevelFields(part.high);
    }
    for (std::uint32_t level = 0; level < pravik::adjust::kTableLevels; ++level) {
        const pravik::adjust::ClockInfo info = pravik::adjust::WattmodeClockInfoOf(levels[level]);
        for (std::size_t i = 0; i < info.size(); ++i) {
            clockInfos[level * pravik::adjust::kClockInfoBytes + i] |= info[i];
        }
    }
    return pravik::adjust::kTableLevels;
}

std::uint32_t CFVWattmodeControl::ConvertHwStateToTableState(ZYM_PowerState* state,
                                                             std::uint8_t* nonClockInfo,
                                                             std::uint8_t* clockInfos)
{
    Record record(sizeof(ZYM_PowerState) + BackEndBytes(), 0);
    std::memcpy(record.data(), state, record.size());
    pravik::adjust::TableStateFields fields = GenericFields(*state);
    const std::uint32_t levels = ConvertBackEndPart(record, fields, clockInfos);
    const pravik::adjust::NonClockInfo table = pravik::adjust::WattmodeNonClockInfoOf(fields);
    for (std::size_t i = 0; i < table.size(); ++i) {
        nonClockInfo[i] |= table[i];
    }
    return levels;
}

namespace {

// Room for the most levels a state of any back end has.
constexpr std::uint32_t kMostTableLevels = 5;

struct TableRecords {
    pravik::adjust::NonClockInfo nonClock{};
    std::array<std::uint8_t, kMostTableLevels * pravik::adjust::kClockInfoBytes> clockInfos{};

    pravik::adjust::ClockInfo Level(std::uint32_t level) const
    {
        pravik::adjust::ClockInfo info;
        std::copy_n(clockInfos.begin() + level * pravik::adjust::kClockInfoBytes, info.size(),
                    info.begin());
        return info;
    }
};

}  // namespace

bool CFVWattmodeControl::ApplyStateAdjustRules(std::string* summary)
{
    StateAdjustPass pass(*this, "ApplyStateAdjustRules");
    if (!pass.Start()) {
        return false;
    }
    pass.Patch();
    bool ok = true;
    if (pass.Adjusted().empty()) {
        Debug() << pass.Prefix() << " - no adjusted states were created." << std::endl;
    }
    for (Record& record : pass.Adjusted()) {
        TableRecords table;
        const std::uint32_t levels = ConvertHwStateToTableState(
            StateOf(record), table.nonClock.data(), table.clockInfos.data());
        ok = pass.Table().AppendState(table.nonClock.data(), table.clockInfos.data(), levels) && ok;
        Debug() << pass.Prefix() << " - state appended. Status so far is = " << Truth(ok)
                << std::endl;
    }
    pass.Finish();
    Debug() << pass.Prefix() << " exit." << std::endl;
    if (summary != nullptr) {
        *summary = "Total number of primary WM states: " + std::to_string(pass.Primary().size()) +
                   "\nTotal number of patched WM states created: " +
                   std::to_string(pass.Adjusted().size()) + "\n";
    }
    return ok;
}

bool CFVWattmodeControl::ApplyStateUniqueAdjustRules(UniqueAdjustCounts* counts)
{
    StateAdjustPass pass(*this, "ApplyStateUniqueAdjustRules");
    if (!pass.Start()) {
        return false;
    }
    pass.Patch();
    *counts = {static_cast<std::uint32_t>(pass.Primary().size()),
               static_cast<std::uint32_t>(pass.Adjusted().size()), 0, 0};
    bool ok = true;
    if (pass.Adjusted().empty()) {
        Debug() << pass.Prefix() << " - no adjusted states were created." << std::endl;
    } else {
        pravik::adjust::DistinctLevels seen;
        const auto appendLevels = [&](Record& record, std::uint32_t* appended) {
            TableRecords table;
            const std::uint32_t levels = ConvertHwStateToTableState(
                StateOf(record), table.nonClock.data(), table.clockInfos.data());
            for (std::uint32_t level = 0; level < levels; ++level) {
                const pravik::adjust::ClockInfo info = table.Level(level);
                if (!TakeUniqueLevel(seen, info)) {
                    continue;
                }
                TableRecords single = table;
                for (std::uint32_t copy = 0; copy < pravik::adjust::kTableLevels; ++copy) {
                    std::copy(info.begin(), info.end(),
                              single.clockInfos.begin() + copy * pravik::adjust::kClockInfoBytes);
                }
                ok = pass.Table().AppendState(single.nonClock.data(), single.clockInfos.data(),
                                              pravik::adjust::kTableLevels) &&
                     ok;
                ++*appended;
                Debug() << pass.Prefix() << " - state appended. Status so far is = " << Truth(ok)
                        << std::endl;
            }
        };
        for (Record& record : pass.Primary()) {
            if ((StateOf(record)->classification & kNoLevelStates) == 0) {
                appendLevels(record, &counts->fromPrimary);
            }
        }
        for (Record& record : pass.Adjusted()) {
            appendLevels(record, &counts->fromAdjusted);
        }
    }
    pass.Finish();
    ok = FinishUniqueAdjust(pass.InBootMode()) && ok;
    Debug() << pass.Prefix() << " exit." << std::endl;
    return ok;
}

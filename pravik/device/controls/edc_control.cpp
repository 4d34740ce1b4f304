/*
 * Holds the register-independent work behind the families' EDC operations: report bookkeeping,
 * clock arithmetic, counter folding and the injection bit layout. Only the outlier functions touch
 * object state, the map from key to report; the others are static and work on their arguments. A
 * family reads its registers, passes the values through these helpers and writes back what they
 * return.
 */
#include "pravik/device/controls/edc_control.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"

#include "pravik/device/mc_outlier.h"
#include "pravik/device/register_bits.h"

CEDCControl::CEDCControl(CGraphicsDevice* device) : CDeviceControl(device) {}

// Defined here because destroying m_outliers needs the complete CMcOutlier, which the header only
// declares.
CEDCControl::~CEDCControl() = default;

bool CEDCControl::StartOutlierReport(std::uint32_t key,
                                     const std::function<std::unique_ptr<CMcOutlier>()>& build)
{
    if (m_outliers.count(key) != 0) {
        return false;
    }
    std::unique_ptr<CMcOutlier> report = build();
    if (report == nullptr) {
        return false;
    }
    m_outliers.emplace(key, std::move(report));
    return true;
}

bool CEDCControl::SampleOutlierReport(std::uint32_t key)
{
    const auto found = m_outliers.find(key);
    return found != m_outliers.end() && found->second->BuildOutlierTable();
}

void CEDCControl::EndOutlierReports()
{
    m_outliers.clear();
}

std::ostream& CEDCControl::CounterQueryLine(const char* query, std::uint32_t tile,
                                            std::uint32_t counter, std::uint32_t index)
{
    return Debug() << query << " mc_tile_id = " << tile << ", counter_id = " << counter
                   << ", index = " << index << ", ";
}

std::optional<std::uint32_t> CEDCControl::ReferencePeriodNs(std::uint32_t referenceClock,
                                                            bool dividedBy4,
                                                            const std::string& where)
{
    constexpr std::uint32_t kNanosecondsPer10Khz = 100000;
    // A clock in 10 kHz units has a period of 100000 / clock nanoseconds. A reference of 2700 (27
    // MHz) gives 37, or 148 when divided by 4 to 675, both rounded down. With the division,
    // references 1 to 3 also become 0 and are refused before they can divide by zero.
    const std::uint32_t clock = referenceClock / (dividedBy4 ? 4 : 1);
    if (clock == 0) {
        Error(where) << " - reference clock " << referenceClock
                     << " too low for the training-time unit" << std::endl;
        return std::nullopt;
    }
    return kNanosecondsPer10Khz / clock;
}

bool CEDCControl::TrainingTime(std::uint32_t count, std::uint32_t referenceClock, bool dividedBy4,
                               const std::string& where, std::uint32_t* maximum,
                               std::uint32_t* unit)
{
    const std::optional<std::uint32_t> period =
        ReferencePeriodNs(referenceClock, dividedBy4, where);
    if (!period.has_value()) {
        return false;
    }
    Debug() << "MCLK_SWITCH_MAX = " << count << std::endl;
    // Either output may be null, and a refused clock leaves both untouched. The maximum is built
    // from the rounded period: 1000 counts of 37 ns give 37000.
    if (unit != nullptr) {
        *unit = *period;
    }
    if (maximum != nullptr) {
        *maximum = *period * count;
    }
    return true;
}

bool CEDCControl::FoldCounts(std::span<EDCCounterRecord> counts, const char* owner,
                             std::uint32_t tile, std::uint32_t firstEvent)
{
    constexpr std::uint64_t kFoldThreshold = 0xC0000000;
    // One count at the threshold folds them all, while an empty span or lower counts change
    // nothing. Currents {0xC0000000, 5} with accumulators {0, 10} become accumulators {0xC0000000,
    // 15} and currents of 0. On true the caller has to restart the hardware counts, or the next
    // latch would add the same amounts again.
    if (std::none_of(counts.begin(), counts.end(), [](const EDCCounterRecord& count) {
            return count.current >= kFoldThreshold;
        })) {
        return false;
    }
    for (EDCCounterRecord& count : counts) {
        count.accumulated += count.current;
        count.current = 0;
    }
    const std::string where = std::string(owner) + "::LatchCounters(";
    Debug() << where << tile << " ) - overflow occurred" << std::endl;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        Debug() << where << tile << ") - event " << firstEvent + k
                << " accum = " << counts[k].accumulated << std::endl;
    }
    return true;
}

// The enable bit sits at low and the setting field right above it, without the setting's five
// lowest bits. With low 16 and ten setting bits, 0x00070000 gives enable 1 and field 3, so setting
// 0x60.
void CEDCControl::DecodeInjection(std::uint32_t value, unsigned low, std::uint32_t* setting,
                                  std::uint32_t* enable, unsigned settingBits)
{
    *setting = Bits(value, low + settingBits, low + 1) << 5;
    *enable = Bits(value, low, low);
}

// Replaces one 16-bit half and keeps the other, so the read and write injections can be set
// independently. Setting 0x7F with enable 1 is stored as 7 and decodes to 0x60, as the five lowest
// bits are lost.
std::uint32_t CEDCControl::WithInjection(std::uint32_t value, unsigned low, std::uint32_t setting,
                                         std::uint32_t enable)
{
    return WithBits(value, low + 15, low, ((setting >> 5) << 1) | (enable & 1u));
}

// Feature evaluation: the values of a replayed sample in the golden items, and its DPM level.
#include <algorithm>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/field_bits.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

// The value word of the first item of the list that names the golden item's value, or null.
const std::uint32_t* ValueIn(const FeatureItemDef& item, const std::vector<CaptureItemDef>& items,
                             const std::vector<std::uint32_t>& block)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [&item](const CaptureItemDef& logged) {
            return IsSameCaptureValue(item.id, item.space, item.offset, logged);
        });
    const auto k = static_cast<std::size_t>(found - items.begin());
    // The position in the list is also the position of the value: an item at index 2 has its value
    // in word kValueBlockWords + 2. Of several matching items the first one counts.
    return found == items.end() ? nullptr : &block[capturelog::kValueBlockWords + k];
}

}  // namespace

// Periodic values take precedence over one-time values. The pointer leads into a member buffer and
// is good only until that buffer is filled again or resized.
const std::uint32_t* CRegCaptureControl::LoggedValue(const FeatureItemDef& item) const
{
    if (const std::uint32_t* value = ValueIn(item, m_vCaptureItemDef, m_captureItemBuf)) {
        return value;
    }
    Debug() << "ProcessSamples() - item id = " << std::dec << item.id << ", name = " << item.name
            << " not found in periodic capture buffer." << std::endl;
    return ValueIn(item, m_oneTimeItemDefs, m_oneTimeCaptureItemBuf);
}

// Works on the sample read last. An item without a logged value is marked invalid but does not
// fail the call; the result says only whether the sample has a DPM level below m_dpmLevelCount.
bool CRegCaptureControl::ProcessSamples(std::uint32_t* level)
{
    for (const auto& item : m_goldenItems) {
        const std::uint32_t* logged = LoggedValue(*item);
        if (logged == nullptr) {
            Error() << "CRegCaptureControl::ProcessSamples() - cound not find logged data for "
                       "item : id = "
                    << std::dec << item->id << ", name = " << item->name << std::endl;
            item->valid = false;
            continue;
        }
        // A register contributes just the bits of the item's field, other items the whole word.
        item->value = item->id == kRegisterItem
                          ? pravik::ExtractField(*logged, item->fieldStart, item->fieldEnd)
                          : *logged;
        // The failure value marks only registry items as invalid; a register may hold the same
        // word and stays valid.
        item->valid = item->id != kRegistryItem || *logged != kCaptureFailureValue;
    }
    for (std::size_t k = 0; k < m_vCaptureItemDef.size(); ++k) {
        const CaptureItemDef& periodic = m_vCaptureItemDef[k];
        Debug() << "ProcessSamples() - looking for dpm_state, item id = " << std::dec << periodic.id
                << ", regoffset = 0x" << std::hex << periodic.offset << std::dec << std::endl;
        // The first DPM state item decides. *level is written even when it is out of range, and
        // stays as it was when the sample has no such item.
        if (periodic.id == kGpuInfoDpmState) {
            *level = m_captureItemBuf[capturelog::kValueBlockWords + k];
            Debug() << "ProcessSamples() - dpm_state = " << *level << std::endl;
            return *level < m_dpmLevelCount;
        }
    }
    return false;
}

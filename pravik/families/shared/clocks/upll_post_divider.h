#pragma once

#include <algorithm>
#include <cstdint>

#include "pravik/device/controls/upll_search.h"

// The post divider of one UPLL clock, shared by the video-decoder PLL controls. The single form
// (Tamsel and Fennic PLLs) uses PDIV (1 to 126) and requires CONSISTENT 1; the high-time/low-time
// form (Sorlen and Ulmar PLLs): with DIV_EN 0 the clock is the VCO, with DIV_EN 1 the VCO divided
// by HILEN + LOLEN + 2.
struct UPLL_POST_DIV {
    std::uint8_t DIV_EN = 0;
    std::uint16_t HILEN = 0;
    std::uint16_t LOLEN = 0;
    std::uint8_t CONSISTENT = 0;
    std::uint16_t PDIV = 0;
};

// Both clocks' dividers in the post-divider and source register (455, or 505 of the Ulmar
// parts), sources in bits 24:20 and 29:25. Single form: VCLK in bits 6:0, DCLK in bits 14:8.
// High-time/low-time form: VCLK lengths in bits 3:0 and 7:4, DCLK lengths in bits 11:8 and
// 15:12, the enables in bits 16 and 17.
namespace pravik::upll {

enum class PostDividerForm { kSingle, kHighLow };

namespace detail {

constexpr std::uint64_t kLargestDivider = 32;

// The high-time/low-time record of a divider: DIV_EN 0 for 1, else lengths that differ by at
// most one.
inline UPLL_POST_DIV RecordOf(std::uint32_t divisor)
{
    UPLL_POST_DIV record;
    if (divisor >= 2) {
        record.DIV_EN = 1;
        record.HILEN = static_cast<std::uint16_t>((divisor - 2) / 2);
        record.LOLEN = static_cast<std::uint16_t>(divisor - record.HILEN - 2);
    }
    return record;
}

}  // namespace detail

// The divider of a high-time/low-time record.
inline std::uint32_t DivisorOf(const UPLL_POST_DIV& divider)
{
    return (std::uint32_t{divider.HILEN} + divider.LOLEN + 1) * divider.DIV_EN + 1;
}
// The first divider of 1 to 32 whose clock does not exceed the target, else 32, as a record
// (CONSISTENT 0); the lengths differ by at most one.
inline UPLL_POST_DIV HighLowDividerFor(std::uint32_t vco, std::uint32_t target)
{
    return detail::RecordOf(static_cast<std::uint32_t>(
        std::min(LeastDividerFor(vco, target), detail::kLargestDivider)));
}

// The divider of a record in the form.
inline std::uint32_t DivisorOf(PostDividerForm form, const UPLL_POST_DIV& divider)
{
    return form == PostDividerForm::kSingle ? divider.PDIV : DivisorOf(divider);
}
// A single-form record without PDIV, or not consistent, gives no clock.
bool GivesClock(PostDividerForm form, const UPLL_POST_DIV& divider);
// The record's divider for the target at the VCO: the single form's PDIV, or a new
// high-time/low-time record.
inline void FitDivider(PostDividerForm form, UPLL_POST_DIV& divider, std::uint32_t vco,
                       std::uint32_t target)
{
    if (form == PostDividerForm::kSingle) {
        divider.PDIV = PostDividerFor(vco, target);
    } else {
        divider = HighLowDividerFor(vco, target);
    }
}
// The register value with both records' fields, both sources the UPLL, and the bits of the
// value outside the fields kept (single form: 7, 19:15, 31:30; high-time/low-time form: 19:18,
// 31:30).
std::uint32_t WithDividers(PostDividerForm form, std::uint32_t value, const UPLL_POST_DIV& vclk,
                           const UPLL_POST_DIV& dclk);
// Both records' fields from the register value.
void ReadDividers(PostDividerForm form, std::uint32_t value, UPLL_POST_DIV& vclk,
                  UPLL_POST_DIV& dclk);

}  // namespace pravik::upll

#include "pravik/families/shared/clocks/upll_post_divider.h"

#include "pravik/device/controls/upll_search.h"

namespace pravik::upll {
namespace {

constexpr std::uint32_t kSourceUPLL = 2;
// Single form.
constexpr std::uint32_t kPostDivMask = 0x7F;
constexpr unsigned kDclkPostDivShift = 8;
constexpr std::uint32_t kSingleKeptBits = 0xC00F8080;  // bits 7, 19:15 and 31:30
// High-time/low-time form.
constexpr std::uint32_t kLengthMask = 0xF;
constexpr unsigned kVclkLowShift = 4;
constexpr unsigned kDclkHighShift = 8;
constexpr unsigned kDclkLowShift = 12;
constexpr unsigned kVclkEnableShift = 16;
constexpr unsigned kDclkEnableShift = 17;
constexpr std::uint32_t kHighLowKeptBits = 0xC00C0000;  // bits 19:18 and 31:30

std::uint32_t Fields(const UPLL_POST_DIV& divider, unsigned highShift, unsigned lowShift,
                     unsigned enableShift)
{
    return ((divider.HILEN & kLengthMask) << highShift) |
           ((divider.LOLEN & kLengthMask) << lowShift) |
           (std::uint32_t{divider.DIV_EN & 1u} << enableShift);
}

void ReadFields(std::uint32_t value, UPLL_POST_DIV& divider, unsigned highShift, unsigned lowShift,
                unsigned enableShift)
{
    divider.DIV_EN = static_cast<std::uint8_t>((value >> enableShift) & 1);
    divider.HILEN = static_cast<std::uint16_t>((value >> highShift) & kLengthMask);
    divider.LOLEN = static_cast<std::uint16_t>((value >> lowShift) & kLengthMask);
}

std::uint16_t PostDividerField(std::uint32_t value, unsigned shift)
{
    return static_cast<std::uint16_t>((value >> shift) & kPostDivMask);
}

}  // namespace

bool GivesClock(PostDividerForm form, const UPLL_POST_DIV& divider)
{
    return form == PostDividerForm::kHighLow || (divider.PDIV != 0 && divider.CONSISTENT == 1);
}

std::uint32_t WithDividers(PostDividerForm form, std::uint32_t value, const UPLL_POST_DIV& vclk,
                           const UPLL_POST_DIV& dclk)
{
    if (form == PostDividerForm::kSingle) {
        return WithSources(value & kSingleKeptBits, kSourceUPLL) |
               ((std::uint32_t{dclk.PDIV} & kPostDivMask) << kDclkPostDivShift) |
               (vclk.PDIV & kPostDivMask);
    }
    return WithSources((value & kHighLowKeptBits) |
                           Fields(vclk, 0, kVclkLowShift, kVclkEnableShift) |
                           Fields(dclk, kDclkHighShift, kDclkLowShift, kDclkEnableShift),
                       kSourceUPLL);
}

void ReadDividers(PostDividerForm form, std::uint32_t value, UPLL_POST_DIV& vclk,
                  UPLL_POST_DIV& dclk)
{
    if (form == PostDividerForm::kSingle) {
        vclk.PDIV = PostDividerField(value, 0);
        dclk.PDIV = PostDividerField(value, kDclkPostDivShift);
        return;
    }
    ReadFields(value, vclk, 0, kVclkLowShift, kVclkEnableShift);
    ReadFields(value, dclk, kDclkHighShift, kDclkLowShift, kDclkEnableShift);
}

}  // namespace pravik::upll

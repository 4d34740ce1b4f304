// The UPLL post-divider choice of the VCO search: for every VCO and target the least divider of
// the form whose clock (the VCO divided, rounded down) does not exceed the target, else the
// form's largest; at the ends of the 32-bit range too.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "pravik/families/shared/clocks/upll_post_divider.h"

namespace pravik::upll {
namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// The single form's dividers: 1 to 5, then the even ones up to 126.
bool SingleFormDivider(std::uint32_t divider)
{
    return (divider >= 1 && divider <= 5) || (divider >= 6 && divider <= 126 && divider % 2 == 0);
}

// The divider is of the form, not above the largest, and either the first whose clock does not
// exceed the target or the largest when none does.
void ExpectLeastFitting(std::uint32_t vco, std::uint32_t target, std::uint32_t divider,
                        std::uint32_t largest, bool (*ofForm)(std::uint32_t))
{
    ASSERT_TRUE(ofForm(divider)) << "vco " << vco << " target " << target << " gave " << divider;
    for (std::uint32_t smaller = 1; smaller < divider; ++smaller) {
        if (ofForm(smaller)) {
            EXPECT_GT(vco / smaller, target)
                << "vco " << vco << " target " << target << ": divider " << smaller
                << " fits before " << divider;
        }
    }
    if (divider != largest) {
        EXPECT_LE(vco / divider, target) << "vco " << vco << " target " << target;
    }
}

std::vector<std::uint32_t> TargetsAround(std::uint32_t vco)
{
    std::vector<std::uint32_t> targets = {0, 1, 2, kMax - 1, kMax};
    for (std::uint32_t divider : {1u, 2u, 5u, 6u, 7u, 8u, 31u, 32u, 33u, 125u, 126u, 127u, 200u}) {
        const std::uint32_t clock = vco / divider;
        for (std::uint32_t target : {clock - 1, clock, clock + 1}) {
            targets.push_back(target);
        }
    }
    return targets;
}

const std::vector<std::uint32_t> kVcos = {0, 1, 5, 6, 126, 80000, 123457, 150000, kMax - 1, kMax};

TEST(UpllPostDividers, TheSingleFormTakesTheLeastFittingDividerElse126)
{
    for (std::uint32_t vco : kVcos) {
        for (std::uint32_t target : TargetsAround(vco)) {
            ExpectLeastFitting(vco, target, PostDividerFor(vco, target), 126, SingleFormDivider);
        }
    }
    for (std::uint32_t target = 0; target <= 2000; ++target) {
        ExpectLeastFitting(150000, target, PostDividerFor(150000, target), 126, SingleFormDivider);
    }
}

TEST(UpllPostDividers, TheHighLowFormTakesTheLeastFittingDividerElse32)
{
    const auto ofForm = [](std::uint32_t divider) { return divider >= 1 && divider <= 32; };
    for (std::uint32_t vco : kVcos) {
        for (std::uint32_t target : TargetsAround(vco)) {
            const UPLL_POST_DIV record = HighLowDividerFor(vco, target);
            const std::uint32_t divider = DivisorOf(record);
            ExpectLeastFitting(vco, target, divider, 32, ofForm);
            EXPECT_EQ(record.DIV_EN, divider > 1 ? 1 : 0);
            EXPECT_LE(record.LOLEN - record.HILEN, 1) << "lengths differ by at most one";
        }
    }
}

}  // namespace
}  // namespace pravik::upll

#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

// The register fields and divider search shared by the UPLLs of 454-456 (Tamsel, Fennic and
// Sorlen parts): reference divider in 454 bits 21:16, clock sources in 455 bits 24:20 and 29:25
// (the same in 504 and 505 of the Ulmar parts), feedback divider in 456 bits 25:0; and the VCO
// search of the video-decoder PLL controls. Clocks in 10 kHz units.
namespace pravik::upll {

namespace detail {

constexpr std::uint16_t kLastPostDivider = 127;
constexpr double kFractionScale = 16384.0;

// The divider a post-divider setting gives: the setting below 6, rounded down to even above.
inline std::uint16_t EffectiveDivider(std::uint16_t setting)
{
    return setting < 6 ? setting : static_cast<std::uint16_t>(setting & ~1u);
}

}  // namespace detail

std::uint32_t WithSources(std::uint32_t value, std::uint32_t source);
std::uint32_t WithRefDiv(std::uint32_t value, std::uint32_t refDiv);
std::uint32_t WithFeedback(std::uint32_t value, std::uint32_t feedback);

// The VCO of a feedback divider with 14 fraction bits and a reference divider field.
inline std::uint32_t VCOOf(std::uint32_t feedback, std::uint32_t refClock, std::uint32_t refDiv)
{
    return static_cast<std::uint32_t>(feedback / detail::kFractionScale * refClock / (refDiv + 1));
}

// The feedback divider with 14 fraction bits for the VCO.
inline std::uint32_t FeedbackFor(std::uint32_t vco, std::uint32_t refClock, std::uint32_t refDiv)
{
    return static_cast<std::uint32_t>(vco * detail::kFractionScale * (refDiv + 1) / refClock);
}

// The least divider whose clock (the VCO divided, rounded down) does not exceed the target.
inline std::uint64_t LeastDividerFor(std::uint32_t vco, std::uint32_t target)
{
    // vco / d <= target exactly when d exceeds vco / (target + 1).
    return vco / (std::uint64_t{target} + 1) + 1;
}

// The first post divider (1 to 5, then even up to 126) whose clock does not exceed the target,
// else 126.
inline std::uint16_t PostDividerFor(std::uint32_t vco, std::uint32_t target)
{
    // The settings give 1 to 5, then the even dividers: the first one at least the least.
    const std::uint64_t least = LeastDividerFor(vco, target);
    if (least < 6) {
        return static_cast<std::uint16_t>(least);
    }
    const std::uint64_t even = least + (least & 1u);
    const std::uint16_t last = detail::EffectiveDivider(detail::kLastPostDivider);
    return even < last ? static_cast<std::uint16_t>(even) : last;
}

struct Clocks {
    std::uint32_t vclk;
    std::uint32_t dclk;
};

// The best candidate of a VCO search so far; a search starts from Start(maxVCO).
struct Choice {
    std::uint32_t vco;
    std::int64_t score;
    std::int64_t favoured;

    static Choice Start(std::uint32_t maxVCO) { return {maxVCO, maxVCO, maxVCO}; }
};

// How a candidate whose clocks do not exceed the targets compares: twice the larger shortfall,
// and the shortfall of the favoured clock (mode 1 DCLK, 2 VCLK).
struct Candidate {
    std::int64_t score;
    std::int64_t favoured;
};

inline Candidate Rate(const Clocks& targets, const Clocks& reached, std::uint32_t mode)
{
    const std::int64_t vclkShort = std::int64_t{targets.vclk} - reached.vclk;
    const std::int64_t dclkShort = std::int64_t{targets.dclk} - reached.dclk;
    return {std::abs(vclkShort - dclkShort) + vclkShort + dclkShort,
            mode == 1 ? dclkShort : vclkShort};
}

// Modes 1 and 2 favour a clock.
inline bool Favouring(std::uint32_t mode)
{
    return mode == 1 || mode == 2;
}

// Takes the candidate as the best when it beats it: by the favoured shortfall first in modes 1
// and 2, by the score alone otherwise; ties keep the best.
inline void Consider(Choice& best, std::uint32_t vco, const Candidate& candidate,
                     std::uint32_t mode)
{
    if (!Favouring(mode)) {
        if (candidate.score < best.score) {
            best = Choice{vco, candidate.score, best.favoured};
        }
        return;
    }
    if (candidate.favoured < best.favoured ||
        (candidate.favoured == best.favoured && candidate.score < best.score)) {
        best = Choice{vco, candidate.score, candidate.favoured};
    }
}

// The targets of a search: a target of 0 takes the current clock, then one still 0 takes the
// other; none when both stay 0.
std::optional<Clocks> TargetsOf(const Clocks& requested, const Clocks& current);

// The VCO range of a search, from the maximum down in steps while not below the minimum.
struct VCORange {
    std::uint32_t maxVCO;
    std::uint32_t minVCO;
    std::uint32_t step;
};

// A candidate's Debug line of a search.
void LogCandidate(std::uint32_t vco, std::uint32_t made, const Candidate& rated,
                  std::int64_t favoured);

// The best candidate whose clocks do not exceed the targets, ending early at a score of 0; with
// logCandidates each such candidate logs its Debug line. Ties keep the higher VCO.
// tryCandidate(candidate, &madeVCO) sets the control's dividers for a candidate VCO and gives
// the clocks they reach and the VCO they make.
template <typename TryCandidate>
Choice SearchVCO(const VCORange& range, const Clocks& targets, std::uint32_t mode,
                 bool logCandidates, TryCandidate&& tryCandidate)
{
    Choice best = Choice::Start(range.maxVCO);
    // 64-bit, so a step below 0 ends the loop.
    for (std::int64_t candidate = range.maxVCO; candidate >= range.minVCO && best.score != 0;
         candidate -= range.step) {
        const auto vco = static_cast<std::uint32_t>(candidate);
        std::uint32_t made = 0;
        const Clocks reached = tryCandidate(vco, &made);
        if (reached.vclk > targets.vclk || reached.dclk > targets.dclk) {
            continue;
        }
        const Candidate rated = Rate(targets, reached, mode);
        Consider(best, vco, rated, mode);
        if (logCandidates) {
            LogCandidate(vco, made, rated, Favouring(mode) ? rated.favoured : range.maxVCO);
        }
    }
    return best;
}
// The "Optimal" Debug lines of a choice.
void LogChoice(const Choice& best);

}  // namespace pravik::upll

#include "pravik/device/controls/upll_search.h"

#include <cstdlib>
#include <ostream>

#include "pravik/base/tool_log.h"

namespace pravik::upll {
namespace {

constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr unsigned kVclkSourceShift = 20;
constexpr unsigned kDclkSourceShift = 25;
constexpr std::uint32_t kSourceBits = 0x3FF00000;
constexpr std::uint32_t kFeedbackMask = 0x3FFFFFF;
constexpr std::uint16_t kLastPostDivider = 127;
constexpr double kFractionScale = 16384.0;

// The divider a post-divider setting gives: the setting below 6, rounded down to even above.
std::uint16_t EffectiveDivider(std::uint16_t setting)
{
    return setting < 6 ? setting : static_cast<std::uint16_t>(setting & ~1u);
}

void LogCandidate(std::uint32_t vco, std::uint32_t made, const Candidate& rated,
                  std::int64_t favoured)
{
    if (std::ostream& debug = CToolLog::Instance()->Debug) {
        debug << "VCO = " << std::dec << vco / 100 << ", VCO_CALC = " << made / 100
              << ", DIFF_SCORE = " << rated.score / 100 << ", DIFF_FAVORED = " << favoured / 100
              << std::endl;
    }
}

}  // namespace

std::uint32_t WithSources(std::uint32_t value, std::uint32_t source)
{
    return (value & ~kSourceBits) | (source << kDclkSourceShift) | (source << kVclkSourceShift);
}

std::uint32_t WithRefDiv(std::uint32_t value, std::uint32_t refDiv)
{
    return (value & ~(kRefDivMask << kRefDivShift)) | ((refDiv & kRefDivMask) << kRefDivShift);
}

std::uint32_t WithFeedback(std::uint32_t value, std::uint32_t feedback)
{
    return (value & ~kFeedbackMask) | (feedback & kFeedbackMask);
}

std::uint32_t VCOOf(std::uint32_t feedback, std::uint32_t refClock, std::uint32_t refDiv)
{
    return static_cast<std::uint32_t>(feedback / kFractionScale * refClock / (refDiv + 1));
}

std::uint32_t FeedbackFor(std::uint32_t vco, std::uint32_t refClock, std::uint32_t refDiv)
{
    return static_cast<std::uint32_t>(vco * kFractionScale * (refDiv + 1) / refClock);
}

std::uint16_t PostDividerFor(std::uint32_t vco, std::uint32_t target)
{
    for (std::uint16_t setting = 1; setting < kLastPostDivider; ++setting) {
        const std::uint16_t divider = EffectiveDivider(setting);
        if (vco / divider <= target) {
            return divider;
        }
    }
    return EffectiveDivider(kLastPostDivider);
}

bool Favouring(std::uint32_t mode)
{
    return mode == 1 || mode == 2;
}

Candidate Rate(const Clocks& targets, const Clocks& reached, std::uint32_t mode)
{
    const std::int64_t vclkShort = std::int64_t{targets.vclk} - reached.vclk;
    const std::int64_t dclkShort = std::int64_t{targets.dclk} - reached.dclk;
    return {std::abs(vclkShort - dclkShort) + vclkShort + dclkShort,
            mode == 1 ? dclkShort : vclkShort};
}

void Consider(Choice& best, std::uint32_t vco, const Candidate& candidate, std::uint32_t mode)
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

std::optional<Clocks> TargetsOf(const Clocks& requested, const Clocks& current)
{
    Clocks targets{requested.vclk != 0 ? requested.vclk : current.vclk,
                   requested.dclk != 0 ? requested.dclk : current.dclk};
    if (targets.vclk == 0 && targets.dclk == 0) {
        return std::nullopt;
    }
    targets.vclk = targets.vclk != 0 ? targets.vclk : targets.dclk;
    targets.dclk = targets.dclk != 0 ? targets.dclk : targets.vclk;
    return targets;
}

Choice SearchVCO(const VCORange& range, const Clocks& targets, std::uint32_t mode,
                 bool logCandidates, const TryCandidate& tryCandidate)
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

void LogChoice(const Choice& best)
{
    auto& debug = CToolLog::Instance()->Debug;
    debug << std::dec << "Optimal VCO = " << best.vco / 100 << std::endl;
    debug << "Optimal DIFF_SCORE = " << best.score / 100 << std::endl;
    debug << "Optimal DIFF_FAVORED = " << best.favoured / 100 << std::endl;
}

}  // namespace pravik::upll

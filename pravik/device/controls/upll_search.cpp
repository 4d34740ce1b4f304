#include "pravik/device/controls/upll_search.h"

#include <ostream>

#include "pravik/base/log_streams.h"

namespace pravik::upll {
namespace {

constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr unsigned kVclkSourceShift = 20;
constexpr unsigned kDclkSourceShift = 25;
constexpr std::uint32_t kSourceBits = 0x3FF00000;
constexpr std::uint32_t kFeedbackMask = 0x3FFFFFF;

}  // namespace

void LogCandidate(std::uint32_t vco, std::uint32_t made, const Candidate& rated,
                  std::int64_t favoured)
{
    if (auto debug = Debug()) {
        debug << "VCO = " << std::dec << vco / 100 << ", VCO_CALC = " << made / 100
              << ", DIFF_SCORE = " << rated.score / 100 << ", DIFF_FAVORED = " << favoured / 100
              << std::endl;
    }
}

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

void LogChoice(const Choice& best)
{
    auto debug = Debug();
    debug << std::dec << "Optimal VCO = " << best.vco / 100 << std::endl;
    debug << "Optimal DIFF_SCORE = " << best.score / 100 << std::endl;
    debug << "Optimal DIFF_FAVORED = " << best.favoured / 100 << std::endl;
}

}  // namespace pravik::upll

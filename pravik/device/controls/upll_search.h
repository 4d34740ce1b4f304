#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The register fields and divider search shared by the UPLLs of 454-456 (Tamsel, Fennic and
// Sorlen parts): reference divider in 454 bits 21:16, clock sources in 455 bits 24:20 and 29:25
// (the same in 504 and 505 of the Ulmar parts), feedback divider in 456 bits 25:0; and the VCO
// search of the video-decoder PLL controls. Clocks in 10 kHz units.
namespace pravik::upll {

std::uint32_t WithSources(std::uint32_t value, std::uint32_t source);
std::uint32_t WithRefDiv(std::uint32_t value, std::uint32_t refDiv);
std::uint32_t WithFeedback(std::uint32_t value, std::uint32_t feedback);

// The VCO of a feedback divider with 14 fraction bits and a reference divider field.
std::uint32_t VCOOf(std::uint32_t feedback, std::uint32_t refClock, std::uint32_t refDiv);
// The feedback divider with 14 fraction bits for the VCO.
std::uint32_t FeedbackFor(std::uint32_t vco, std::uint32_t refClock, std::uint32_t refDiv);

// The first post divider (1 to 5, then even up to 126) whose clock does not exceed the target,
// else 126.
std::uint16_t PostDividerFor(std::uint32_t vco, std::uint32_t target);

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

Candidate Rate(const Clocks& targets, const Clocks& reached, std::uint32_t mode);
// Takes the candidate as the best when it beats it: by the favoured shortfall first in modes 1
// and 2, by the score alone otherwise; ties keep the best.
void Consider(Choice& best, std::uint32_t vco, const Candidate& candidate, std::uint32_t mode);
bool Favouring(std::uint32_t mode);

// The targets of a search: a target of 0 takes the current clock, then one still 0 takes the
// other; none when both stay 0.
std::optional<Clocks> TargetsOf(const Clocks& requested, const Clocks& current);

// The VCO range of a search, from the maximum down in steps while not below the minimum.
struct VCORange {
    std::uint32_t maxVCO;
    std::uint32_t minVCO;
    std::uint32_t step;
};

// Sets the control's dividers for a candidate VCO and gives the clocks they reach and the VCO
// they make.
using TryCandidate = std::function<Clocks(std::uint32_t candidate, std::uint32_t* madeVCO)>;

// The best candidate whose clocks do not exceed the targets, ending early at a score of 0; with
// logCandidates each such candidate logs its Debug line. Ties keep the higher VCO.
Choice SearchVCO(const VCORange& range, const Clocks& targets, std::uint32_t mode,
                 bool logCandidates, const TryCandidate& tryCandidate);
// The "Optimal" Debug lines of a choice.
void LogChoice(const Choice& best);

}  // namespace pravik::upll

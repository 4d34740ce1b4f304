#pragma once

#include <cstdint>

// The post divider of one UPLL clock, shared by the video-decoder PLL controls of the
// generation. The Fennic PLL uses PDIV (1 to 126) and requires CONSISTENT 1; the Sorlen and
// Ulmar PLLs use the high-time/low-time form: with DIV_EN 0 the clock is the VCO, with DIV_EN 1
// the VCO divided by HILEN + LOLEN + 2.
struct UPLL_POST_DIV {
    std::uint8_t DIV_EN = 0;
    std::uint16_t HILEN = 0;
    std::uint16_t LOLEN = 0;
    std::uint8_t CONSISTENT = 0;
    std::uint16_t PDIV = 0;
};

// The high-time/low-time dividers in the post-divider and source register (455 of the Sorlen
// parts, 505 of the Ulmar parts): VCLK lengths in bits 3:0 and 7:4, DCLK lengths in bits 11:8
// and 15:12, the enables in bits 16 and 17, the sources in bits 24:20 and 29:25.
namespace pravik::upll {

// The divider of a high-time/low-time record.
std::uint32_t DivisorOf(const UPLL_POST_DIV& divider);
// The first divider of 1 to 32 whose clock does not exceed the target, else 32, as a record
// (CONSISTENT 0); the lengths differ by at most one.
UPLL_POST_DIV HighLowDividerFor(std::uint32_t vco, std::uint32_t target);
// The register value with both records' fields (low 4 bits of each length, bit 0 of each
// enable), both sources the UPLL, and bits 19:18 and 31:30 of the value kept.
std::uint32_t WithHighLowDividers(std::uint32_t value, const UPLL_POST_DIV& vclk,
                                  const UPLL_POST_DIV& dclk);
// Both records' fields from the register value.
void ReadHighLowDividers(std::uint32_t value, UPLL_POST_DIV& vclk, UPLL_POST_DIV& dclk);

}  // namespace pravik::upll

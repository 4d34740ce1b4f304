/* PLL words several SMC back ends share: the engine PLL feedback divider and its spread
 * spectrum, the memory PLL function-control fields, bias and spread spectrum, the DLL speed
 * code of a memory data rate and the memory-clock frequency ratio. The words are in host byte
 * order; each back end places them in its own SMC layout. */
#ifndef PRAVIK_POWERSTATE_WMCLOCKWORDS_H
#define PRAVIK_POWERSTATE_WMCLOCKWORDS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* clock x (reference divider + 1) x post divider x 16384 / reference; the caller checks the
 * reference for 0. */
uint64_t WM_SpllFeedbackDivider(uint32_t engineClock,
                                const WM_VantaCtrl_EngineClockDividers* dividers,
                                uint32_t reference);
/* With capability 0:27 and a usable engine spread-spectrum entry for post divider x clock:
 * CLKS and CLKV into the two spread-spectrum words (bit 0 of the first set) and 1; else 0 with
 * the words untouched. */
int WM_EngineSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t reference,
                            const WM_VantaCtrl_EngineClockDividers* dividers, uint64_t feedback,
                            uint32_t* spread, uint32_t* spread2);

/* The feedback integer of the dividers (bits 14-25 of the feedback word). */
uint32_t WM_MpllFeedbackInteger(const WM_VantaCtrl_MemoryClockDividers* dividers);
/* The bias, post divider, fraction, reference divider and integer fields over the kept bits. */
uint32_t WM_MpllFunctionControl(uint32_t kept, const WM_VantaCtrl_MemoryClockDividers* dividers,
                                uint32_t postDivider, uint32_t bias);
/* The MPLL bias of a feedback integer at the memory reference clock (10 kHz). */
uint32_t WM_MpllBias(uint32_t reference, uint32_t feedbackInteger);
/* With capability 0:26 and a usable memory spread-spectrum entry for post divider x clock:
 * CLKV into bits 0-25 of the first word, CLKS into bits 0-11 of the second; else untouched. */
void WM_MemorySpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint32_t postDivider,
                             const WM_VantaCtrl_MemoryClockDividers* dividers, uint32_t* spread1,
                             uint32_t* spread2);
/* The reference divider an encoded value stands for; 0 with a debug message when it stands for
 * none. */
uint32_t WM_DecodedReferenceDivider(uint32_t code);

/* The DLL speed code of a memory data rate; 15 above the table. */
uint8_t WM_DllSpeedCode(uint32_t dataRate);

/* A memory-clock range of the frequency ratio: 0 below floor, (clock - base) / step up to top,
 * 15 above. */
typedef struct WM_MclkRatioRange {
    uint32_t floor;
    uint32_t top;
    uint32_t base;
    uint32_t step;
} WM_MclkRatioRange;
/* The strobe-mode range. */
extern const WM_MclkRatioRange WM_StrobeRatioRange;
uint8_t WM_MclkFrequencyRatio(uint32_t memoryClock, const WM_MclkRatioRange* range);

/* The SMC SPLL divider table: 256 frequency words (feedback divider, post divider in bits
 * 25-31) for engine clocks 512 x i, then 256 spread-spectrum words (CLKV, CLKS in bits 20-31),
 * big-endian. A back end gives the SCLK words of a clock (host order: function control 1 and
 * 3, spread spectrum 1 and 2), its SMC copy and where the table goes. */
enum { WM_SpllTableEntries = 256, WM_SpllTableSize = 8 * WM_SpllTableEntries };
typedef struct WM_SpllTableTarget {
    const char* module;
    uint32_t start;
    uint32_t limit;
    WM_Result (*wordsOf)(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t words[4]);
    WM_Result (*copy)(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes, uint32_t size,
                      uint32_t limit);
} WM_SpllTableTarget;
/* The table built and copied; without a table address, a buffer or a clock's words the
 * failure is reported and power containment (capability 2:12) turned off. */
WM_Result WM_InitSmcSpllTable(ZYM_HwMgr* hwMgr, const WM_SpllTableTarget* target);

#ifdef __cplusplus
}
#endif

#endif

/* The memory-controller sequencer firmware and its load: the I/O settings chosen by the highest
 * memory clock, the register pairs through the MC index/data pair, then the microcode through
 * its port. */
#ifndef PRAVIK_POWERSTATE_MC_FIRMWARE_H
#define PRAVIK_POWERSTATE_MC_FIRMWARE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_MCIoEntry {
    uint32_t index;
    uint32_t keepMask;
    uint32_t belowThreshold;
    uint32_t atOrAboveThreshold;
} ZYM_MCIoEntry;

typedef struct ZYM_MCRegisterPair {
    uint32_t index;
    uint32_t value;
} ZYM_MCRegisterPair;

typedef struct ZYM_MCFirmware {
    uint32_t clockThreshold;
    const ZYM_MCIoEntry* ioTable;
    uint32_t ioCount;
    const ZYM_MCRegisterPair* pairs;
    uint32_t pairCount;
    const uint32_t* microcode;
    uint32_t microcodeCount;
} ZYM_MCFirmware;

/* Bits of the MC programming flags. */
enum { ZYM_MCDownloadDisabled = 1, ZYM_MCConfigurationDisabled = 2 };

/* What a back end's load takes: its flags, the highest memory clock choosing the I/O values,
 * and the wait for the sequencer to report the microcode loaded. */
typedef struct ZYM_MCLoad {
    uint32_t flags;
    uint32_t highestMemoryClock;
    WM_Result (*waitLoaded)(ZYM_HwMgr* hwMgr);
} ZYM_MCLoad;

/* Nothing with the download disabled; the I/O settings are left alone with the configuration
 * disabled or when the sequencer asks to skip them. A running sequencer is held to one channel
 * during the load and given its channels back after it; the wait's result. */
WM_Result ZYM_LoadMCFirmware(ZYM_HwMgr* hwMgr, const ZYM_MCFirmware* firmware,
                             const ZYM_MCLoad* load);
/* The wait of the Quillet-generation sequencer: bit 8 of 0xA74. */
WM_Result ZYM_WaitMCFirmwareLoaded(ZYM_HwMgr* hwMgr);

/* Placeholder firmware of the shape the Ambrel and Farvale images have (the real register pairs
 * and microcode are not part of this library): no I/O settings, pairs from index 0xB0 whose
 * values are the pair marker byte over their number from 1, and microcode words the word marker
 * byte over their index; pairs and words tell the descriptor apart by that top byte. */
enum { ZYM_PlaceholderMCMostPairs = 30, ZYM_PlaceholderMCMostWords = 6037 };

typedef struct ZYM_PlaceholderMCShape {
    uint32_t pairCount;
    uint32_t wordCount;
    uint8_t pairMarker;
    uint8_t wordMarker;
} ZYM_PlaceholderMCShape;

typedef struct ZYM_PlaceholderMCImage {
    ZYM_MCRegisterPair pairs[ZYM_PlaceholderMCMostPairs];
    uint32_t microcode[ZYM_PlaceholderMCMostWords];
    ZYM_MCFirmware firmware;
} ZYM_PlaceholderMCImage;

/* The firmware of the shape, built in the image on first use. */
const ZYM_MCFirmware* ZYM_BuiltPlaceholderMCFirmware(ZYM_PlaceholderMCImage* image,
                                                     const ZYM_PlaceholderMCShape* shape);

#ifdef __cplusplus
}
#endif

#endif

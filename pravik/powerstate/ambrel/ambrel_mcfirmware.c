/* The memory-controller sequencer firmware the Ambrel back end loads. The real register pairs
 * and microcode are not part of this library: these are placeholders of their shape (no I/O
 * settings; 29 register pairs and 6024 microcode words for each Ambrel chip, 30 pairs and 6036
 * words for the second GDDR5 variant). */
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/mc_firmware.h"

enum {
    kChipPairs = 29,
    kChipWords = 6024,
    kVariantPairs = 30,
    kVariantWords = 6036,
    kMostPairs = kVariantPairs,
    kMostWords = kVariantWords
};

typedef struct PlaceholderFirmware {
    ZYM_MCRegisterPair pairs[kMostPairs];
    uint32_t microcode[kMostWords];
    ZYM_MCFirmware firmware;
} PlaceholderFirmware;

static PlaceholderFirmware g_firmware[ZylAmbrel_MCFirmwares];

/* Pairs and words tell the descriptor apart by their top byte. */
static void Build(uint32_t which, PlaceholderFirmware* image)
{
    const uint32_t pairs = which == ZylAmbrel_MCFirmwareSecondGDDR5 ? kVariantPairs : kChipPairs;
    const uint32_t words = which == ZylAmbrel_MCFirmwareSecondGDDR5 ? kVariantWords : kChipWords;
    uint32_t i;
    for (i = 0; i < pairs; ++i) {
        image->pairs[i].index = 0xB0 + i;
        image->pairs[i].value = (0x61u + which) << 24 | (i + 1);
    }
    for (i = 0; i < words; ++i) {
        image->microcode[i] = (0x6Au + which) << 24 | i;
    }
    image->firmware.pairs = image->pairs;
    image->firmware.pairCount = pairs;
    image->firmware.microcode = image->microcode;
    image->firmware.microcodeCount = words;
}

const ZYM_MCFirmware* ZylAmbrel_GetMCFirmware(uint32_t which)
{
    if (which >= ZylAmbrel_MCFirmwares) {
        return 0;
    }
    if (g_firmware[which].firmware.microcode == 0) {
        Build(which, &g_firmware[which]);
    }
    return &g_firmware[which].firmware;
}

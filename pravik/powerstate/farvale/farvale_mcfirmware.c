/* The memory-controller sequencer firmware the Farvale back end loads on the Morvane chips. The
 * real register pairs and microcode are not part of this library: these are placeholders of
 * their shape (no I/O settings, 29 register pairs and 6037 microcode words). */
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

enum { kPairs = 29, kWords = 6037 };

typedef struct PlaceholderFirmware {
    ZYM_MCRegisterPair pairs[kPairs];
    uint32_t microcode[kWords];
    ZYM_MCFirmware firmware;
} PlaceholderFirmware;

static PlaceholderFirmware g_firmware;

/* Pairs and words tell the descriptor apart by their top byte. */
static void Build(PlaceholderFirmware* image)
{
    uint32_t i;
    for (i = 0; i < kPairs; ++i) {
        image->pairs[i].index = 0xB0 + i;
        image->pairs[i].value = 0x65u << 24 | (i + 1);
    }
    for (i = 0; i < kWords; ++i) {
        image->microcode[i] = 0x6Eu << 24 | i;
    }
    image->firmware.pairs = image->pairs;
    image->firmware.pairCount = kPairs;
    image->firmware.microcode = image->microcode;
    image->firmware.microcodeCount = kWords;
}

const ZYM_MCFirmware* ZylFarvale_GetMcFirmware(void)
{
    if (g_firmware.firmware.microcode == 0) {
        Build(&g_firmware);
    }
    return &g_firmware.firmware;
}

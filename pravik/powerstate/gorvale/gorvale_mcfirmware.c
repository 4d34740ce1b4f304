/* The memory-controller sequencer firmware the Gorvale back end loads. The real register pairs
 * and microcode are not part of this library: these are placeholders of their shape (no
 * configuration table; 36 IO-debug pairs each, and 7775 microcode words for Borrak and Lumet,
 * 7875 for Ostrel, 7863 for Quarn and Ziben). */
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"

enum { kChips = 5, kPairs = 36, kMostWords = 7875 };

/* Borrak, Lumet, Ostrel, Quarn, Ziben. */
static const uint32_t kWords[kChips] = {7775, 7775, 7875, 7863, 7863};

typedef struct PlaceholderFirmware {
    ZYM_MCRegisterPair pairs[kPairs];
    uint32_t microcode[kMostWords];
    ZYM_MCFirmware firmware;
} PlaceholderFirmware;

static PlaceholderFirmware g_firmware[kChips];

static uint32_t ChipOfRevision(uint32_t hwRevision)
{
    return (uint32_t)(hwRevision >= ZylGorvale_RevisionLumet) +
           (uint32_t)(hwRevision >= ZylGorvale_RevisionOstrel) +
           (uint32_t)(hwRevision >= ZylGorvale_RevisionQuarn) +
           (uint32_t)(hwRevision >= ZylGorvale_RevisionZiben);
}

/* Pairs and words tell the chips apart by their top byte. */
static void Build(uint32_t chip, PlaceholderFirmware* image)
{
    uint32_t i;
    for (i = 0; i < kPairs; ++i) {
        image->pairs[i].index = 0xC0 + i;
        image->pairs[i].value = (0x71u + chip) << 24 | (i + 1);
    }
    for (i = 0; i < kWords[chip]; ++i) {
        image->microcode[i] = (0x7Au + chip) << 24 | i;
    }
    image->firmware.pairs = image->pairs;
    image->firmware.pairCount = kPairs;
    image->firmware.microcode = image->microcode;
    image->firmware.microcodeCount = kWords[chip];
}

const ZYM_MCFirmware* ZylGorvale_GetMcFirmware(uint32_t hwRevision)
{
    const uint32_t chip = ChipOfRevision(hwRevision);
    if (g_firmware[chip].firmware.microcode == 0) {
        Build(chip, &g_firmware[chip]);
    }
    return &g_firmware[chip].firmware;
}

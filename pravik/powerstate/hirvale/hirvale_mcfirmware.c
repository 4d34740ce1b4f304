/* The memory-controller sequencer firmware the Hirvale back end loads. The real register pairs
 * and microcode are not part of this library: the first six pairs are the documented ones, the
 * rest and the 8067 microcode words placeholders of their shape; there is no IO-debug table. */
#include <stddef.h>

#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/hirvale/hirvale_mc.h"

enum { kPairs = 36, kWords = 8067, kKnownPairs = 6 };

typedef struct PlaceholderFirmware {
    ZYM_MCRegisterPair pairs[kPairs];
    uint32_t microcode[kWords];
    ZYM_MCFirmware firmware;
} PlaceholderFirmware;

static PlaceholderFirmware g_firmware;

static void Build(PlaceholderFirmware* image)
{
    static const ZYM_MCRegisterPair kKnown[kKnownPairs] = {{0x70, 0x04400000}, {0x71, 0x80C01803},
                                                           {0x72, 0x4004},     {0x73, 0x100},
                                                           {0x74, 0xFF0000},   {0x75, 0x34000000}};
    uint32_t i;
    for (i = 0; i < kPairs; ++i) {
        image->pairs[i] =
            i < kKnownPairs ? kKnown[i] : (ZYM_MCRegisterPair){0x70 + i, 0x78000000u | i};
    }
    for (i = 0; i < kWords; ++i) {
        image->microcode[i] = 0x7Fu << 24 | i;
    }
    image->firmware = (ZYM_MCFirmware){0, NULL, 0, image->pairs, kPairs, image->microcode, kWords};
}

const ZYM_MCFirmware* ZylHirvale_GetMcFirmware(void)
{
    if (g_firmware.firmware.microcode == 0) {
        Build(&g_firmware);
    }
    return &g_firmware.firmware;
}

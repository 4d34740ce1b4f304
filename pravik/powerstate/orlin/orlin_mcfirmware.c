/* The memory-controller sequencer firmware the Orlin back end loads. The real I/O settings,
 * register pairs and microcode are not part of this library: these are placeholders of their
 * shape (6 I/O settings, 26 register pairs, 4189 microcode words). */
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

enum { kIoEntries = 6, kPairs = 26, kMicrocodeWords = 4189, kClockThreshold = 115000 };

typedef struct PlaceholderFirmware {
    ZYM_MCIoEntry io[kIoEntries];
    ZYM_MCRegisterPair pairs[kPairs];
    uint32_t microcode[kMicrocodeWords];
    ZYM_MCFirmware firmware;
} PlaceholderFirmware;

static PlaceholderFirmware g_firmware;

static void Build(PlaceholderFirmware* image)
{
    uint32_t i;
    for (i = 0; i < kIoEntries; ++i) {
        image->io[i].index = 0x9F + 1 + i;
        image->io[i].keepMask = 0xFFFF0000u;
        image->io[i].belowThreshold = 0x1100u + i;
        image->io[i].atOrAboveThreshold = 0x2200u + i;
    }
    for (i = 0; i < kPairs; ++i) {
        image->pairs[i].index = 0xB0 + i;
        image->pairs[i].value = 0x00010001u * (i + 1);
    }
    for (i = 0; i < kMicrocodeWords; ++i) {
        image->microcode[i] = 0x5A000000u | i;
    }
    image->firmware.clockThreshold = kClockThreshold;
    image->firmware.ioTable = image->io;
    image->firmware.ioCount = kIoEntries;
    image->firmware.pairs = image->pairs;
    image->firmware.pairCount = kPairs;
    image->firmware.microcode = image->microcode;
    image->firmware.microcodeCount = kMicrocodeWords;
}

const ZYM_MCFirmware* ZylOrlin_GetMCFirmware(void)
{
    if (g_firmware.firmware.microcode == 0) {
        Build(&g_firmware);
    }
    return &g_firmware.firmware;
}

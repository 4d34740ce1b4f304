/* The memory-controller sequencer firmware the Ambrel back end loads: placeholders of the real
 * images' shape, 29 register pairs and 6024 microcode words for each Ambrel chip, 30 pairs and
 * 6036 words for the second GDDR5 variant. */
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/mc_firmware.h"

static const ZYM_PlaceholderMCShape kShapes[ZylAmbrel_MCFirmwares] = {
    {29, 6024, 0x61, 0x6A},
    {29, 6024, 0x62, 0x6B},
    {29, 6024, 0x63, 0x6C},
    {30, 6036, 0x64, 0x6D},
};

static ZYM_PlaceholderMCImage g_images[ZylAmbrel_MCFirmwares];

const ZYM_MCFirmware* ZylAmbrel_GetMCFirmware(uint32_t which)
{
    if (which >= ZylAmbrel_MCFirmwares) {
        return 0;
    }
    return ZYM_BuiltPlaceholderMCFirmware(&g_images[which], &kShapes[which]);
}

/* The Farvale CAC weight sets, one per chip group of the Morvane devices. Beyond the words the
 * library is known to depend on (the first four weights of the first set, its register fields,
 * LTA and LTS defaults and its power-containment default), the values are placeholders of the
 * right shape. */
#include <stddef.h>

#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

static const char kModule[] = "farvale_hwmgr";

/* Weights 0-52, the packed register value (53-55, bytes 224 and 225 in word 56), the 0x223
 * fields (57, 58), LTA window and LTS truncate (59, 60), DC CAC values (61-68), the SMC CAC
 * table head (69-72) and the power-containment default (73). */
#define FARVALE_WEIGHT_SET(w0, w1, w2, w3, fill, ltaWindow, dcBase)                              \
    {                                                                                            \
        {                                                                                        \
            w0, w1, w2, w3, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill,    \
                fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill,    \
                fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill,    \
                fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, fill, 0, 0, 0, \
                7954, 132, 5, ltaWindow, 0, dcBase, dcBase + 1, dcBase + 2, dcBase + 3,          \
                dcBase + 4, dcBase + 5, dcBase + 6, dcBase + 7, 0x00010000u, 0x00020000u,        \
                0x00030000u, 0x00040000u, 1                                                      \
        }                                                                                        \
    }

static const ZylFarvaleCacWeights kMorvaneXT = FARVALE_WEIGHT_SET(21, 2, 25, 2, 1, 7, 10);
static const ZylFarvaleCacWeights kMorvaneGL = FARVALE_WEIGHT_SET(20, 2, 24, 2, 2, 7, 20);
static const ZylFarvaleCacWeights kMorvanePro = FARVALE_WEIGHT_SET(19, 2, 23, 2, 3, 7, 30);

#undef FARVALE_WEIGHT_SET

const ZylFarvaleCacWeights* ZylFarvale_ChooseCacWeights(uint32_t deviceId)
{
    switch (deviceId) {
    case 0x6700:
    case 0x6701:
    case 0x6702:
    case 0x6703:
    case 0x6718:
        return &kMorvaneXT;
    case 0x6704:
    case 0x6706:
    case 0x6707:
    case 0x6708:
    case 0x6709:
        return &kMorvaneGL;
    case 0x6705:
    case 0x6719:
    case 0x671C:
    case 0x671D:
        return &kMorvanePro;
    default:
        WM_Warning("FALSE", "Unknown device id, defaulting to Morvane Pro CAC weights.", kModule,
                   __LINE__, __func__);
        return &kMorvanePro;
    }
}

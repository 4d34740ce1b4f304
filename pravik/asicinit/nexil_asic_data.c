/* The ASIC data of the table's rows, one record per family. Placeholders of this project with
 * the records' shapes: the unit counts, golden words, tile modes, golden register lists, save
 * lists and microcode sizes are ours, not any ASIC's. */
#include "pravik/asicinit/nexil_asic_data.h"

#include <stddef.h>

#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* ---- golden register lists: {register, mask, value} ---- */

static const uint32_t kGoldenSetB[] = {
    0x2454,     0x00000FFF, 0x00000100, 0x263C,     0xFFFFFFFF,
    0x00000000, 0x2589,     0x000000FF, 0x00000010, 0xFFFFFFFF,
};

static const uint32_t kGoldenSetC[] = {
    0x2454,     0x00000FFF, 0x00000100, 0x263C,     0xFFFFFFFF,
    0x00000000, 0x25C0,     0x0000F000, 0x00003000, 0xFFFFFFFF,
};

static const uint32_t kGoldenSetA[] = {
    0x2454,     0x00000FFF, 0x00000200, 0x263C,     0xFFFFFFFF, 0x00000000, 0x25C0,
    0x0000F000, 0x00004000, 0x2B10,     0xFFFFFFFF, 0x00000102, 0xFFFFFFFF,
};

static const uint32_t kGoldenSetD[] = {
    0x3108,     0xFFFFFFFF, 0xFFFFFFFC, 0xC200,     0xFFFFFFFF, 0xE0000000, 0x31E6,
    0xFFFFFFFF, 0x00007FBF, 0x31E7,     0xFFFFFFFF, 0x00007FAF, 0xFFFFFFFF,
};

/* ---- tile modes ---- */

static const NexilTileMode kTileModesSetA[] = {
    {0, 0x00800150}, {1, 0x00800950}, {0, 0x00801150}, {1, 0x00801950},
    {0, 0x00802950}, {0, 0x00802948}, {1, 0x00802954}, {0, 0x00000000},
};

/* 32 modes, the odd ones of type 1. */
static const NexilTileMode kTileModesSetD[] = {
    {0, 0x00800150}, {1, 0x00800950}, {0, 0x00801150}, {1, 0x00801950}, {0, 0x00802950},
    {1, 0x00802948}, {0, 0x00802954}, {1, 0x00802954}, {0, 0x00000000}, {1, 0x00000008},
    {0, 0x02000148}, {1, 0x02000150}, {0, 0x06000154}, {1, 0x06000154}, {0, 0x02400148},
    {1, 0x02400150}, {0, 0x02400170}, {1, 0x06400154}, {0, 0x06400154}, {1, 0x00400148},
    {0, 0x00400150}, {1, 0x00400170}, {0, 0x02400168}, {1, 0x02400170}, {0, 0x00800148},
    {1, 0x00800150}, {0, 0x00800170}, {1, 0x00800168}, {0, 0x00800160}, {1, 0x00800164},
    {0, 0x00800158}, {1, 0x0080015C},
};

static const uint32_t kMacroTilesSetD[] = {
    0x000000E8, 0x000000D4, 0x000000D0, 0x000000A4, 0x00000090, 0x00000080, 0x00000040, 0x00000000,
    0x000000E9, 0x000000D5, 0x000000D1, 0x000000A5, 0x00000091, 0x00000081, 0x00000041, 0x00000001,
};

/* ---- power-gating save lists ---- */

static const uint32_t kSaveListSetA[] = {0x00000001, 0x00002001, 0x00004001, 0x00006001};
static const uint32_t kSaveListSetBC[] = {0x00000001, 0x00002001};

/* ---- microcode: dword 3 is the save/restore area in dwords ---- */

static const uint32_t kMicrocodeSetA[] = {0, 0, 0, 0x400};

/* Set D's directory: an RLC image of eight dwords and two dwords for each other engine, whose
 * second dword is the slice of the tables. */
static const uint32_t kRlcImageSetD[] = {0x52430001, 0x00000008, 0x11111111, 0x22222222,
                                         0x33333333, 0x44444444, 0x55555555, 0x66666666};
static const uint32_t kEngineImageSetD[] = {0x454E4731, 0x454E4732};
#define NEXIL_ENGINE_IMAGE(version)                                        \
    {                                                                      \
        COUNT_OF(kEngineImageSetD), kEngineImageSetD, version, 0x100, 1, 1 \
    }
static const NexilMicrocode kMicrocodeDirectorySetD[NEXIL_MICROCODE_ENGINES] = {
    {COUNT_OF(kRlcImageSetD), kRlcImageSetD, "20", 0x200, 0, COUNT_OF(kRlcImageSetD)},
    NEXIL_ENGINE_IMAGE("31"),
    NEXIL_ENGINE_IMAGE("32"),
    NEXIL_ENGINE_IMAGE("43"),
    NEXIL_ENGINE_IMAGE("44"),
    NEXIL_ENGINE_IMAGE("45"),
    NEXIL_ENGINE_IMAGE("56"),
    NEXIL_ENGINE_IMAGE("57"),
};
#undef NEXIL_ENGINE_IMAGE

/* Set D's RLC save/restore list: {register, 0} pairs. */
static const uint32_t kRlcListSetD[] = {0x0000263D, 0, 0x000003A0, 0, 0x0000226F, 0};
static const NexilRlcSaveRestore kRlcSaveRestoreSetD = {0x90000000u, 0, 0x400, sizeof kRlcListSetD,
                                                        kRlcListSetD};

/* ---- the records ---- */

static const NexilAsicRecord kRecord90 = {.version = 3,
                                          .displayCount = 6,
                                          .shaderEngines = 2,
                                          .arraysPerEngine = 1,
                                          .unitsPerArray = 10,
                                          .addressConfig = 0x22011003,
                                          .rasterConfig = 0x00000000,
                                          .saveList = {COUNT_OF(kSaveListSetBC), kSaveListSetBC},
                                          .backEnds = 8,
                                          .pipes = 8,
                                          .computeUnits = 20};
static const NexilAsicRecord kRecord91 = {.version = 3,
                                          .displayCount = 6,
                                          .shaderEngines = 1,
                                          .arraysPerEngine = 1,
                                          .unitsPerArray = 10,
                                          .addressConfig = 0x22010002,
                                          .rasterConfig = 0x00000000,
                                          .saveList = {COUNT_OF(kSaveListSetBC), kSaveListSetBC},
                                          .backEnds = 4,
                                          .pipes = 4,
                                          .computeUnits = 10};
static const NexilAsicRecord kRecord95 = {.version = 3,
                                          .displayCount = 2,
                                          .shaderEngines = 1,
                                          .arraysPerEngine = 1,
                                          .unitsPerArray = 8,
                                          .addressConfig = 0x22010001,
                                          .rasterConfig = 0x00000000,
                                          .saveList = {COUNT_OF(kSaveListSetBC), kSaveListSetBC},
                                          .backEnds = 2,
                                          .pipes = 2,
                                          .computeUnits = 8};
static const NexilAsicRecord kRecord100 = {.version = 3,
                                           .displayCount = 6,
                                           .shaderEngines = 2,
                                           .arraysPerEngine = 1,
                                           .unitsPerArray = 12,
                                           .addressConfig = 0x22011003,
                                           .rasterConfig = 0x00000000,
                                           .saveList = {COUNT_OF(kSaveListSetBC), kSaveListSetBC},
                                           .backEnds = 8,
                                           .pipes = 8,
                                           .computeUnits = 24};
static const NexilAsicRecord kRecord105 = {.version = 3,
                                           .powerGatingSupport = 0x1C,
                                           .displayCount = 2,
                                           .shaderEngines = 1,
                                           .arraysPerEngine = 1,
                                           .unitsPerArray = 4,
                                           .addressConfig = 0x22010001,
                                           .rasterConfig = 0x00000000,
                                           .saveList = {COUNT_OF(kSaveListSetBC), kSaveListSetBC},
                                           .backEnds = 2,
                                           .pipes = 2,
                                           .computeUnits = 4};
static const NexilAsicRecord kRecord110 = {.version = 4,
                                           .powerGatingSupport = 0x4,
                                           .microcode = kMicrocodeSetA,
                                           .displayCount = 6,
                                           .shaderEngines = 2,
                                           .arraysPerEngine = 2,
                                           .unitsPerArray = 8,
                                           .fourthCount = 1,
                                           .addressConfig = 0x12011003,
                                           .rasterConfig = 0x2A00126A,
                                           .tileModes = {COUNT_OF(kTileModesSetA), kTileModesSetA},
                                           .clockGatingSupport = 0x1801,
                                           .saveList = {COUNT_OF(kSaveListSetA), kSaveListSetA},
                                           .backEnds = 8,
                                           .pipes = 8,
                                           .computeUnits = 32,
                                           .controllerRevision = 0x30002};
static const NexilAsicRecord kRecordSetD = {
    .version = 5,
    .powerGatingSupport = 0x104,
    .displayCount = 6,
    .shaderEngines = 2,
    .arraysPerEngine = 1,
    .unitsPerArray = 10,
    .fourthCount = 1,
    .addressConfig = 0x12011003,
    .rasterConfig = 0x16000012,
    .rasterConfig1 = 0x0000002A,
    .tileModes = {COUNT_OF(kTileModesSetD), kTileModesSetD},
    .clockGatingSupport = 0x1805,
    .macroTiles = {COUNT_OF(kMacroTilesSetD), kMacroTilesSetD},
    .backEnds = 8,
    .pipes = 8,
    .computeUnits = 20,
    .microcodeDirectory = kMicrocodeDirectorySetD,
    .rlcSaveRestore = &kRlcSaveRestoreSetD};

const NexilAsicData NexilAsicData90 = {&kRecord90, kGoldenSetB};
const NexilAsicData NexilAsicData91 = {&kRecord91, kGoldenSetB};
const NexilAsicData NexilAsicData95 = {&kRecord95, kGoldenSetB};
const NexilAsicData NexilAsicData100 = {&kRecord100, kGoldenSetC};
const NexilAsicData NexilAsicData105 = {&kRecord105, kGoldenSetC};
const NexilAsicData NexilAsicData110 = {&kRecord110, kGoldenSetA};
const NexilAsicData NexilAsicData120 = {&kRecordSetD, kGoldenSetD};
const NexilAsicData NexilAsicData125 = {&kRecordSetD, kGoldenSetD};
const NexilAsicData NexilAsicData130 = {&kRecordSetD, kGoldenSetD};

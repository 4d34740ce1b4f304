/* The ASIC data of a row of the ASIC table: the ASIC record (unit counts, golden
 * configuration words, tile modes, gating support and save lists) and the golden register
 * list. */
#ifndef PRAVIK_ASICINIT_NEXIL_ASIC_DATA_H
#define PRAVIK_ASICINIT_NEXIL_ASIC_DATA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Engines and arrays the library keeps per-unit state for; larger counts are cut. */
enum { NEXIL_MAX_ENGINES = 4, NEXIL_MAX_ARRAYS = 2 };

/* A pair of the tile-mode table; type 1 takes the row code in bits 13:11. */
typedef struct NexilTileMode {
    uint32_t type;
    uint32_t value;
} NexilTileMode;

typedef struct NexilTileModes {
    uint32_t count;
    const NexilTileMode* modes;
} NexilTileModes;

typedef struct NexilValueList {
    uint32_t count;
    const uint32_t* values;
} NexilValueList;

/* A microcode image of the directory: its dwords in load order (count 0 is absent), its version
 * text (decimal), a third word, and the slice {start, sliceCount} the loads and tables take. */
typedef struct NexilMicrocode {
    uint32_t count;
    const uint32_t* words;
    const char* version;
    uint32_t thirdWord;
    uint32_t start;
    uint32_t sliceCount;
} NexilMicrocode;

/* The RLC save/restore list: the start address written before it, the save area's dwords, the
 * list's length in bytes and its dwords. */
typedef struct NexilRlcSaveRestore {
    uint32_t startAddress;
    uint32_t reserved;
    uint32_t saveAreaDwords;
    uint32_t listLength;
    const uint32_t* list;
} NexilRlcSaveRestore;

/* Directory entries: 0 the RLC, 1 and 2 the DMA engines, 3 to 5 gfx, 6 and 7 compute. */
enum { NEXIL_MICROCODE_ENGINES = 8 };

typedef struct NexilAsicRecord {
    uint32_t version; /* tile modes from version 4, macro-tile modes from 5 */
    uint32_t powerGatingSupport;
    const uint32_t* microcode; /* dword 3 is the save/restore area's size in dwords */
    uint32_t displayCount;
    uint32_t shaderEngines;
    uint32_t arraysPerEngine;
    uint32_t unitsPerArray;
    uint32_t fourthCount;
    uint32_t addressConfig;
    uint32_t rasterConfig;
    uint32_t rasterConfig1;
    NexilTileModes tileModes;
    uint32_t clockGatingSupport;
    NexilValueList macroTiles;
    NexilValueList saveList;
    uint32_t backEnds; /* render back ends in all */
    uint32_t pipes;
    uint32_t computeUnits; /* the compute-unit total */
    uint32_t controllerRevision;
    const NexilMicrocode* microcodeDirectory; /* NEXIL_MICROCODE_ENGINES images, or null */
    const NexilRlcSaveRestore* rlcSaveRestore; /* or null */
} NexilAsicRecord;

typedef struct NexilAsicData {
    const NexilAsicRecord* record;
    const uint32_t* goldenRegisters; /* {register, mask, value}, ended by register 0xFFFFFFFF */
} NexilAsicData;

extern const NexilAsicData NexilAsicData90;
extern const NexilAsicData NexilAsicData91;
extern const NexilAsicData NexilAsicData95;
extern const NexilAsicData NexilAsicData100;
extern const NexilAsicData NexilAsicData105;
extern const NexilAsicData NexilAsicData110;
extern const NexilAsicData NexilAsicData120;
extern const NexilAsicData NexilAsicData125;
extern const NexilAsicData NexilAsicData130;

#ifdef __cplusplus
}
#endif

#endif

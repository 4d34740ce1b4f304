/* The library's constant tables of ASICs: one row per device id and revision class, the
 * capability blocks the rows share, the per-ASIC information records and the device-id
 * override table. */
#ifndef PRAVIK_ASICINIT_NEXIL_ASIC_TABLE_H
#define PRAVIK_ASICINIT_NEXIL_ASIC_TABLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A versioned record per ASIC; fields beyond its version read as absent. */
typedef struct NexilAsicInfo {
    uint32_t version;
    uint32_t overFetchSize;       /* frame-buffer over-fetch guard, bytes */
    uint32_t unitCount;           /* units of the unit map */
    uint32_t clockGatingFlags;    /* default QVX clock gating, masked with 0x8C00 */
    uint32_t powerGatingFlags;    /* features filtered by the power-gating-disable mask */
    const char* name;             /* version 3 and 4 */
    const char* nameFromV5;       /* version 5 and later */
    uint16_t linkSpeeds;          /* bit 0 gen 1, bit 1 gen 2, bit 2 gen 3 */
    uint32_t powerGatingDefaults; /* version 3 and later */
    uint32_t clockGatingDefaults; /* version 4 and later */
    const uint32_t* extraData;    /* version 4 and later */
    uint32_t clockGatingFeatures; /* version 4 and later */
    uint32_t word25;              /* version 5 and later */
    uint32_t initCount;           /* version 5 and later */
} NexilAsicInfo;

typedef struct NexilAsicRow {
    uint32_t familyId;
    uint32_t deviceId; /* 0xFFFFFFFF ends the table */
    uint32_t revisionClass;
    uint32_t externalRevision;
    const uint32_t* capabilities; /* 16 words */
    const NexilAsicInfo* const* info;
    const struct NexilAsicData* data; /* the ASIC record and the golden register list */
} NexilAsicRow;

typedef struct NexilDeviceOverride {
    uint32_t firstDeviceId;
    uint32_t lastDeviceId;
    uint32_t value; /* 0xFFFFFFFF ends the table */
    uint32_t classMask;
} NexilDeviceOverride;

extern const NexilAsicRow NexilAsicTable[];
extern const NexilDeviceOverride NexilDeviceOverrides[];

/* The first row of the device id, or null. */
const NexilAsicRow* Nexil_FindAsicRow(uint32_t deviceId);
/* The first row of the device id and revision class; without one, the row of the id with the
 * largest external revision (the first on a tie); null when the id is not listed. */
const NexilAsicRow* Nexil_FindAsicRowForRevision(uint32_t deviceId, uint32_t revisionClass);
/* The override value of the row holding the id whose class mask shares a bit with mask, else
 * 0xFFFFFFFF. */
uint32_t Nexil_LookupDeviceOverride(uint32_t deviceId, uint32_t mask);
/* The number formed by the last run of decimal digits ending the text; 0 otherwise. */
uint32_t Nexil_TrailingNumber(const char* text);
/* The info's name text by its version, or null. */
const char* Nexil_AsicInfoName(const NexilAsicInfo* info);

#ifdef __cplusplus
}
#endif

#endif

/* The engine-clock and VID maps the APU back ends take from the integrated system info: five
 * records at 212 of {engine clock u32, voltage index u16, VID u16}. The clock map keeps record
 * 0 when it has a clock and each later record above the last one kept; the VID map holds the VID
 * of each voltage index 0 to 3 a record with a clock names, packed to the front. */
#ifndef PRAVIK_POWERSTATE_APU_VOLTAGE_MAP_H
#define PRAVIK_POWERSTATE_APU_VOLTAGE_MAP_H

#include <stdint.h>

#include "pravik/powerstate/common/wmtableview.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ApuMap_Records = 5, ApuMap_VidEntries = 4 };

typedef struct ApuSclkVoltageEntry {
    uint32_t engineClock;
    uint16_t voltageIndex;
} ApuSclkVoltageEntry;

typedef struct ApuSclkVoltageTable {
    uint32_t numMaxDPMEntries;
    ApuSclkVoltageEntry entries[ApuMap_Records];
} ApuSclkVoltageTable;

typedef struct ApuVidEntry {
    uint16_t voltageIndex;
    uint16_t vid;
} ApuVidEntry;

typedef struct ApuVidTable {
    uint32_t count;
    ApuVidEntry entries[ApuMap_VidEntries];
} ApuVidTable;

void ApuMap_DecodeEngineClocks(const WM_TableView* table, ApuSclkVoltageTable* map);
/* A voltage index of 4 or more has no entry of its own and is left out. */
void ApuMap_DecodeVids(const WM_TableView* table, ApuVidTable* map);
/* The VID of the first entry with the index, else the last entry's; 0 for an empty map. */
uint32_t ApuMap_VidOfIndex(const ApuVidTable* map, uint32_t voltageIndex);
/* The index of the first entry with the VID, else the last entry's; 0 for an empty map. */
uint32_t ApuMap_IndexOfVid(const ApuVidTable* map, uint32_t vid);

#ifdef __cplusplus
}
#endif

#endif

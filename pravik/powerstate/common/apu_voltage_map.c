/*
 * Decodes the voltage records of the integrated system info into a rising clock table and a packed
 * VID table, and translates between VIDs and voltage indices. Both decoders read the same records
 * independently and fill a map the caller owns. The lookups search only the entries the count
 * covers, so the VID table has to be decoded first.
 */
#include "pravik/powerstate/common/apu_voltage_map.h"

#include "pravik/powerstate/common/wmtableview.h"

enum { kRecords = 212, kRecordSize = 8 };

static uint32_t RecordClock(const WM_TableView* table, uint32_t record)
{
    return WM_ViewDword(table, kRecords + kRecordSize * record);
}

static uint16_t RecordVoltageIndex(const WM_TableView* table, uint32_t record)
{
    return WM_ViewWord(table, kRecords + kRecordSize * record + 4);
}

void ApuMap_DecodeEngineClocks(const WM_TableView* table, ApuSclkVoltageTable* map)
{
    ApuSclkVoltageEntry* entries = map->entries;
    uint32_t count = 0;
    uint32_t i;
    for (i = 0; i < ApuMap_Records; ++i) {
        const uint32_t clock = RecordClock(table, i);
        /* Comparing with the last kept clock drops zero, repeated and falling ones: 300, 200, 300,
           500 keeps 300 and 500. */
        if (clock != 0 && (count == 0 || clock > entries[count - 1].engineClock)) {
            entries[count].engineClock = clock;
            entries[count].voltageIndex = RecordVoltageIndex(table, i);
            ++count;
        }
    }
    map->numMaxDPMEntries = count;
}

/* Moves the first later entry with a VID into each entry without one; the count is where no
 * later entry has one. */
static uint32_t CompactVidEntries(ApuVidEntry* entries)
{
    /* The voltage index moves with its VID: VIDs 0, 40, 0, 60 become 40, 60 with indices 1 and 3,
       and the count is 2. */
    uint32_t i;
    for (i = 0; i < ApuMap_VidEntries; ++i) {
        uint32_t j = i + 1;
        if (entries[i].vid != 0) {
            continue;
        }
        while (j < ApuMap_VidEntries && entries[j].vid == 0) {
            ++j;
        }
        if (j == ApuMap_VidEntries) {
            return i;
        }
        entries[i] = entries[j];
        /* Clearing the source leaves a gap for a later pass to fill; otherwise this entry would
           count twice. */
        entries[j].vid = 0;
    }
    return ApuMap_VidEntries;
}

void ApuMap_DecodeVids(const WM_TableView* table, ApuVidTable* map)
{
    ApuVidEntry* entries = map->entries;
    uint32_t i;
    for (i = 0; i < ApuMap_Records; ++i) {
        const uint16_t index = RecordVoltageIndex(table, i);
        /* The slot is the index itself, so a later record with the same index overwrites.
           Compaction reads all four VIDs, so the map must come in zeroed. */
        if (RecordClock(table, i) != 0 && index < ApuMap_VidEntries) {
            entries[index].voltageIndex = index;
            entries[index].vid = WM_ViewWord(table, kRecords + kRecordSize * i + 6);
        }
    }
    map->count = CompactVidEntries(entries);
}

static const ApuVidEntry* LastEntry(const ApuVidTable* map)
{
    return &map->entries[map->count > 0 ? map->count - 1 : 0];
}

uint32_t ApuMap_VidOfIndex(const ApuVidTable* map, uint32_t voltageIndex)
{
    uint32_t i;
    for (i = 0; i < map->count; ++i) {
        if (map->entries[i].voltageIndex == voltageIndex) {
            return map->entries[i].vid;
        }
    }
    return map->count > 0 ? LastEntry(map)->vid : 0;
}

uint32_t ApuMap_IndexOfVid(const ApuVidTable* map, uint32_t vid)
{
    uint32_t i;
    for (i = 0; i < map->count; ++i) {
        if (map->entries[i].vid == vid) {
            return map->entries[i].voltageIndex;
        }
    }
    return map->count > 0 ? LastEntry(map)->voltageIndex : 0;
}

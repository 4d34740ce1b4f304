/* What the library reads and runs of the video BIOS image: the table-format check, the data
 * and command tables, the read-out of the initialisation, posting and the command-table
 * runner. Every read goes through the host's ROM callback and stays inside the ROM. */
#ifndef PRAVIK_ASICINIT_NEXIL_VBIOS_H
#define PRAVIK_ASICINIT_NEXIL_VBIOS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* The 4-character signature of the table format at ROM header + 4, forwards or reversed (a
 * placeholder of this project). */
#define NEXIL_TABLE_FORMAT_SIGNATURE "VTBL"

/* Results of the command-table runner besides 0, 1, 2 and 5. */
enum {
    NEXIL_TABLE_ABSENT = 110,
    NEXIL_TABLE_INTERPRETER_FAILED = 111,
    NEXIL_TABLE_REVISION_UNSUPPORTED = 112
};

typedef struct NexilBiosTable {
    uint32_t offset; /* from the start of the image */
    uint32_t size;
    uint8_t formatRevision;
    uint8_t contentRevision;
} NexilBiosTable;

/* Checks the signature and sets capability bit 132: 0, or 113. */
uint32_t Nexil_CheckTableFormat(Nexil_Context* context);
/* The ROM size, a local copy of the ROM when no image is known, and the 8 KB ROM table
 * buffer: 0, 5 when the buffer cannot be allocated, 1 when the ROM cannot be copied. */
uint32_t Nexil_SetupRomTables(Nexil_Context* context);
/* Data table n of the master data table list: 0, or 1 when it is absent or lies outside the
 * ROM. */
uint32_t Nexil_FindDataTable(Nexil_Context* context, uint32_t index, NexilBiosTable* table);
/* The revisions of command table n's header: 0, 110 when the table is absent, 1 when it
 * cannot be read. */
uint32_t Nexil_CommandTableRevision(Nexil_Context* context, uint32_t index, uint32_t* format,
                                    uint32_t* content);
/* Runs command table n with the parameter block: 0, 5 without an image, 110 absent, 112 a
 * format revision above 4, 2, 111 or 1 for the interpreter's failures. */
uint32_t Nexil_RunCommandTable(Nexil_Context* context, uint32_t index, uint32_t* parameters,
                               uint32_t parameterDwords);
/* Posts the ASIC with the firmware's default clocks; an absent table counts as success. */
uint32_t Nexil_PostAsic(Nexil_Context* context);
/* The read-out of the ASIC initialisation: reserved-memory entries, firmware information,
 * the reference clock and the board texts. 0, or 1 without firmware information. */
uint32_t Nexil_ReadBiosValues(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif

/* The default register tables of the clear-state buffer, one set per family group, with the
 * sections and extents of the library's tables. The values are placeholders of this project:
 * every register's default reads as 0. */
#include <stddef.h>

#include "pravik/asicinit/nexil_clear_state.h"

/* Length of the shared value array. It must be no smaller than the largest count in the extents
   below, now the 488 of sets B and C, or reading that extent would run past the array. */
enum { kLongestExtent = 488 };

/* The extents all point at the start of this one array, not at an offset matching their first
   register, so a value changed here would appear in each of them. An extent with values of its own
   needs its own array. */
static const uint32_t kDefaults[kLongestExtent] = {0};

/* Extents rise by register index without overlap, and a gap is registers left out: 0xA000 + 212
   stops before 0xA0D4, so 0xA0D4 and 0xA0D5 are skipped. No count is stored; the null entry ends
   the walk. */
static const NexilRegisterExtent kSetDContext[] = {
    {kDefaults, 0xA000, 212}, {kDefaults, 0xA0D6, 274},
    {kDefaults, 0xA1F5, 6},   {kDefaults, 0xA200, 157},
    {kDefaults, 0xA2A0, 2},   {kDefaults, 0xA2A3, 1},
    {kDefaults, 0xA2A5, 233}, {NULL, 0, 0},
};

static const NexilRegisterExtent kSetAContext[] = {
    {kDefaults, 0xA000, 212}, {kDefaults, 0xA0D8, 272},
    {kDefaults, 0xA1F5, 6},   {kDefaults, 0xA200, 157},
    {kDefaults, 0xA2A1, 1},   {kDefaults, 0xA2A3, 1},
    {kDefaults, 0xA2A5, 233}, {NULL, 0, 0},
};

static const NexilRegisterExtent kSetCContext[] = {
    {kDefaults, 0xA000, 488}, {kDefaults, 0xA1F5, 6}, {kDefaults, 0xA200, 55},
    {kDefaults, 0xA23A, 99},  {kDefaults, 0xA29E, 5}, {kDefaults, 0xA2A5, 56},
    {kDefaults, 0xA2DE, 290}, {NULL, 0, 0},
};

/* Differs from set C in one count, 98 instead of 99 at 0xA23A, which leaves out register 0xA29C. */
static const NexilRegisterExtent kSetBContext[] = {
    {kDefaults, 0xA000, 488}, {kDefaults, 0xA1F5, 6}, {kDefaults, 0xA200, 55},
    {kDefaults, 0xA23A, 98},  {kDefaults, 0xA29E, 5}, {kDefaults, 0xA2A5, 56},
    {kDefaults, 0xA2DE, 290}, {NULL, 0, 0},
};

static const NexilRegisterExtent kPairs[] = {{kDefaults, 0xFFC0, 3}, {NULL, 0, 0}};
static const NexilRegisterExtent kControl[] = {{kDefaults, 0xF3FC, 2}, {NULL, 0, 0}};

static const NexilRegisterSection kSetDTables[] = {{kSetDContext, NEXIL_SECTION_CONTEXT},
                                                   {NULL, 0}};
static const NexilRegisterSection kSetATables[] = {{kSetAContext, NEXIL_SECTION_CONTEXT},
                                                   {NULL, 0}};
static const NexilRegisterSection kSetCTables[] = {{kSetCContext, NEXIL_SECTION_CONTEXT},
                                                   {kPairs, NEXIL_SECTION_PAIRS},
                                                   {kControl, NEXIL_SECTION_CONTROL},
                                                   {NULL, 0}};
static const NexilRegisterSection kSetBTables[] = {{kSetBContext, NEXIL_SECTION_CONTEXT},
                                                   {kPairs, NEXIL_SECTION_PAIRS},
                                                   {kControl, NEXIL_SECTION_CONTROL},
                                                   {NULL, 0}};

/* The result points to static constant tables and is not to be freed. Family 130 has no case and
   gets null, so the use of family 120's tables for it has to be arranged outside this function. */
const NexilRegisterSection* Nexil_ClearStateTables(uint32_t familyId)
{
    switch (familyId) {
        case 120:
        case 125:
            return kSetDTables;
        case 110:
            return kSetATables;
        case 100:
        case 105:
            return kSetCTables;
        case 90:
        case 91:
        case 95:
            return kSetBTables;
        default:
            return NULL;
    }
}

/* The clock-gating register tables of the Ambrel chips: coarse-grain gating through the
 * index/data pair 0x23E/0x23F, medium-grain gating of the CGTT locals with the CGTS sequencer
 * control, and the memory light-sleep enables. Rows beyond the broadcast selects, the CGTT
 * locals, the CGTS values and the light-sleep dword list are placeholders of ours. */
#include <stddef.h>

#include "pravik/powerstate/ambrel_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "pravik/powerstate/wmregaccess.h"

static const char kModule[] = "ambrel_clockgating";

#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

enum { kCgIndex = 0x23E, kCgData = 0x23F, kBroadcastSelect = 0x200B, kCgtsSmControl = 0x2454 };

#define ALL 0xFFFFFFFFu
/* A row holds a register, the value and the mask of bits to change. All tables except the
   coarse-grain default and the light-sleep ones open with this row. */
#define BROADCAST {kBroadcastSelect, 0xC0000000u, ALL}
/* The index row must stay directly ahead of its data row: rows are applied in array order, and
   0x23F reaches the entry that 0x23E selected last. One pair adds two rows to the count. */
#define PAIR(index, value) {kCgIndex, (index), ALL}, {kCgData, (value), ALL}
/* The same value goes to four consecutive indices, so PAIRS4(0x13C, v) covers 0x13C to 0x13F; the
   wider macros chain it without gaps. */
#define PAIRS4(index, value) \
    PAIR(index, value), PAIR((index) + 1, value), PAIR((index) + 2, value), PAIR((index) + 3, value)
#define PAIRS12(index, value) \
    PAIRS4(index, value), PAIRS4((index) + 4, value), PAIRS4((index) + 8, value)
#define PAIRS24(index, value) PAIRS12(index, value), PAIRS12((index) + 12, value)

/* Coarse grain: indices 0x10 to 0x1B and 0x20 to 0x2B. */
static const ZylAmbrelRegisterTriple kCGDefault[] = {PAIRS12(0x10, 0), PAIRS12(0x20, 0)};
static const ZylAmbrelRegisterTriple kCGEnable[] = {BROADCAST, PAIRS12(0x10, 0x100u),
                                                    PAIRS12(0x20, ALL)};
/* Writes the same zeros to the same 24 indices as the default table, but the last row leaves
   0x200B at 0xE0000000 rather than at the broadcast value, so it has to stay last. */
static const ZylAmbrelRegisterTriple kCGDisable[] = {
    BROADCAST, PAIRS12(0x10, 0), PAIRS12(0x20, 0), {kBroadcastSelect, 0xE0000000u, ALL}};

/* Medium grain: the CGTT locals of every shader block, then the sequencer control. */
static const ZylAmbrelRegisterTriple kMGDefault20[] = {
    BROADCAST, PAIRS24(0x100, 0x00600100u), PAIRS24(0x118, 0x00600100u),
    PAIRS12(0x130, 0x00600100u), PAIRS4(0x13C, 0x00600100u), PAIRS4(0x140, 0x00600100u),
    PAIR(0x144, 0x00600100u), PAIR(0x145, 0x00600100u), PAIR(0x146, 0x00600100u),
    {kCgtsSmControl, 0x81944BC0u, ALL}};
/* Covers 46 indices, 0x100 to 0x12D, against 71 for the first revision range. Each block starts
   where the previous one ends: 0x100 + 24 is 0x118, and 12 more is 0x124. With the select and two
   sequencer rows that gives 1 + 92 + 2 = 95 rows. */
static const ZylAmbrelRegisterTriple kMGDefault40[] = {
    BROADCAST, PAIRS24(0x100, 0x00600100u), PAIRS12(0x118, 0x00600100u),
    PAIRS4(0x124, 0x00600100u), PAIRS4(0x128, 0x00600100u), PAIR(0x12C, 0x00600100u),
    PAIR(0x12D, 0x00600100u), {kCgtsSmControl, 0x6E944040u, ALL}, {kCgtsSmControl + 1, 0, ALL}};
static const ZylAmbrelRegisterTriple kMGDefault60[] = {
    BROADCAST, PAIRS24(0x100, 0x00600100u), PAIRS12(0x118, 0x00600100u),
    {kCgtsSmControl, 0x46944040u, ALL}, {kCgtsSmControl + 1, 0, ALL}};

/* Zeroes indices 0 to 3, then sets the sequencer control. The values passed in are those of the
   default tables with the low twelve bits cleared, as 0x81944BC0 becomes 0x81944000. */
#define MG_ENABLE(cgts) {BROADCAST, PAIRS4(0, 0), {kCgtsSmControl, (cgts), ALL}}
static const ZylAmbrelRegisterTriple kMGEnable20[] = MG_ENABLE(0x81944000u);
static const ZylAmbrelRegisterTriple kMGEnable40[] = MG_ENABLE(0x6E944000u);
static const ZylAmbrelRegisterTriple kMGEnable60[] = MG_ENABLE(0x46944000u);
static const ZylAmbrelRegisterTriple kMGDisable[] = {BROADCAST, PAIRS4(0, ALL),
                                                     {kCgtsSmControl, 0x00600000u, ALL}};

/* Light sleep of the memory blocks; the last chip has no 0x1B7F. */
#define LS(value)                                                                              \
    {0x157A, (value), ALL}, {0x342F, (value), ALL}, {0x570, (value), ALL},                     \
        {0x992, (value), ALL}, {0x993, (value), ALL}, {0x994, (value), ALL},                   \
        {0x82E, (value), ALL}, {0x82F, (value), ALL}, {0x830, (value), ALL},                   \
        {0x3D28, (value), ALL}, {0x3D29, (value), ALL}, {0x132, (value), ALL},                 \
        {0x193B, (value), ALL}, {0x31F, (value), ALL}
#define LS_DEFAULT 0x00000100u
/* The default plus bit 19: 0x100 | 0x80000 = 0x80100. The disable tables write 0, which drops bit
   8 too, so disabling does not bring back the default. */
#define LS_ENABLE 0x00080100u
static const ZylAmbrelRegisterTriple kLSDefault[] = {LS(LS_DEFAULT), {0x1B7F, LS_DEFAULT, ALL}};
static const ZylAmbrelRegisterTriple kLSEnable[] = {LS(LS_ENABLE), {0x1B7F, LS_ENABLE, ALL}};
static const ZylAmbrelRegisterTriple kLSDisable[] = {LS(0), {0x1B7F, 0, ALL}};
static const ZylAmbrelRegisterTriple kLSDefault60[] = {LS(LS_DEFAULT)};
static const ZylAmbrelRegisterTriple kLSEnable60[] = {LS(LS_ENABLE)};
static const ZylAmbrelRegisterTriple kLSDisable60[] = {LS(0)};

#define TABLE(array) {array, (uint32_t)COUNT(array)}
/* By operation, then revision 20 to 39, 40 to 59, 60 to 79. */
static const ZylAmbrelRegisterTable kTables[ZylAmbrel_ClockGatingOperations][3] = {
    {TABLE(kCGDefault), TABLE(kCGDefault), TABLE(kCGDefault)},
    {TABLE(kCGEnable), TABLE(kCGEnable), TABLE(kCGEnable)},
    {TABLE(kCGDisable), TABLE(kCGDisable), TABLE(kCGDisable)},
    {TABLE(kMGDefault20), TABLE(kMGDefault40), TABLE(kMGDefault60)},
    {TABLE(kMGEnable20), TABLE(kMGEnable40), TABLE(kMGEnable60)},
    {TABLE(kMGDisable), TABLE(kMGDisable), TABLE(kMGDisable)},
    {TABLE(kLSDefault), TABLE(kLSDefault), TABLE(kLSDefault60)},
    {TABLE(kLSEnable), TABLE(kLSEnable), TABLE(kLSEnable60)},
    {TABLE(kLSDisable), TABLE(kLSDisable), TABLE(kLSDisable60)},
};

/* A dropped row or a wrong index macro would otherwise show only as wrong register writes; here it
   stops the build. Adding rows means updating these counts. */
_Static_assert(COUNT(kCGDefault) == 48 && COUNT(kCGEnable) == 49 && COUNT(kCGDisable) == 50,
               "the coarse-grain tables");
_Static_assert(COUNT(kMGDefault20) == 144 && COUNT(kMGDefault40) == 95 &&
                   COUNT(kMGDefault60) == 75,
               "the medium-grain default tables");
_Static_assert(COUNT(kMGEnable20) == 10 && COUNT(kMGDisable) == 10, "the medium-grain tables");
_Static_assert(COUNT(kLSDefault) == 15 && COUNT(kLSDefault60) == 14, "the light-sleep tables");

/* The result points into static constant storage, so the caller must not free it. The operation is
   used directly as the row number, so the rows of kTables must keep the order in which the
   operations are numbered. */
const ZylAmbrelRegisterTable* ZylAmbrel_ClockGatingTable(uint32_t operation, uint32_t revision)
{
    /* Both arguments are tested before they index the table. Revisions 20 and 79 are the outermost
       ones accepted; 19 and 80 give NULL. */
    if (operation >= ZylAmbrel_ClockGatingOperations || revision < 20 || revision >= 80) {
        return NULL;
    }
    return &kTables[operation][revision < 40 ? 0 : revision < 60 ? 1 : 2];
}

/* Shared body of the tasks below. No write is read back: OK means that a table was found and its
   rows were issued in order. An unsupported revision fails before the first register access. */
static WM_Result ApplyClockGating(ZYM_HwMgr* hwMgr, uint32_t operation)
{
    const ZylAmbrelRegisterTable* table = ZylAmbrel_ClockGatingTable(operation, hwMgr->hwRevision);
    uint32_t i;
    if (table == NULL) {
        WM_AssertionFailed("pPS != NULL", "Invalid ASIC family!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    for (i = 0; i < table->count; ++i) {
        const ZylAmbrelRegisterTriple* triple = &table->triples[i];
        /* Bits outside the mask keep what was read. The tables here use the full mask, so ~mask is
           0 and the value replaces the whole register, though the read is still issued. */
        ZYM_WriteRegister(hwMgr, triple->dword,
                          (ZYM_ReadRegister(hwMgr, triple->dword) & ~triple->mask) |
                              (triple->value & triple->mask));
    }
    return WM_Result_OK;
}

/* The body relies on the parameter list of ZYLJOSTRA_TASK to supply the name hwMgr. */
#define CLOCK_GATING_TASK(name, operation)         \
    ZYLJOSTRA_TASK(name)                           \
    {                                              \
        ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();         \
        return ApplyClockGating(hwMgr, operation); \
    }

/* A task fixes only the operation; the revision is looked up at run time, so one set of tasks
   serves all three revision ranges. */
CLOCK_GATING_TASK(ZylAmbrel_CGClockGatingDefault, ZylAmbrel_CGDefault)
CLOCK_GATING_TASK(ZylAmbrel_CGClockGatingEnable, ZylAmbrel_CGEnable)
CLOCK_GATING_TASK(ZylAmbrel_CGClockGatingDisable, ZylAmbrel_CGDisable)
CLOCK_GATING_TASK(ZylAmbrel_MGClockGatingDefault, ZylAmbrel_MGDefault)
CLOCK_GATING_TASK(ZylAmbrel_MGClockGatingEnable, ZylAmbrel_MGEnable)
CLOCK_GATING_TASK(ZylAmbrel_MGClockGatingDisable, ZylAmbrel_MGDisable)
CLOCK_GATING_TASK(ZylAmbrel_LSClockGatingDefault, ZylAmbrel_LSDefault)
CLOCK_GATING_TASK(ZylAmbrel_LSClockGatingEnable, ZylAmbrel_LSEnable)
CLOCK_GATING_TASK(ZylAmbrel_LSClockGatingDisable, ZylAmbrel_LSDisable)

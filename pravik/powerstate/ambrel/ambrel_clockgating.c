/* The clock-gating register tables of the Ambrel chips: coarse-grain gating through the
 * index/data pair 0x23E/0x23F, medium-grain gating of the CGTT locals with the CGTS sequencer
 * control, and the memory light-sleep enables. Rows beyond the broadcast selects, the CGTT
 * locals, the CGTS values and the light-sleep dword list are placeholders of ours. */
#include <stddef.h>

#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "ambrel_clockgating";

enum { kCgtsSmControl = 0x2454 };

/* Coarse grain: indices 0x10 to 0x1B and 0x20 to 0x2B. */
static const ZylAmbrelRegisterTriple kCGDefault[] = {CG_PAIRS12(0x10, 0), CG_PAIRS12(0x20, 0)};
static const ZylAmbrelRegisterTriple kCGEnable[] = {CG_BROADCAST, CG_PAIRS12(0x10, 0x100u),
                                                    CG_PAIRS12(0x20, CG_ALL)};
static const ZylAmbrelRegisterTriple kCGDisable[] = {CG_BROADCAST,
                                                     CG_PAIRS12(0x10, 0),
                                                     CG_PAIRS12(0x20, 0),
                                                     {CG_BROADCAST_SELECT, 0xE0000000u, CG_ALL}};

/* Medium grain: the CGTT locals of every shader block, then the sequencer control. */
static const ZylAmbrelRegisterTriple kMGDefault20[] = {CG_BROADCAST,
                                                       CG_PAIRS24(0x100, 0x00600100u),
                                                       CG_PAIRS24(0x118, 0x00600100u),
                                                       CG_PAIRS12(0x130, 0x00600100u),
                                                       CG_PAIRS4(0x13C, 0x00600100u),
                                                       CG_PAIRS4(0x140, 0x00600100u),
                                                       CG_PAIR(0x144, 0x00600100u),
                                                       CG_PAIR(0x145, 0x00600100u),
                                                       CG_PAIR(0x146, 0x00600100u),
                                                       {kCgtsSmControl, 0x81944BC0u, CG_ALL}};
static const ZylAmbrelRegisterTriple kMGDefault40[] = {CG_BROADCAST,
                                                       CG_PAIRS24(0x100, 0x00600100u),
                                                       CG_PAIRS12(0x118, 0x00600100u),
                                                       CG_PAIRS4(0x124, 0x00600100u),
                                                       CG_PAIRS4(0x128, 0x00600100u),
                                                       CG_PAIR(0x12C, 0x00600100u),
                                                       CG_PAIR(0x12D, 0x00600100u),
                                                       {kCgtsSmControl, 0x6E944040u, CG_ALL},
                                                       {kCgtsSmControl + 1, 0, CG_ALL}};
static const ZylAmbrelRegisterTriple kMGDefault60[] = {CG_BROADCAST,
                                                       CG_PAIRS24(0x100, 0x00600100u),
                                                       CG_PAIRS12(0x118, 0x00600100u),
                                                       {kCgtsSmControl, 0x46944040u, CG_ALL},
                                                       {kCgtsSmControl + 1, 0, CG_ALL}};

#define MG_ENABLE(cgts)                    \
    {                                      \
        CG_BROADCAST, CG_PAIRS4(0, 0),     \
        {                                  \
            kCgtsSmControl, (cgts), CG_ALL \
        }                                  \
    }
static const ZylAmbrelRegisterTriple kMGEnable20[] = MG_ENABLE(0x81944000u);
static const ZylAmbrelRegisterTriple kMGEnable40[] = MG_ENABLE(0x6E944000u);
static const ZylAmbrelRegisterTriple kMGEnable60[] = MG_ENABLE(0x46944000u);
static const ZylAmbrelRegisterTriple kMGDisable[] = {
    CG_BROADCAST, CG_PAIRS4(0, CG_ALL), {kCgtsSmControl, 0x00600000u, CG_ALL}};

/* Light sleep of the memory blocks; the last chip has no 0x1B7F. */
#define LS(value)                                                                       \
    {0x157A, (value), CG_ALL}, {0x342F, (value), CG_ALL}, {0x570, (value), CG_ALL},     \
        {0x992, (value), CG_ALL}, {0x993, (value), CG_ALL}, {0x994, (value), CG_ALL},   \
        {0x82E, (value), CG_ALL}, {0x82F, (value), CG_ALL}, {0x830, (value), CG_ALL},   \
        {0x3D28, (value), CG_ALL}, {0x3D29, (value), CG_ALL}, {0x132, (value), CG_ALL}, \
        {0x193B, (value), CG_ALL},                                                      \
    {                                                                                   \
        0x31F, (value), CG_ALL                                                          \
    }
#define LS_DEFAULT 0x00000100u
#define LS_ENABLE 0x00080100u
static const ZylAmbrelRegisterTriple kLSDefault[] = {LS(LS_DEFAULT), {0x1B7F, LS_DEFAULT, CG_ALL}};
static const ZylAmbrelRegisterTriple kLSEnable[] = {LS(LS_ENABLE), {0x1B7F, LS_ENABLE, CG_ALL}};
static const ZylAmbrelRegisterTriple kLSDisable[] = {LS(0), {0x1B7F, 0, CG_ALL}};
static const ZylAmbrelRegisterTriple kLSDefault60[] = {LS(LS_DEFAULT)};
static const ZylAmbrelRegisterTriple kLSEnable60[] = {LS(LS_ENABLE)};
static const ZylAmbrelRegisterTriple kLSDisable60[] = {LS(0)};

/* By operation, then revision 20 to 39, 40 to 59, 60 to 79. */
static const ZylAmbrelRegisterTable kTables[ZylAmbrel_ClockGatingOperations][3] = {
    {CG_TABLE(kCGDefault), CG_TABLE(kCGDefault), CG_TABLE(kCGDefault)},
    {CG_TABLE(kCGEnable), CG_TABLE(kCGEnable), CG_TABLE(kCGEnable)},
    {CG_TABLE(kCGDisable), CG_TABLE(kCGDisable), CG_TABLE(kCGDisable)},
    {CG_TABLE(kMGDefault20), CG_TABLE(kMGDefault40), CG_TABLE(kMGDefault60)},
    {CG_TABLE(kMGEnable20), CG_TABLE(kMGEnable40), CG_TABLE(kMGEnable60)},
    {CG_TABLE(kMGDisable), CG_TABLE(kMGDisable), CG_TABLE(kMGDisable)},
    {CG_TABLE(kLSDefault), CG_TABLE(kLSDefault), CG_TABLE(kLSDefault60)},
    {CG_TABLE(kLSEnable), CG_TABLE(kLSEnable), CG_TABLE(kLSEnable60)},
    {CG_TABLE(kLSDisable), CG_TABLE(kLSDisable), CG_TABLE(kLSDisable60)},
};

_Static_assert(WM_COUNT(kCGDefault) == 48 && WM_COUNT(kCGEnable) == 49 &&
                   WM_COUNT(kCGDisable) == 50,
               "the coarse-grain tables");
_Static_assert(WM_COUNT(kMGDefault20) == 144 && WM_COUNT(kMGDefault40) == 95 &&
                   WM_COUNT(kMGDefault60) == 75,
               "the medium-grain default tables");
_Static_assert(WM_COUNT(kMGEnable20) == 10 && WM_COUNT(kMGDisable) == 10,
               "the medium-grain tables");
_Static_assert(WM_COUNT(kLSDefault) == 15 && WM_COUNT(kLSDefault60) == 14,
               "the light-sleep tables");

const ZylAmbrelRegisterTable* ZylAmbrel_ClockGatingTable(uint32_t operation, uint32_t revision)
{
    if (operation >= ZylAmbrel_ClockGatingOperations || revision < 20 || revision >= 80) {
        return NULL;
    }
    return &kTables[operation][revision < 40 ? 0 : revision < 60 ? 1 : 2];
}

static WM_Result ApplyClockGating(ZYM_HwMgr* hwMgr, uint32_t operation)
{
    const ZylAmbrelRegisterTable* table = ZylAmbrel_ClockGatingTable(operation, hwMgr->hwRevision);
    if (table == NULL) {
        WM_AssertionFailed("pPS != NULL", "Invalid ASIC family!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    ZYM_ProgramRegisterTriples(hwMgr, table);
    return WM_Result_OK;
}

#define CLOCK_GATING_TASK(name, operation)         \
    ZYLJOSTRA_TASK(name)                           \
    {                                              \
        ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();         \
        return ApplyClockGating(hwMgr, operation); \
    }

CLOCK_GATING_TASK(ZylAmbrel_CGClockGatingDefault, ZylAmbrel_CGDefault)
CLOCK_GATING_TASK(ZylAmbrel_CGClockGatingEnable, ZylAmbrel_CGEnable)
CLOCK_GATING_TASK(ZylAmbrel_CGClockGatingDisable, ZylAmbrel_CGDisable)
CLOCK_GATING_TASK(ZylAmbrel_MGClockGatingDefault, ZylAmbrel_MGDefault)
CLOCK_GATING_TASK(ZylAmbrel_MGClockGatingEnable, ZylAmbrel_MGEnable)
CLOCK_GATING_TASK(ZylAmbrel_MGClockGatingDisable, ZylAmbrel_MGDisable)
CLOCK_GATING_TASK(ZylAmbrel_LSClockGatingDefault, ZylAmbrel_LSDefault)
CLOCK_GATING_TASK(ZylAmbrel_LSClockGatingEnable, ZylAmbrel_LSEnable)
CLOCK_GATING_TASK(ZylAmbrel_LSClockGatingDisable, ZylAmbrel_LSDisable)

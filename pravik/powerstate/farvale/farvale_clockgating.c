/*
 * Holds the clock-gating settings as constant tables of register rows and writes them out on
 * request. The macros expand into rows, the finished arrays are gathered in kTables, and each
 * gating task hands one entry of it to ZYM_ProgramRegisterTriples. The gating tasks test no
 * capability themselves; the master tables of the back end decide whether and when they run. A
 * smaller second part switches throttling event sources on and off through
 * ZYM_ChangeDPMEventSource.
 */
#include "pravik/powerstate/farvale/farvale_clockgating.h"
#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

#include <stddef.h>

/* 0x191 is also changed by the SMC halt and resume code of the back end, which uses its bits 7 and
   8, so the values written to it here must agree with that code. */
enum { kEngineSelect = 0xFF1, kCgControl = 0x191, kCgtsSmControl = 0x2454 };

/* Rows made here carry CG_ALL as their third word; the 0x191 rows are spelled out by hand because
   theirs is narrower, 0x1F4080 or 0x1F4180. */
#define ROW(dword, value)        \
    {                            \
        (dword), (value), CG_ALL \
    }
/* Writes one select word to both select registers so that they name the same engines; the rows
   after it act on that choice until the next SELECT. */
#define SELECT(engines) ROW(CG_BROADCAST_SELECT, engines), ROW(kEngineSelect, engines)
/* Bits 30 and 31. The single-engine words 0x40000000 and 0x40010000 used below drop bit 31 and
   tell the engines apart by bit 16. */
#define ALL_ENGINES 0xC0000000u

/* Coarse grain. */
static const ZylAmbrelRegisterTriple kCGCGDefaults[] = {CG_PAIRS12(0x10, 0), CG_PAIRS12(0x20, 0)};
/* The control row comes first: 0xF7882 has bit 7, dynamic gating, set and bit 8 clear. The indices
   from 0x10 then get 0 and those from 0x20 get CG_ALL, the reverse of the disable table. */
static const ZylAmbrelRegisterTriple kCGCGEnable[] = {
    {kCgControl, 0xF7882u, 0x1F4080u}, CG_PAIRS12(0x10, 0), CG_PAIRS12(0x20, CG_ALL)};
/* The index data go in first, then 0x191 is written twice: 0xF7902 has bit 7 clear and the reset
   bit 8 set, and 0xF3802 drops bit 8 again along with bit 14. Merging the two rows would lose the
   reset pulse. */
static const ZylAmbrelRegisterTriple kCGCGDisable[] = {CG_PAIRS12(0x10, CG_ALL),
                                                       CG_PAIRS12(0x20, 0),
                                                       {kCgControl, 0xF7902u, 0x1F4180u},
                                                       {kCgControl, 0xF3802u, 0x1F4180u}};

/* Medium grain: the defaults for all engines, the same 66 rows for engine 0 and engine 1, then
 * the coarse-grain indices 0x10 to 0x1B. */
#define PLAIN(dword) ROW(dword, 0x100u)
/* Five rows at offsets 0, 1, 2, 5 and 6 from the base; offsets 3 and 4 are not written.
   BLOCK(0x245E), for example, ends at 0x2464, and the next block starts at 0x2465. */
#define BLOCK(base)                                                            \
    ROW(base, 0x70000u), ROW((base) + 1, 0x30002u), ROW((base) + 2, 0x50004u), \
        ROW((base) + 5, 0x10006u), ROW((base) + 6, 0x90008u)
/* 4 single rows, 4 blocks, 1 row, 8 blocks and 1 row give 4 + 20 + 1 + 40 + 1 = 66. The step from
   0x249E to 0x24AA is wider than 7, and 0x24A5 in that gap is written last. */
#define ENGINE_ROWS                                                                                \
    ROW(0x2457, 0x10000u), ROW(0x2458, 0x30002u), ROW(0x2459, 0x50004u), ROW(0x245A, 0x70006u),    \
        BLOCK(0x245E), BLOCK(0x2465), BLOCK(0x246C), BLOCK(0x2473), ROW(0x247A, 0), BLOCK(0x247B), \
        BLOCK(0x2482), BLOCK(0x2489), BLOCK(0x2490), BLOCK(0x2497), BLOCK(0x249E), BLOCK(0x24AA),  \
        BLOCK(0x24B1), ROW(0x24A5, 0)
/* 2 select rows, 36 common rows, 2 + 66 for each of the two engines, 2 select rows and 24
   index/data rows make 200. The last SELECT matters: without it the closing rows, and whatever is
   programmed next, would reach engine 1 only. */
static const ZylAmbrelRegisterTriple kMGCGDefaults[] = {SELECT(ALL_ENGINES),
                                                        PLAIN(0x1512),
                                                        PLAIN(0x1579),
                                                        PLAIN(0x583),
                                                        ROW(0x2261, 0x6000100u),
                                                        PLAIN(0x3059),
                                                        PLAIN(0x2286),
                                                        ROW(0x225F, 0x6000100u),
                                                        PLAIN(0x22CA),
                                                        ROW(0x2451, 0x800200u),
                                                        PLAIN(0x2698),
                                                        PLAIN(0x261A),
                                                        PLAIN(0x2356),
                                                        PLAIN(0x2544),
                                                        PLAIN(0x2527),
                                                        PLAIN(0x2595),
                                                        PLAIN(0x240C),
                                                        PLAIN(0x240D),
                                                        PLAIN(0x240E),
                                                        PLAIN(0x240F),
                                                        PLAIN(0x2410),
                                                        PLAIN(0x2880),
                                                        PLAIN(0x2881),
                                                        PLAIN(0x2882),
                                                        PLAIN(0x2883),
                                                        PLAIN(0x25D1),
                                                        PLAIN(0xFE0),
                                                        PLAIN(0x2884),
                                                        PLAIN(0x2885),
                                                        PLAIN(0x136),
                                                        PLAIN(0x2599),
                                                        PLAIN(0x25A6),
                                                        ROW(0x135, 0x200u),
                                                        ROW(0x134, 0),
                                                        ROW(0xC33, 0x104u),
                                                        PLAIN(0x3430),
                                                        PLAIN(0x3630),
                                                        SELECT(0x40000000u),
                                                        ENGINE_ROWS,
                                                        SELECT(0x40010000u),
                                                        ENGINE_ROWS,
                                                        SELECT(ALL_ENGINES),
                                                        CG_PAIRS12(0x10, 0)};
/* The broadcast row precedes the index/data pairs so that they reach all engines. Index 2 is the
   only one of the four with a nonzero word, and the control register 0x2454 is written after the
   pairs. */
static const ZylAmbrelRegisterTriple kMGCGEnable[] = {
    CG_BROADCAST,          CG_PAIR(0, 0), CG_PAIR(1, 0),
    CG_PAIR(2, 0x600000u), CG_PAIR(3, 0), ROW(kCgtsSmControl, 0x96944200u)};
/* Same shape as the enable table, with CG_ALL in indices 0 to 3, so both tables come to 1 + 8 + 1
   = 10 rows. */
static const ZylAmbrelRegisterTriple kMGCGDisable[] = {CG_BROADCAST, CG_PAIRS4(0, CG_ALL),
                                                       ROW(kCgtsSmControl, 0x600000u)};

/* Light sleep of the memory blocks. */
#define LS(v157A, v342F, v570, vMem, v830, v3D29, vBD4, v132, v193B, v31F, v1B7F)                 \
    ROW(0x157A, v157A), ROW(0x342F, v342F), ROW(0x362F, v342F), ROW(0x570, v570),                 \
        ROW(0x993, vMem), ROW(0x992, vMem), ROW(0x994, vMem), ROW(0x82E, vMem), ROW(0x82F, vMem), \
        ROW(0x830, v830), ROW(0x3D28, 0xC0u), ROW(0x3D29, v3D29), ROW(0xBD4, vBD4),               \
        ROW(0x132, v132), ROW(0x193B, v193B), ROW(0x31F, v31F), ROW(0x1B7F, v1B7F)
static const ZylAmbrelRegisterTriple kLSDefaults[] = {
    LS(0, 0, 0xC1401u, 0xC0400u, 0xC0C80u, 0x680FFFu, 0x404u, 1, 0, 0, 0)};
/* Differs from the defaults in five registers only: 0x157A, 0x342F, 0x362F, 0xBD4 and 0x132. The
   others are written again with their default words. */
static const ZylAmbrelRegisterTriple kLSEnable[] = {
    LS(1, 0x100u, 0xC1401u, 0xC0400u, 0xC0C80u, 0x680FFFu, 0x903u, 0, 0, 0, 0)};
/* The two extra rows zero 0x3430 and 0x3630, which the medium-grain defaults set to 0x100; hence
   19 rows instead of 17. In 0x570 and the memory words bit 19 is dropped, as in 0xC0400 to
   0x40400. */
static const ZylAmbrelRegisterTriple kLSDisable[] = {
    ROW(0x3430, 0), ROW(0x3630, 0),
    LS(0, 0, 0x41401u, 0x40400u, 0x40C80u, 0x680000u, 0x404u, 1, 0x7FFDu, 0xFF00u, 0x7Fu)};

/* The row counts are checked at build time because a row lost or doubled inside the nested macros
   would otherwise go unnoticed. Change a count only together with its table. */
_Static_assert(WM_COUNT(kCGCGDefaults) == 48 && WM_COUNT(kCGCGEnable) == 49 &&
                   WM_COUNT(kCGCGDisable) == 50,
               "the coarse-grain tables");
_Static_assert(WM_COUNT(kMGCGDefaults) == 200 && WM_COUNT(kMGCGEnable) == 10 &&
                   WM_COUNT(kMGCGDisable) == 10,
               "the medium-grain tables");
_Static_assert(WM_COUNT(kLSDefaults) == 17 && WM_COUNT(kLSDisable) == 19, "the light-sleep tables");

/* The position in this array is the enumerator's value, so the order must stay that of the enum in
   the header. */
static const ZylAmbrelRegisterTable kTables[ZylFarvale_ClockGatingTables] = {
    CG_TABLE(kCGCGDefaults), CG_TABLE(kCGCGEnable), CG_TABLE(kCGCGDisable),
    CG_TABLE(kMGCGDefaults), CG_TABLE(kMGCGEnable), CG_TABLE(kMGCGDisable),
    CG_TABLE(kLSDefaults),   CG_TABLE(kLSEnable),   CG_TABLE(kLSDisable)};

const ZylAmbrelRegisterTable* ZylFarvale_ClockGatingTable(uint32_t which)
{
    /* which is unsigned, so the one comparison covers every bad index; from 9 on the answer is
       NULL. */
    return which < ZylFarvale_ClockGatingTables ? &kTables[which] : NULL;
}

/* Defines a complete task around one constant table index, which therefore needs no range check.
   The task reports success in every case, since the register writes give back no result to test. */
#define CLOCK_GATING_TASK(name, which)                      \
    ZYLJOSTRA_TASK(name)                                    \
    {                                                       \
        ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();                  \
        ZYM_ProgramRegisterTriples(hwMgr, &kTables[which]); \
        return WM_Result_OK;                                \
    }

/* Each step has three tasks: the defaults and enable ones appear in the enable master table, the
   disable one in the disable master table. */
CLOCK_GATING_TASK(TF_ZylFarvale_ProgramCGCGDefaults, ZylFarvale_CGCGDefaults)
CLOCK_GATING_TASK(TF_ZylFarvale_EnableCGCG, ZylFarvale_CGCGEnable)
CLOCK_GATING_TASK(TF_ZylFarvale_DisableCGCG, ZylFarvale_CGCGDisable)
CLOCK_GATING_TASK(TF_ZylFarvale_ProgramMGCGDefaults, ZylFarvale_MGCGDefaults)
CLOCK_GATING_TASK(TF_ZylFarvale_EnableMGCG, ZylFarvale_MGCGEnable)
CLOCK_GATING_TASK(TF_ZylFarvale_DisableMGCG, ZylFarvale_MGCGDisable)
CLOCK_GATING_TASK(TF_ZylFarvale_ProgramLSDefaults, ZylFarvale_LSDefaults)
CLOCK_GATING_TASK(TF_ZylFarvale_EnableLS, ZylFarvale_LSEnable)
CLOCK_GATING_TASK(TF_ZylFarvale_DisableLS, ZylFarvale_LSDisable)

/* Throttling event sources, thermal protection on with capability 2:4. */

#define PROTECTION_CAP ZYM_CAP(2, 4)

WM_Result ZylFarvale_AddDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit)
{
    /* The 1 adds the source and the 0 in the remove function takes it away; both pass the same
       capability, so adding and removing follow the same rule for thermal protection. */
    return ZYM_ChangeDPMEventSource(hwMgr, bit, 1, PROTECTION_CAP);
}

WM_Result ZylFarvale_RemoveDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit)
{
    return ZYM_ChangeDPMEventSource(hwMgr, bit, 0, PROTECTION_CAP);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_EnableThermalEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Bit 0 is the thermal source; the disable task must name the same bit to undo this. */
    return ZylFarvale_AddDPMEventSource(hwMgr, 0);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_DisableThermalEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylFarvale_RemoveDPMEventSource(hwMgr, 0);
}

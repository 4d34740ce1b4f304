/* The display PHYs of an APU as its display paths use them. Each path of the host's display
 * list names a primary PHY and a secondary one (bytes 20 to 23 of its record: primary id,
 * primary lane mask, secondary id, secondary lane mask; a negative id is none; a path without
 * a primary is skipped). A lane mask has one bit per lane, 15 for all four. The SMU powers PHY
 * lanes by an argument of the PHY in bits 31:24, the lanes in bits 19:16 and a code of the
 * back end in the low bits. */
#ifndef PRAVIK_POWERSTATE_APU_PHY_WALK_H
#define PRAVIK_POWERSTATE_APU_PHY_WALK_H

#include <stdint.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ApuPhy_Count = 8, ApuPhy_AllLanes = 0xF };

/* One PHY of a path: its id (below ApuPhy_Count), its lane mask, the path's record, and
 * whether it is the path's secondary PHY. */
typedef void (*ApuPhy_Visit)(void* records, uint32_t phy, uint8_t laneMask,
                             const KIVO_DisplayEntry* path, uint32_t secondary);

/* Visits the PHYs of the first displayCount paths in order. An id of 8 or more is reported
 * ("Invalid primary PhyID" or "Invalid secondary PhyID") and answers 2; the PHYs visited
 * before it stay visited. */
WM_Result ApuPhy_WalkDisplayPaths(const KIVO_Context* host, ApuPhy_Visit visit, void* records);

/* The argument of a PHY's lanes (the low four bits) with a back end's code. */
uint32_t ApuPhy_Argument(uint32_t phy, uint32_t lanes, uint32_t code);
/* The argument that powers the lanes a PHY does not use down: those lanes, code 2, and 4 more
 * for a PHY that uses no lane. */
uint32_t ApuPhy_UnusedLanesArgument(uint32_t phy, uint32_t laneMask);

#ifdef __cplusplus
}
#endif

#endif

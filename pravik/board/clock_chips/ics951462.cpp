/*
 * Supplies the names, limits and strap table that CICS951461 reads through a reference; the logic
 * stays in that base class, and the static table outlives the objects using it.
 */
#include "pravik/board/clock_chips/ics951462.h"

const CICS951461::Variant CICS951462::kICS951462 = {
    "ICS951462",
    0x62,
    {"HT Reference", "HT Interface", "GFX PCIE Reference", "GFX PCIE Interface",
     "SB PCIE Reference", "SB PCIE Interface"},
    {200, 200, 100, 2500, 100, 2500},
    {500, 500, 200, 5000, 107, 2675},
    {100, 100, 80, 2000, 100, 2500},
    {0.0, 0.0, 230.0, 240.0, 100.0, 133.33, 166.67, 200.0, 250.0, 260.0, 270.0, 280.0, 102.0, 136.0,
     170.0, 204.0},
    1,
    false,
    true};

CICS951462::CICS951462(CSMBUS* smbus) : CICS951461(smbus, kICS951462) {}

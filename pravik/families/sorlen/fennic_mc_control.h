#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/sorlen/sorlen_mc_control.h"

// The memory-controller control of the Ilvar parts: the Jostra control with the larger register
// table, the WCK and WDQ write delays (MC_SEQ_MISC5), the second impedance-control register (the
// Fennic layout) and the help text listing the two delays.
class CFennicMcControl : public CSorlenMcControl {
public:
    explicit CFennicMcControl(CGraphicsDevice* device);

    std::unique_ptr<CMcControl> Clone() override;
    bool Help(std::uint32_t flag) override;
};

#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/sorlen/sorlen_mc_control.h"

// The memory-controller control of the Ilvar parts: the Jostra control with the larger register
// table, the WCK and WDQ write delays (MC_SEQ_MISC5), the second impedance-control register and
// the help text listing the two delays.
class CFennicMcControl : public CSorlenMcControl {
public:
    explicit CFennicMcControl(CGraphicsDevice* device);

    std::unique_ptr<CMcControl> Clone() override;
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool Help(std::uint32_t flag) override;

protected:
    void SetImpedanceCalibration(bool on) override;
};

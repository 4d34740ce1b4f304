// The memory controller's register tables, picked by the memory type, and the clock sync that
// follows the writes of a register list or of the read adjustments.
#include "pravik/families/gorvale/gv_mc_control.h"

#include "pravik/families/shared/mc/mc_control_fields.h"

namespace {

constexpr std::uint32_t kSettleMicroseconds = 1000;

}  // namespace

void CGVMcControl::ChooseRegisterTables()
{
    ChooseTables(IsGddr5() ? gv_mc::kGddr5Tables : gv_mc::kOtherTables);
    m_initList = IsGddr5() ? gv_mc::kInitList : std::span<const McInitListEntry>{};
}

void CGVMcControl::AfterRegisterListWrite()
{
    SettleAfterSync();
}

void CGVMcControl::AfterTimingChange()
{
    SettleAfterSync();
}

void CGVMcControl::SettleAfterSync()
{
    SyncMclkYclk();
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    std::fflush(stdout);
    Wait(kSettleMicroseconds);
    Wait(kSettleMicroseconds);
}

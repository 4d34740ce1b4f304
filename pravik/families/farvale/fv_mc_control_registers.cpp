// The memory controller's register table, picked by the memory type, and the clock sync that
// follows the writes of a register list or of the pads' timings.
#include "pravik/families/farvale/fv_mc_control.h"

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"

namespace {

constexpr std::uint32_t kSettleMicroseconds = 1000;

}  // namespace

void CFVMcControl::ChooseRegisterTables()
{
    ChooseTables(IsGddr5() ? fv_mc::kGddr5Tables : fv_mc::kOtherTables);
    m_initList = IsGddr5() ? fv_mc::kInitList : std::span<const McInitListEntry>{};
}

void CFVMcControl::AfterRegisterListWrite()
{
    SettleAfterSync();
}

// The clock sync after register writes, its message and two waits.
void CFVMcControl::SettleAfterSync()
{
    SyncMclkYclk();
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    std::fflush(stdout);
    Wait(kSettleMicroseconds);
    Wait(kSettleMicroseconds);
}

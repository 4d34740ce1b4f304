// Runs every video BIOS table service of the power-state manager on arbitrary table bytes:
// byte 0 is the services' argument (voltage type and mode, module index, pin id, clock kind),
// the rest is the table every data-table index answers with. The host copies exactly the
// table's declared size, as the device host does, and the command tables answer their block
// unchanged; every copy a service takes must come back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/heap_table_host.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmvantactrl.h"

namespace {

using namespace pravik::fuzz;

WM_Result ExecuteCommand(KIVO_Context* /*context*/, std::uint32_t /*index*/, void* /*block*/)
{
    return WM_Result_OK;
}

KIVO_HostFunctions MakeHost()
{
    KIVO_HostFunctions host = HeapTableHost();
    host.executeBiosCmdTable = ExecuteCommand;
    return host;
}
const KIVO_HostFunctions g_host = MakeHost();

void RunVoltageServices(ZYM_HwMgr* hwMgr, std::uint8_t argument)
{
    const std::uint32_t type = argument & 0x7u;
    const std::uint32_t mode = argument >> 4;
    std::uint32_t value = 0;
    WM_VantaCtrl_GetMaximumVoltage(hwMgr, type, &value);
    WM_VantaCtrl_GetMinimumVoltage(hwMgr, type, &value);
    WM_VantaCtrl_GetVoltageStep(hwMgr, type, &value);
    WM_VantaCtrl_GetMaximumVoltage_V2(hwMgr, type, &value);
    WM_VantaCtrl_GetMinimumVoltage_V2(hwMgr, type, &value);
    WM_VantaCtrl_IsVoltageControlledByGPIO_V2(hwMgr, type);
    WM_VantaCtrl_IsVoltageControlledByGPIO_V3(hwMgr, type, mode);
    WM_VantaCtrl_VoltageTable table{};
    WM_VantaCtrl_GetVoltageTable_V2(hwMgr, type, &table);
    WM_VantaCtrl_GetVoltageTable_V3(hwMgr, type, mode, &table);
}

void RunTableServices(ZYM_HwMgr* hwMgr, std::uint8_t argument)
{
    WM_VantaCtrl_GetReferenceClock(hwMgr);
    WM_VantaCtrl_GetMemoryReferenceClock(hwMgr);
    std::uint32_t level = 0;
    WM_VantaCtrl_GetBacklightLevel(hwMgr, &level);
    WM_VantaCtrl_GetFirmwareCapabilityBit5(hwMgr);
    WM_VantaCtrl_SpreadSpectrum spread{};
    WM_AsicInternalSS_GetSSAssignment(hwMgr, argument & 3u, argument * 1000u, &spread);
    WM_VantaCtrl_MClkRangeTable ranges{};
    WM_VantaCtrl_Quillet_GetMClKRangeTable(hwMgr, argument & 0x80u, argument & 0x7u, &ranges);
    WM_VantaCtrl_MemoryInfo memory{};
    WM_VantaCtrl_Quillet_GetMemoryInfo(hwMgr, argument & 0x7u, &memory);
    WM_VantaCtrl_GetMemoryInfo_V21(hwMgr, argument & 0x7u, &memory);
    static WM_VantaCtrl_MCRegisterTable registers;
    registers = {};
    WM_VantaCtrl_InitializeMCRegTable(hwMgr, argument & 0x7u, &registers);
    std::uint16_t vddc = 0;
    std::uint16_t vddci = 0;
    WM_VantaCtrl_GetProfiledLeakageVoltages(hwMgr, &vddc, &vddci,
                                            static_cast<std::uint16_t>(0xFF00u | argument),
                                            static_cast<std::uint16_t>(argument * 8u));
    WM_VantaCtrl_GPIOPin pin{};
    WM_VantaCtrl_GetWMAssignPin(hwMgr, argument, &pin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    StartHeapRun(data + 1, size - 1);
    KIVO_SetHost(&g_host);
    ZYM_HwMgr* hwMgr = FreshHeapManager();
    RunVoltageServices(hwMgr, data[0]);
    RunTableServices(hwMgr, data[0]);
    KIVO_SetHost(nullptr);
    if (!EveryHeapBlockReturned()) {
        std::abort();
    }
    return 0;
}

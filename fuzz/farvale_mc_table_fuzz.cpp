// Builds the Farvale, Gorvale and Hirvale MC register tables from arbitrary VRAM information
// bytes (data table 28): byte 0 picks the memory module (bits 0-2), whether the board is GDDR5
// (bit 3) and the current values of the registers the derived registers keep the high half
// of; the rest is the table. Whatever the bytes, each build answers 1 or 2, the Farvale table
// stays within its 32 registers and 16 sets and the Gorvale and Hirvale tables within 16 and 16,
// only registers 0 to 15 are marked, the SMC images list no more registers than were marked, and
// every copy of the video BIOS table comes back.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "fuzz/heap_table_host.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/farvale/farvale_mc.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_mc.h"

namespace {

using namespace pravik::fuzz;

const KIVO_HostFunctions g_host = HeapTableHost();

// A state of sixteen levels across the clock range.
ZylFarvalePowerState SixteenLevels()
{
    ZylFarvalePowerState state{};
    state.performanceLevelCount = ZylFarvale_MaxLevels;
    for (std::uint32_t i = 0; i < ZylFarvale_MaxLevels; ++i) {
        state.performanceLevels[i].memoryClock = 10000 * (i + 1);
    }
    return state;
}

void CheckTable(WM_Result result, const ZylFarvaleMCRegisterTable& table)
{
    if ((result != WM_Result_OK && result != WM_Result_Failed) ||
        table.last > SMC_FARVALE_MC_REGISTER_ARRAY_SIZE ||
        table.entryCount > ZylFarvale_MaxACTimingEntries) {
        std::abort();
    }
    static ZylFarvaleSmcMCRegisterTable image;
    image = {};
    const ZylFarvalePowerState state = SixteenLevels();
    ZylFarvale_BuildSmcMCRegTable(&table, 0, &state, &image);
    if (image.last > std::popcount(static_cast<unsigned>(table.validFlags))) {
        std::abort();
    }
}

// The set of every memory clock up to 200000 lists at most the marked registers.
void CheckGorvaleTable(WM_Result result, const ZYM_McRegisterTable& table)
{
    if ((result != WM_Result_OK && result != WM_Result_Failed) ||
        table.last > SMC_GORVALE_MC_REGISTER_ARRAY_SIZE ||
        table.num_entries > GORVALE_MAX_AC_TIMING_ENTRIES) {
        std::abort();
    }
    const int marked = std::popcount(static_cast<unsigned>(table.validFlag));
    for (std::uint32_t clock = 0; clock <= 200000; clock += 12500) {
        ZYM_SmcMcRegisterSet set{};
        std::fill(std::begin(set.value), std::end(set.value), 0xFFFFFFFFu);
        ZYM_ConvertMcRegisters(&table, clock, &set);
        if (std::count(std::begin(set.value), std::end(set.value), 0xFFFFFFFFu) <
            SMC_GORVALE_MC_REGISTER_ARRAY_SIZE - marked) {
            std::abort();
        }
    }
}

// The Hirvale SMC image lists no more {shadow, register} pairs than were marked.
void CheckHirvaleTable(WM_Result result, const ZYM_McRegisterTable& table)
{
    CheckGorvaleTable(result, table);
    std::uint8_t count = 0;
    ZYM_SmcMcAddress addresses[ZylHirvale_McRegisters];
    if (ZYM_ListMcAddresses(&table, "fuzz", &count, addresses) == WM_Result_OK &&
        count != std::popcount(static_cast<unsigned>(table.validFlag))) {
        std::abort();
    }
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
    static WM_VantaCtrl_MCRegisterTable vbios;
    static ZylFarvaleMCRegisterTable table;
    vbios = {};
    table = {};
    const std::uint32_t seed = data[0] * 0x01010101u;
    const ZylFarvaleMCCurrentValues current = {seed, ~seed, seed << 4};
    if (WM_VantaCtrl_InitializeMCRegTable(hwMgr, data[0] & 0x7u, &vbios) == WM_Result_OK) {
        CheckTable(ZylFarvale_BuildMCRegTable(&vbios, &current, (data[0] >> 3) & 1u, &table),
                   table);
        static ZylGorvalePrivateData gorvale;
        gorvale = {};
        gorvale.isGddr5 = (data[0] >> 3) & 1u;
        hwMgr->pBackEndPrivateData = &gorvale;
        CheckGorvaleTable(ZylGorvale_BuildMcRegTable(hwMgr, &vbios, &gorvale.mcRegisterTable),
                          gorvale.mcRegisterTable);
        static ZylHirvalePrivateData hirvale;
        hirvale = {};
        hirvale.memoryIsGddr5 = (data[0] >> 3) & 1u;
        hwMgr->pBackEndPrivateData = &hirvale;
        CheckHirvaleTable(ZylHirvale_BuildMcRegTable(hwMgr, &vbios), hirvale.mc.mcRegTable);
    }
    KIVO_SetHost(nullptr);
    if (!EveryHeapBlockReturned()) {
        std::abort();
    }
    return 0;
}

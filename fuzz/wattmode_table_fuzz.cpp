// Starts the power-state manager with the dummy back end on an arbitrary power-state table,
// reads every entry and its custom thermal policies, and takes the manager down again. Byte 0
// picks the family (and so the decoder), bit 0 of byte 1 whether the table comes as the
// caller's soft table or as the video BIOS copy, bit 1 whether the entries are read as Quillet
// power states (the shared record and state slots of the Orlin and Ambrel back ends put in
// place of the dummy's), bit 2 as Farvale power states (the Farvale record, with a maximum VDDC
// from bit 3, and its table-entry slot), bit 4 as Gorvale power states (the Gorvale record and
// slots, leakage ids resolved by the command-67 answers of the next 8 bytes: four voltages,
// low byte first, for 0xFF01-0xFF04), bit 5 as Hirvale power states (the Hirvale record and
// state slots: every entry answers 1 or 2 and keeps at most two levels, and no register but
// the PCIe port index is written, so nothing reaches SMC RAM), bit 6 as Glent power states (the
// Glent record and state slots: every entry answers 1 or 2 and keeps at most five levels), bit 7
// whether the table is also imported as the Glent and the Tezlin power-state tables (the APU
// layouts) and run through their reads, texts and edits (the Tezlin one's table-wide edits may
// rebuild it); the rest is the table. The host is a small one over the heap:
// every block the manager takes must come back, and no read may leave the table (the copies are
// exact-size allocations).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "pravik/families/glent/glent_wattmode_table.h"
#include "pravik/families/tezlin/tezlin_wattmode_table.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr std::uint32_t kFamilies[] = {75, 95, 105, 110, 120, 125, 130};
constexpr std::uint32_t kWattmodeTable = 15;
constexpr std::uint32_t kFirmwareInfoTable = 4;
constexpr std::uint32_t kSystemInfoTable = 30;
constexpr std::uint32_t kMostEntries = 64;
constexpr std::uint32_t kSetVoltageCommand = 67;
constexpr std::uint16_t kFirstLeakageId = 0xFF01;
constexpr std::size_t kLeakageAnswers = 4;

struct Run {
    std::uint32_t family = 0;
    std::vector<std::uint8_t> biosTable;          // empty: the table is the soft table
    std::uint16_t leakage[kLeakageAnswers] = {};  // command 67's voltages of 0xFF01-0xFF04
    std::size_t allocations = 0;
    std::size_t releases = 0;
};
Run g_run;

// A format-1 firmware information of 92 bytes and a 16-byte integrated system info.
std::vector<std::uint8_t> FixedTable(std::uint32_t index)
{
    std::vector<std::uint8_t> table(index == kFirmwareInfoTable ? 92 : 16, 0);
    table[0] = static_cast<std::uint8_t>(table.size());
    table[2] = 1;
    table[3] = index == kFirmwareInfoTable ? 4 : 1;
    return table;
}

WM_Result SetupInitInfo(KIVO_Context* /*context*/, ZYM_InitInfo* info)
{
    info->familyId = g_run.family;
    info->deviceId = 0x6780;
    info->hardwareRevision = 0;
    return WM_Result_OK;
}

WM_Result ReadRegistry(KIVO_Context* /*context*/, const char* key, std::uint32_t* value,
                       std::uint32_t defaultValue)
{
    *value = std::strcmp(key, "WM_ZymUseDummyBackEnd") == 0 ? 1 : defaultValue;
    return WM_Result_OK;
}

void* Allocate(KIVO_Context* /*context*/, std::uint32_t size, std::uint32_t /*kind*/)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    g_run.allocations += block != nullptr;
    return block;
}

WM_Result Release(KIVO_Context* /*context*/, void* block)
{
    if (block == nullptr) {
        return WM_Result_Failed;
    }
    ++g_run.releases;
    std::free(block);
    return WM_Result_OK;
}

WM_Result Copy(KIVO_Context* /*context*/, const void* source, void* destination, std::uint32_t size)
{
    std::memmove(destination, source, size);
    return WM_Result_OK;
}

WM_Result Zero(KIVO_Context* /*context*/, void* block, std::uint32_t size)
{
    std::memset(block, 0, size);
    return WM_Result_OK;
}

// Copies as the device host makes them: the whole table, refused when its declared size lies
// past its bytes.
WM_Result RetrieveTable(KIVO_Context* context, std::uint32_t index, void** table)
{
    std::vector<std::uint8_t> bytes;
    if (index == kWattmodeTable) {
        bytes = g_run.biosTable;
    } else if (index == kFirmwareInfoTable || index == kSystemInfoTable) {
        bytes = FixedTable(index);
    }
    if (bytes.size() < 4 || static_cast<std::size_t>(bytes[0] | bytes[1] << 8) > bytes.size()) {
        return WM_Result_TableNotPresent;
    }
    void* copy = Allocate(context, static_cast<std::uint32_t>(bytes.size()), 0);
    std::memcpy(copy, bytes.data(), bytes.size());
    *table = copy;
    return WM_Result_OK;
}

// Command 67 answers a leakage id's voltage in bytes 2-3 of its block; other ids keep theirs.
WM_Result ExecuteCommand(KIVO_Context* /*context*/, std::uint32_t table, void* parameters)
{
    auto* block = static_cast<std::uint8_t*>(parameters);
    const std::size_t id = static_cast<std::size_t>(block[2] | block[3] << 8) - kFirstLeakageId;
    if (table != kSetVoltageCommand) {
        return WM_Result_Failed;
    }
    if (id < kLeakageAnswers) {
        block[2] = static_cast<std::uint8_t>(g_run.leakage[id]);
        block[3] = static_cast<std::uint8_t>(g_run.leakage[id] >> 8);
    }
    return WM_Result_OK;
}

// Reading the table writes no register (no SMC RAM through the SMC pair) but the PCIe port's
// index, which the Hirvale boot state selects to read the link's speed.
constexpr std::uint32_t kPciePortIndex = 0xE;

void WriteRegister(KIVO_Context* /*context*/, std::uint32_t index, std::uint32_t /*value*/)
{
    if (index != kPciePortIndex) {
        std::abort();
    }
}

KIVO_HostFunctions MakeHost()
{
    KIVO_HostFunctions host{};
    host.setupInitInfo = SetupInitInfo;
    host.readRegistry = ReadRegistry;
    host.allocateMemory = Allocate;
    host.releaseMemory = Release;
    host.copyMemory = Copy;
    host.zeroMemory = Zero;
    host.retrieveBiosDataTable = RetrieveTable;
    host.executeBiosCmdTable = ExecuteCommand;
    host.writeRegister = WriteRegister;
    return host;
}
const KIVO_HostFunctions g_host = MakeHost();

void ReadEntries(ZYM_HwMgr* hwMgr)
{
    std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + ZYM_GetPowerStateSize(hwMgr));
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(hwMgr);
    for (std::uint32_t i = 0; i < count && i < kMostEntries; ++i) {
        ZYM_GetWattmodeTableEntry(hwMgr, i, reinterpret_cast<ZYM_PowerState*>(state.data()));
    }
    std::uint32_t policies = 0;
    WM_Tables_GetNumberOfCustomThermalPolicyEntry(hwMgr, &policies);
    for (std::uint32_t i = 0; i <= policies && i < kMostEntries; ++i) {
        std::uint32_t entry[3] = {};
        WM_Tables_GetCustomThermalPolicyEntry(hwMgr, i, entry);
    }
}

void UseQuilletStates(ZYM_HwMgr* hwMgr)
{
    Release(hwMgr->pKIVO, hwMgr->pBackEndPrivateData);
    hwMgr->pBackEndPrivateData = nullptr;
    if (ZYM_AllocateDpmRecord(hwMgr, sizeof(ZYM_DpmRecord)) == nullptr) {
        std::abort();
    }
    hwMgr->functions.unInitialize = ZylJostra_UnInitialize;
    ZYM_InstallFunctions(hwMgr, &ZylOrlin_StateFunctions);
}

void UseFarvaleStates(ZYM_HwMgr* hwMgr, bool knowsMaxVddc)
{
    Release(hwMgr->pKIVO, hwMgr->pBackEndPrivateData);
    hwMgr->pBackEndPrivateData = nullptr;
    if (ZYM_AllocateDpmRecord(hwMgr, sizeof(ZylFarvalePrivateData)) == nullptr) {
        std::abort();
    }
    ZylFarvale_PrivateDataOf(hwMgr)->jostra.maxVDDC = knowsMaxVddc ? 1150 : 0;
    hwMgr->platformDescriptor.hardwareActivityPerformanceLevels = 3;
    hwMgr->platformDescriptor.hardwarePerformanceLevels = 3;
    hwMgr->functions.unInitialize = ZylJostra_UnInitialize;
    hwMgr->functions.getPowerStateSize = ZylFarvale_GetPowerStateSize;
    hwMgr->functions.getWattmodeTableEntry = ZylFarvale_GetWattmodeTableEntry;
}

// A zeroed private record of the size in place of the dummy's.
void ReplacePrivateData(ZYM_HwMgr* hwMgr, std::size_t size)
{
    Release(hwMgr->pKIVO, hwMgr->pBackEndPrivateData);
    hwMgr->pBackEndPrivateData = Allocate(hwMgr->pKIVO, static_cast<std::uint32_t>(size), 0);
    if (hwMgr->pBackEndPrivateData == nullptr) {
        std::abort();
    }
    std::memset(hwMgr->pBackEndPrivateData, 0, size);
}

// The Gorvale record and state slots with the board's leakage voltages.
void UseGorvaleStates(ZYM_HwMgr* hwMgr)
{
    ReplacePrivateData(hwMgr, sizeof(ZylGorvalePrivateData));
    hwMgr->platformDescriptor.hardwareActivityPerformanceLevels = GORVALE_MAX_HARDWARE_POWERLEVELS;
    hwMgr->functions.unInitialize = ZylGorvale_UnInitialize;
    ZylGorvale_FillStateSlots(hwMgr);
    ZylGorvale_InitLeakageVoltages(hwMgr);
    ZylGorvale_PatchDependencyTablesBasedOnLeakage(hwMgr);
}

// Reads every entry into a state of the back end's size: each must answer 1 or 2 and keep at
// most the levels the back end's state holds.
template <typename LevelCount>
void ReadBoundedEntries(ZYM_HwMgr* hwMgr, std::uint32_t stateSize, LevelCount levelCount,
                        std::uint32_t mostLevels)
{
    std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + stateSize);
    auto* generic = static_cast<ZYM_PowerState*>(static_cast<void*>(state.data()));
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(hwMgr);
    for (std::uint32_t i = 0; i < count && i < kMostEntries; ++i) {
        const WM_Result result = ZYM_GetWattmodeTableEntry(hwMgr, i, generic);
        if ((result != WM_Result_OK && result != WM_Result_Failed) ||
            levelCount(ZYM_BackEndPartOf(generic)) > mostLevels) {
            std::abort();
        }
    }
}

// The Hirvale record and state slots; every entry answers 1 or 2 with at most two levels.
void ReadHirvaleEntries(ZYM_HwMgr* hwMgr)
{
    ReplacePrivateData(hwMgr, sizeof(ZylHirvalePrivateData));
    ZylHirvale_InitStateDefaults(ZylHirvale_PrivateDataOf(hwMgr));
    hwMgr->platformDescriptor.hardwareActivityPerformanceLevels = ZylHirvale_MaxLevels;
    hwMgr->functions.unInitialize = ZylHirvale_UnInitialize;
    ZylHirvale_FillStateSlots(hwMgr);
    ReadBoundedEntries(
        hwMgr, ZylHirvale_PowerStateSize,
        [](const ZYM_BackEndState* part) {
            return std::uint32_t{cast_const_ZylHirvalePowerState(part)->performanceLevelCount};
        },
        ZylHirvale_MaxLevels);
}

// The Glent record and state slots; every entry answers 1 or 2 with at most five levels.
void ReadGlentEntries(ZYM_HwMgr* hwMgr)
{
    ReplacePrivateData(hwMgr, sizeof(ZylGlentPrivateData));
    hwMgr->functions.unInitialize = ZylGlent_UnInitialize;
    ZylGlent_FillStateSlots(hwMgr);
    ReadBoundedEntries(
        hwMgr, ZylGlent_PowerStateSize,
        [](const ZYM_BackEndState* part) {
            return cast_const_ZylGlentPowerState(part)->levelCount;
        },
        ZylGlent_MaxLevels);
}

// An APU layout's reads of every mode and level, its texts in buffers large, small and empty,
// and its edits; none may reach outside the copy.
template <class Table>
void ReadAsApuTable(const std::vector<std::uint8_t>& bytes)
{
    constexpr std::uint32_t kLevels = 4;
    constexpr std::uint32_t kKinds = 3;
    Table table(nullptr);
    if (bytes.empty() ||
        !table.ImportWattmodeTableBounded(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
        return;
    }
    std::vector<char> text(256);
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        const std::uint32_t modes = table.GetNumWMModes();
        for (std::uint32_t mode = 0; mode <= modes; ++mode) {
            for (std::uint32_t level = 0; level < kLevels; ++level) {
                table.GetEngineClock(mode, level);
                table.GetVDDC(mode, level);
                table.GetVDDNB(mode, level);
                if constexpr (std::is_same_v<Table, CTezlinWattmodeTable>) {
                    table.GetEVCLK(mode, level);
                    table.GetVCLK(mode, level);
                    table.GetDCLK(mode, level);
                    table.GetSAMUCLK(mode, level);
                    table.GetACPCLK(mode, level);
                }
            }
            std::uint16_t levels = 0;
            table.GetNumDPMStates(mode, &levels);
            for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
                table.QueryWMMode(text.data(), static_cast<std::uint32_t>(text.size()), mode, kind);
                table.QueryWMMode(text.data(), 3, mode, kind);
                table.QueryWMMode(text.data(), 0, mode, kind);
            }
        }
        std::vector<std::uint32_t> list;
        table.GetVDDCList(list);
        table.GetClockInfoEngineClock();
        table.GetClockInfoVDDC();
        if constexpr (std::is_same_v<Table, CTezlinWattmodeTable>) {
            table.GetVDDCListAll(list);
            table.GetMaxVDDC(pass == 0);
            for (const bool inUnits : {false, true}) {
                table.QueryVDDCDependencyTable(text.data(), static_cast<std::uint32_t>(text.size()),
                                               inUnits);
                table.QueryVDDCDependencyTable(text.data(), 3, inUnits);
            }
        }
        table.SetEngineClockAll(40000);
        table.SetVDDCAll(2);
        table.SetEngineClock(0, 0, 30000);
        table.SetVDDC(0, 0, 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    g_run = Run{};
    g_run.family = kFamilies[data[0] % std::size(kFamilies)];
    const bool soft = (data[1] & 1) == 0;
    const bool gorvale = (data[1] & 0x10) != 0;
    const bool hirvale = (data[1] & 0x20) != 0;
    const bool glent = (data[1] & 0x40) != 0;
    std::size_t start = 2;
    if (gorvale) {
        for (std::size_t i = 0; i < kLeakageAnswers && start + 1 < size; ++i, start += 2) {
            g_run.leakage[i] = static_cast<std::uint16_t>(data[start] | data[start + 1] << 8);
        }
    }
    const std::vector<std::uint8_t> table(data + std::min(start, size), data + size);
    if (!soft) {
        g_run.biosTable = table;
    }
    KIVO_SetHost(&g_host);
    WM_Instance instance{};
    const std::uint32_t started =
        WM_Initialize_internal(&instance, soft && !table.empty() ? table.data() : nullptr,
                               static_cast<std::uint32_t>(table.size()));
    if (started != 0 && instance.hwMgr != nullptr) {
        if (glent) {
            ReadGlentEntries(instance.hwMgr);
        } else if (hirvale) {
            ReadHirvaleEntries(instance.hwMgr);
        } else if (gorvale) {
            UseGorvaleStates(instance.hwMgr);
        } else if ((data[1] & 4) != 0) {
            UseFarvaleStates(instance.hwMgr, (data[1] & 8) != 0);
        } else if ((data[1] & 2) != 0) {
            UseQuilletStates(instance.hwMgr);
        }
        if (!hirvale && !glent) {
            ReadEntries(instance.hwMgr);
        }
    }
    WM_UnInitialize(&instance);
    KIVO_SetHost(nullptr);
    if ((data[1] & 0x80) != 0) {
        ReadAsApuTable<CGlentWattmodeTable>(table);
        ReadAsApuTable<CTezlinWattmodeTable>(table);
    }
    if (g_run.allocations != g_run.releases) {
        std::abort();
    }
    return 0;
}

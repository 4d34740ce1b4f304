/*
 * Starts the power-state manager with the test back end plugged in through the module table, then
 * adds an SMC model for the tests to watch. QuilletTestBackEnd runs inside WM_Initialize, so the
 * module table and the registry value must be in place before that call. The SMC joins after
 * initialization, which keeps start-up traffic out of the log that Messages() reads. Entry() and
 * Levels() share one buffer layout: a ZYM_PowerState followed directly by the ZylJostraPowerState.
 */
#include "tests/powerstate/jostra_fixture.h"

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/fan_curve.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {

sim::WattmodeTable FanCurveTable(std::uint8_t controllerType)
{
    sim::WattmodeTable table = TwoStateTable(4);
    table.headerSize = 46;
    AddTestFanCurve(table, controllerType);
    return table;
}

std::vector<std::uint8_t> TamselClockInfo(std::uint32_t engineClock, std::uint32_t memoryClock,
                                          std::uint16_t vddc, std::uint16_t vddci,
                                          std::uint32_t flags)
{
    return sim::WattmodeTamselClockInfo(engineClock, memoryClock, vddc, vddci, flags);
}

WM_Result QuilletTestBackEnd(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = ZylDummy_Initialize(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    // The dummy's private block has to go before the shared record is allocated as this back end's
    // private data.
    KIVO_ReleaseMemory(hwMgr->pKIVO, hwMgr->pBackEndPrivateData);
    ZYM_DpmRecord* data = ZYM_AllocateDpmRecord(hwMgr, sizeof(ZYM_DpmRecord));
    if (data == nullptr) {
        return WM_Result_OutOfMemory;
    }
    data->smcRamLimit = kJostraSmcRamLimit;
    hwMgr->functions.unInitialize = ZylJostra_UnInitialize;
    // Installed after the dummy's own initialization, so that these state slots replace the ones
    // it set.
    ZYM_InstallFunctions(hwMgr, &ZylOrlin_StateFunctions);
    return WM_Result_OK;
}

sim::Mailbox& AddJostraSmc()
{
    sim::Mailbox& smc = GpuOn().AddBlock<sim::Mailbox>(GpuOn(), sim::SmcMailboxLayout(kJostraSmc));
    sim::ScriptSmcHalting(smc, kJostraSmc, {JostraSmc_Halt, JostraSmc_Resume, JostraSmc_StopMode});
    return smc;
}

void JostraServices::StartJostra(const sim::VbiosImageBuilder& image)
{
    modules.ambrel = QuilletTestBackEnd;
    StartManager(kQuistId, image);
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
    ZYM_SetModules(&modules);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ASSERT_NE(Manager(), nullptr);
    // A failed assertion above leaves smc null; gtest then skips the test body, so Smc() is not
    // reached.
    smc = &AddJostraSmc();
}

void JostraServices::RunSmc()
{
    GpuOn().Poke(kJostraSmc.control, GpuOn().Peek(kJostraSmc.control) | kJostraSmc.runBits);
}

std::vector<std::uint32_t> JostraServices::Messages() const
{
    std::vector<std::uint32_t> messages;
    for (const sim::Mailbox::Message& message : smc->Log()) {
        messages.push_back(message.message);
    }
    return messages;
}

// The buffer comes back even when reading fails, so check *result before using its levels.
std::vector<std::uint8_t> JostraServices::Entry(std::uint32_t index, WM_Result* result)
{
    std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + sizeof(ZylJostraPowerState), 0);
    *result = ZYM_GetWattmodeTableEntry(Manager(), index,
                                        reinterpret_cast<ZYM_PowerState*>(state.data()));
    return state;
}

// The reference points into the caller's vector and dies with it.
ZylJostraPowerState& JostraServices::Levels(std::vector<std::uint8_t>& state)
{
    return *reinterpret_cast<ZylJostraPowerState*>(state.data() + sizeof(ZYM_PowerState));
}

}  // namespace pravik::test

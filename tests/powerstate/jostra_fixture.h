#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "tests/powerstate/dummy_manager_fixture.h"

// The shared Quillet-generation services on a simulated device: the manager is started on a
// family-100 device with the test back end below in the back end's place (the thermal
// controller the table names is set up as at any start), and the GPU gains the SMC (the shared
// mailbox model: RAM behind 0x80/0x81, control 0x82 with run bit 0 and clock bit 11, messages
// in 0x83, halt 16 setting stop-mode bit 2 and resume 17 clearing it).
namespace pravik::test {

inline constexpr sim::SmcRegisters kJostraSmc = {0x80 * 4, 0x81 * 4, 0x82 * 4, 0x83 * 4, 0x801};
inline constexpr std::uint32_t kJostraSmcRamLimit = 0x8000;

// A clock-info entry of the Tamsel layout (16 bytes).
std::vector<std::uint8_t> TamselClockInfo(std::uint32_t engineClock, std::uint32_t memoryClock,
                                          std::uint16_t vddc, std::uint16_t vddci,
                                          std::uint32_t flags = 0);

// The two-state table of the dummy manager tests with a thermal controller of the type and a
// fan curve: tMin 30 °C, tMed 60 °C, tHigh 90 °C at 20 %, 50 % and 100 %, hysteresis 3.
sim::WattmodeTable FanCurveTable(std::uint8_t controllerType);

// A back end of the tests for families whose back end is not built: the dummy back end's
// tables and slots with the shared Jostra record (SMC RAM limit 0x8000) and the Quillet state
// slots in place of the dummy's.
WM_Result QuilletTestBackEnd(ZYM_HwMgr* hwMgr);
// The SMC of the shared mailbox model on the device's GPU.
sim::Mailbox& AddJostraSmc();

class JostraServices : public DummyManager {
protected:
    void StartJostra(const sim::VbiosImageBuilder& image);
    // The SMC running (run and clock bits set).
    void RunSmc();

    sim::Mailbox& Smc() { return *smc; }
    ZYM_DpmRecord& Private() { return *ZYM_DpmRecordOf(Manager()); }
    std::vector<std::uint32_t> Messages() const;
    // A power state of the Quillet size read from table entry index.
    std::vector<std::uint8_t> Entry(std::uint32_t index, WM_Result* result);
    static ZylJostraPowerState& Levels(std::vector<std::uint8_t>& state);

    sim::Mailbox* smc = nullptr;
    ZYM_Modules modules = ZYM_BuiltInModules;
};

}  // namespace pravik::test

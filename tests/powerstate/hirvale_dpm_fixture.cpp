/*
 * Puts a Hirvale private record and a simulated SMC under a manager that is otherwise the dummy
 * one, and gives tests the tables and readers they need. StartHirvale has to come first, since it
 * sets smc, which the RAM and message readers go through, and then hangs the record into the
 * manager. GiveTables adds dependency tables whose storage the fixture keeps. TearDown puts the
 * saved manager back before the base class takes it down.
 */
#include "tests/powerstate/hirvale_dpm_fixture.h"

#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_smc_fixture.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {

sim::VbiosImageBuilder HirvaleDpmManager::Image()
{
    sim::VbiosImageBuilder image = BaseImage();
    // The feedback 0x14ABC is the upper half of ps[1], 5, shifted left by 14, plus the lower half
    // 0xABC.
    image.SetCommandTableSource(
        60, "MOVE ps[0], 0x03001234\nMOVE ps[1], 0x00050ABC\nMOVE ps[2], 0x00000201\nEND\n");
    // Here the halves lie the other way round: 0x123 shifted left by 12 plus 0xABC gives 0x123ABC.
    image.SetCommandTableSource(70, "MOVE ps[0], 0x0ABC0123\nMOVE ps[1], 0x5C06030A\nEND\n");
    image.SetCommandTableSource(63, "MOVE reg[0x9DD], ps[0]\nMOVE reg[0x9DE], ps[1]\nEND\n");
    return image;
}

void HirvaleDpmManager::StartHirvale(const sim::VbiosImageBuilder& image)
{
    StartInitialised(kVarrowAsicId, image);
    smc = &AddHirvaleSmc();
    // Saved before the private record goes in, so the copy still holds the manager's own back-end
    // pointer.
    m_saved = *Manager();
    data->sramEnd = HirvaleSmc_RamEnd;
    data->dpmTableStart = kHirvaleDpmTable;
    data->arbTableStart = kHirvaleArbTable;
    data->mcRegisterTableStart = kHirvaleMcTable;
    data->thermalHighLimit = 100000;
    data->thermalLowLimit = 99500;
    Manager()->pBackEndPrivateData = data.get();
}

void HirvaleDpmManager::TearDown()
{
    // Without StartHirvale smc is null and m_saved is empty, and copying it back would wipe the
    // manager.
    if (smc != nullptr) {
        *Manager() = m_saved;
    }
    DummyManager::TearDown();
}

void HirvaleDpmManager::GiveTables()
{
    Info().VddcDependencyOnSCLK = Dependency({{30000, 900}, {60000, 1000}});
    Info().VddcDependencyOnMCLK = Dependency({{15000, 900}, {45000, 1000}});
    Info().CACLeakageTable =
        Counted<ZYM_CACLeakageTable>(std::vector<ZYM_CACLeakageEntry>{{950, 900}, {1050, 1000}});
    Info().qvxClockVoltageTable =
        Counted<ZYM_CountedTable>(std::vector<ZYM_QVXClockVoltageEntry>{{40000, 30000, 900}});
    Info().qvnClockVoltageTable =
        Counted<ZYM_CountedTable>(std::vector<ZYM_QVNClockVoltageEntry>{{35000, 45000, 950}});
    Info().samuClockVoltageTable =
        Counted<ZYM_MMClockVoltageTable>(std::vector<ZYM_ClockVoltageEntry>{{20000, 900}});
    data->usePciePerformanceLevels = 1;
    data->usePciePowerSavingLevels = 1;
    data->performancePcie = {2, 0, 16, 8};
    data->batteryPcie = {1, 0, 8, 4};
}

std::vector<std::uint8_t> HirvaleDpmManager::RamBytes(std::uint32_t address, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t word = Ram((address + i) & ~3u);
        // SMC words hold their first byte on top: for address 0x3F001 the word at 0x3F000 is read
        // and shifted right by 16.
        bytes.push_back(static_cast<std::uint8_t>(word >> (24 - 8 * ((address + i) & 3u))));
    }
    return bytes;
}

void HirvaleDpmManager::RunSmc()
{
    smc->Memory().Write(HirvaleSmc_ClockControl, 0);
    smc->Memory().Write(HirvaleSmc_ProgramCounter, HirvaleSmc_EntryPoint);
}

std::vector<std::uint32_t> HirvaleDpmManager::Messages()
{
    std::vector<std::uint32_t> messages;
    for (const auto& entry : smc->Log()) {
        messages.push_back(entry.message);
    }
    return messages;
}

}  // namespace pravik::test

#include "tests/powerstate/hirvale_manager_fixture.h"

#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_smc_fixture.h"

namespace pravik::test {

void HirvaleSmcManager::StartHirvale(const sim::VbiosImageBuilder& image)
{
    StartInitialised(kVarrowAsicId, image);
    smc = &AddHirvaleSmc();
    SetSmc(HirvaleSmc_ClockControl, 0);
    SetSmc(HirvaleSmc_ProgramCounter, HirvaleSmc_EntryPoint);
    m_saved = *Manager();
    data.sramEnd = HirvaleSmc_RamEnd;
    data.softRegistersStart = HirvaleImage_SoftRegisters;
    data.dpmTableStart = HirvaleImage_DpmTable;
    data.fanTableStart = HirvaleImage_FanTable;
    Manager()->pBackEndPrivateData = &data;
    Manager()->hwRevision = ZylHirvale_FirstRevision;
}

void HirvaleSmcManager::TearDown()
{
    if (smc != nullptr) {
        *Manager() = m_saved;
    }
    DummyManager::TearDown();
}

std::vector<std::uint32_t> HirvaleSmcManager::Messages()
{
    std::vector<std::uint32_t> messages;
    for (const auto& entry : smc->Log()) {
        messages.push_back(entry.message);
    }
    return messages;
}

std::vector<std::vector<std::uint32_t>> HirvaleSmcManager::MessagesWithArguments()
{
    std::vector<std::vector<std::uint32_t>> messages;
    for (const auto& entry : smc->Log()) {
        std::vector<std::uint32_t> sent{entry.message};
        sent.insert(sent.end(), entry.arguments.begin(), entry.arguments.end());
        messages.push_back(sent);
    }
    return messages;
}

}  // namespace pravik::test

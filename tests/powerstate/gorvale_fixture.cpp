/*
 * Puts a simulated SMC and a private record under an already initialised manager, so that tests
 * can call back end functions directly. StartGorvale must run first: it creates the mailbox that
 * the RAM and message helpers reach through smc, holds the SMC in reset and swaps the record in.
 * RunSmc releases the reset when a test needs messages, and TearDown undoes the swap.
 */
#include "tests/powerstate/gorvale_fixture.h"

#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {

void GorvaleSmcManager::StartGorvale(const sim::VbiosImageBuilder& image)
{
    StartInitialised(kBorrakAsicId, image);
    smc = &GpuOn().AddBlock<sim::Mailbox>(
        GpuOn(), sim::Mailbox::Layout{.message = 0x8B * 4,
                                      .arguments = {},
                                      .response = 0x8C * 4,
                                      .memoryPair = sim::IndexDataPair::Layout{
                                          .index = 0x80 * 4, .data = 0x81 * 4, .increment = 4}});
    smc->Memory().Write(GorvaleSmc_ResetControl, GorvaleSmc_ResetBit);
    m_saved = *Manager();
    data.smcRamLimit = kGorvaleRamLimit;
    data.softRegistersStart = kGorvaleSoftRegisters;
    data.fanTableStart = kGorvaleFanTable;
    data.mcRegisterTableStart = kGorvaleMcTable;
    data.arbTableStart = kGorvaleArbTable;
    Manager()->pBackEndPrivateData = &data;
}

void GorvaleSmcManager::TearDown()
{
    // smc is still null when StartGorvale never ran or stopped early, and m_saved then holds no
    // copy to put back. Restoring first lets the base class tear down the manager as
    // StartInitialised left it.
    if (smc != nullptr) {
        *Manager() = m_saved;
    }
    DummyManager::TearDown();
}

std::vector<std::uint32_t> GorvaleSmcManager::RamWords(std::uint32_t address, std::uint32_t count)
{
    std::vector<std::uint32_t> words;
    for (std::uint32_t i = 0; i < count; ++i) {
        words.push_back(Ram(address + 4 * i));
    }
    return words;
}

void GorvaleSmcManager::RunSmc()
{
    smc->Memory().Write(GorvaleSmc_ResetControl, 0);
    smc->Memory().Write(GorvaleSmc_ClockControl, 0);
}

std::vector<std::uint32_t> GorvaleSmcManager::Messages()
{
    std::vector<std::uint32_t> messages;
    for (const auto& entry : smc->Log()) {
        messages.push_back(entry.message);
    }
    return messages;
}

}  // namespace pravik::test

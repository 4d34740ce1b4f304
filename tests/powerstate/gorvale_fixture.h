#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "tests/powerstate/dummy_manager_fixture.h"

// The manager over a simulated Borrak with a Gorvale private record in the back end's place
// and a test-only SMC: RAM behind 0x80/0x81 (moving on a dword per access), messages in 0x8B
// answered in 0x8C. The tables sit where the placeholder firmware header puts them.
namespace pravik::test {

inline constexpr std::uint32_t kGorvaleRamLimit = 0x20000;
inline constexpr std::uint32_t kGorvaleSoftRegisters = 0x400;
inline constexpr std::uint32_t kGorvaleFanTable = 0x1C00;
inline constexpr std::uint32_t kGorvaleMcTable = 0x2800;
inline constexpr std::uint32_t kGorvaleArbTable = 0x3000;

class GorvaleSmcManager : public DummyManager {
protected:
    void StartGorvale(const sim::VbiosImageBuilder& image);
    void TearDown() override;

    std::uint32_t Reg(std::uint32_t index) { return Device().MMRegRead32(index); }
    void SetReg(std::uint32_t index, std::uint32_t value) { Device().MMRegWrite32(index, value); }
    std::uint32_t Ram(std::uint32_t address) { return smc->Memory().Read(address); }
    std::vector<std::uint32_t> RamWords(std::uint32_t address, std::uint32_t count);
    // The SMC out of reset with its clock running, so that it takes messages.
    void RunSmc();
    std::vector<std::uint32_t> Messages();

    ZylGorvalePrivateData data{};
    sim::Mailbox* smc = nullptr;

private:
    ZYM_HwMgr m_saved{};
};

}  // namespace pravik::test

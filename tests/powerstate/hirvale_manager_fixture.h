#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "tests/powerstate/dummy_manager_fixture.h"

// The manager over a simulated Varrow with a Hirvale private record in the back end's place and
// the test SMC of hirvale_smc_fixture.h, running: its RAM and its register space behind
// 0x80/0x81 as plain words, the mailbox 0x94/0x95 with its argument in 0xA4. The tables sit
// where the built-in firmware's header puts them.
namespace pravik::test {

// A script by which the SMC answers a message "not OK".
inline sim::Mailbox::Script Refused()
{
    sim::Mailbox::Script script;
    script.answer = sim::Mailbox::Answer::kNotOk;
    return script;
}

class HirvaleSmcManager : public DummyManager {
protected:
    void StartHirvale(const sim::VbiosImageBuilder& image);
    void TearDown() override;

    std::uint32_t Reg(std::uint32_t index) { return Device().MMRegRead32(index); }
    void SetReg(std::uint32_t index, std::uint32_t value) { Device().MMRegWrite32(index, value); }
    // A word of the SMC's space.
    std::uint32_t Smc(std::uint32_t address) { return smc->Memory().Read(address); }
    void SetSmc(std::uint32_t address, std::uint32_t value) { smc->Memory().Write(address, value); }
    std::uint32_t SmcField(std::uint32_t address, unsigned shift, std::uint32_t mask)
    {
        return Smc(address) >> shift & mask;
    }
    std::vector<std::uint32_t> Messages();
    // The messages with the argument register as each was sent.
    std::vector<std::vector<std::uint32_t>> MessagesWithArguments();

    ZylHirvalePrivateData data{};
    sim::Mailbox* smc = nullptr;

private:
    ZYM_HwMgr m_saved{};
};

}  // namespace pravik::test

/*
 * Builds the standard Tamsel board with the Sorlen register model swapped in, and hands tests
 * typed references to the running device 0 and its register block, throwing std::logic_error when
 * either is absent.
 */
#include "tests/families/sorlen/sorlen_fixture.h"

#include <stdexcept>

#include "pravik/frame/tool.h"
#include "pravik/platform/sim/sim_backend.h"

namespace pravik::test {

TamselBoard SorlenBoard(std::uint16_t deviceId)
{
    TamselBoard board = StandardBoard(deviceId);
    board.model = "sorlen_registers";
    return board;
}

CSorlenGraphicsDevice& SorlenDevice()
{
    // The cast also gives null for a device of another family, so both cases end in the throw.
    auto* device = dynamic_cast<CSorlenGraphicsDevice*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("device 0 is not a Sorlen device");
    }
    return *device;
}

sim::SorlenRegisterBlock& SorlenRegisters()
{
    sim::SorlenRegisterBlock* block =
        sim::FindModel<sim::SorlenRegisterBlock>(*sim::ActiveMachine(), kTamselRegisterBar);
    if (block == nullptr) {
        throw std::logic_error("no Sorlen register block");
    }
    return *block;
}

}  // namespace pravik::test

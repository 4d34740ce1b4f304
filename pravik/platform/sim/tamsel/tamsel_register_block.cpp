#include "pravik/platform/sim/tamsel/tamsel_register_block.h"

#include "pravik/platform/sim/blocks/command_acknowledge.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<TamselRegisterBlock> kRegistration("tamsel_registers");

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr LatestSelect::Encoding kMcdSelects[] = {{Byte(2048), {4, 0x3}, {0, 0xF}},
                                                  {Byte(2088), {8, 0x3}, {0, 0xF}}};
constexpr RegisterRun kMcdRegisters[] = {{2551, 3}, {2597, 1}, {2599, 1}, {2603, 1}, {2647, 1},
                                         {2696, 1}, {2707, 2}, {2723, 8}, {2763, 1}};

// The MC sequencer's command register echoes a command (bits 7:0) in bits 15:8 once taken;
// commands 5 and 6 switch the register set in use (bit 16 of 2685 clear, then set).
constexpr CommandAcknowledge::Layout kSequencerCommand = {Byte(2714), 0xFF, 8};
constexpr std::uint32_t kRegisterSet = Byte(2685);
constexpr std::uint32_t kRegisterSetBit = 1u << 16;
constexpr std::uint32_t kFirstRegisterSet = 5;
constexpr std::uint32_t kSecondRegisterSet = 6;

}  // namespace

TamselRegisterBlock::TamselRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {kMcdRegisters, kMcdSelects})
{
    auto& sequencer = AddBlock<CommandAcknowledge>(*this, kSequencerCommand);
    sequencer.SetChanges(kFirstRegisterSet, {{.offset = kRegisterSet, .clear = kRegisterSetBit}});
    sequencer.SetChanges(kSecondRegisterSet, {{.offset = kRegisterSet, .set = kRegisterSetBit}});
}

}  // namespace pravik::sim

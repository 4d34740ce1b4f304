#include "pravik/platform/sim/glent/glent_voltage_blocks.h"

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kToggle = 1u << 0;
constexpr std::uint32_t kLevelBits = 0x6;

// A client whose acknowledge follows the request's toggle; with a level, the acknowledge
// register also shows the request's level bits.
class VoltageClient : public RegisterBlock {
public:
    VoltageClient(RegisterStore& store, std::uint32_t request, std::uint32_t acknowledge,
                  bool showsLevel, bool answers)
        : m_store(store), m_acknowledge(acknowledge), m_showsLevel(showsLevel), m_answers(answers)
    {
        Claim(request);
    }

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_store.Poke(offset, value);
        if (!m_answers) {
            return;
        }
        std::uint32_t status = (m_store.Peek(m_acknowledge) & ~kToggle) | (value & kToggle);
        if (m_showsLevel) {
            status = (status & ~kLevelBits) | (value & kLevelBits);
        }
        m_store.Poke(m_acknowledge, status);
    }

private:
    RegisterStore& m_store;
    std::uint32_t m_acknowledge;
    bool m_showsLevel;
    bool m_answers;
};

}  // namespace

GlentVoltageBlocks::GlentVoltageBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/)
{
    const bool answers = gpu.Params().Bool("voltage_clients_answer", true);
    gpu.AddBlock<VoltageClient>(gpu, 0x1DC * 4, 0x1DD * 4, true, answers);
    gpu.AddBlock<VoltageClient>(gpu, 0x1DE * 4, 0x1DF * 4, false, answers);
}

}  // namespace pravik::sim

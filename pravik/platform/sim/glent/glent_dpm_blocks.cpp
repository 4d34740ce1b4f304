/*
 * Presets a temperature register and adds a control block that turns a forced level into status
 * bits. The control block keeps no state of its own: it reads and updates the register store with
 * Peek and Poke, so the status registers stay plain ones that other code can also change.
 */
#include "pravik/platform/sim/glent/glent_dpm_blocks.h"

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kForceDone = 0x181 * 4;
constexpr std::uint32_t kCurrentLevel = 0x19B * 4;
constexpr std::uint32_t kTemperature = 0x19E * 4;
constexpr std::uint32_t kDpmControl = 0x1B8 * 4;
constexpr std::uint32_t kForcedLevel = 0x7;
constexpr std::uint32_t kForce = 1u << 3;
constexpr std::uint32_t kForceDoneBit = 1u << 2;
constexpr std::uint32_t kLevelFields = 7u << 9 | 7u << 15;
constexpr std::uint32_t kSensorOffset = 49;
// With the offset of 49 this gives 255, the largest reading that fits bits 7:0; the default of 40
// degrees reads as 89.
constexpr std::uint64_t kHottest = 206;

// The DPM control: a force moves the current level to the forced one and reports done.
class DpmControl : public RegisterBlock {
public:
    explicit DpmControl(RegisterStore& store) : m_store(store) { Claim(kDpmControl); }

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_store.Poke(offset, value);
        // Only the done bit is dropped, because 0x181 also carries bits that belong to the engine
        // divider.
        const std::uint32_t done = m_store.Peek(kForceDone) & ~kForceDoneBit;
        if ((value & kForce) == 0) {
            // Ending the force leaves the current level where the force put it.
            m_store.Poke(kForceDone, done);
            return;
        }
        const std::uint32_t level = value & kForcedLevel;
        // Both level fields get the same number and the other bits of 0x19B are kept. Writing 0xD
        // forces level 5, which puts 0xA00 and 0x28000 into the register.
        m_store.Poke(kCurrentLevel,
                     (m_store.Peek(kCurrentLevel) & ~kLevelFields) | level << 9 | level << 15);
        m_store.Poke(kForceDone, done | kForceDoneBit);
    }

private:
    RegisterStore& m_store;
};

}  // namespace

GlentDpmBlocks::GlentDpmBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/)
{
    const auto degrees =
        static_cast<std::uint32_t>(gpu.Params().Number("temperature_c", kHottest, 40));
    gpu.Preset(kTemperature, degrees + kSensorOffset);
    gpu.AddBlock<DpmControl>(gpu);
}

}  // namespace pravik::sim

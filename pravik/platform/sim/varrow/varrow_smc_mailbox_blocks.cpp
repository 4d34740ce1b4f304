#include "pravik/platform/sim/varrow/varrow_smc_mailbox_blocks.h"

#include "pravik/platform/sim/blocks/smc_message_mailbox.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDpmEnables = 0x3F818;
constexpr std::uint32_t kActiveMasks = 0x3FD70;
constexpr std::uint32_t kMoreActiveMasks = 0x3FD74;
constexpr std::uint32_t kEngineMemoryLevels = 0xC0200014;
constexpr std::uint32_t kOtherLevels = 0xE0003028;

struct Switch {
    std::uint32_t on;
    std::uint32_t off;
    unsigned bit;
};
constexpr Switch kSwitches[] = {{0x14E, 0x14F, 0}, {0x150, 0x151, 1}, {0x136, 0x13D, 7},
                                {0x154, 0x155, 3}, {0x15A, 0x15B, 4}, {0x158, 0x159, 5},
                                {0x156, 0x157, 6}};

// A field of an SMC word.
struct Field {
    std::uint32_t address;
    unsigned low;
    unsigned width;
};
struct Force {
    std::uint32_t force;
    std::uint32_t release;
    unsigned forcedBit;
    Field level;
};
constexpr Force kForces[] = {{0x104, 0x41, 18, {kEngineMemoryLevels, 16, 5}},
                             {0x131, 0x132, 19, {kEngineMemoryLevels, 8, 4}},
                             {0x147, 0x148, 21, {kOtherLevels, 3, 3}}};

struct MaskMessage {
    std::uint32_t message;
    Field mask;
};
constexpr MaskMessage kMasks[] = {
    {0x145, {kActiveMasks, 24, 8}},    {0x146, {kActiveMasks, 16, 8}},
    {0x167, {kActiveMasks, 0, 8}},     {0x12D, {kMoreActiveMasks, 24, 8}},
    {0x12E, {kMoreActiveMasks, 0, 8}}, {0x12F, {kMoreActiveMasks, 8, 8}},
    {0x130, {kMoreActiveMasks, 16, 8}}};

constexpr std::uint32_t kAcknowledged[] = {0x5B, 0x5C, 0x5D, 0x90, 0x91};

void SetField(IndexedSpace& space, const Field& field, std::uint32_t value)
{
    const std::uint32_t mask = ((1u << field.width) - 1) << field.low;
    space.Write(field.address, (space.Read(field.address) & ~mask) | ((value << field.low) & mask));
}

void SetBit(IndexedSpace& space, std::uint32_t address, unsigned bit, bool on)
{
    SetField(space, {address, bit, 1}, on ? 1 : 0);
}

}  // namespace

VarrowSmcMailboxBlocks::VarrowSmcMailboxBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
    : m_smc(AddSmcMessageMailbox(gpu, false)), m_space(gpu.Blocks<VarrowSmcBlocks>().Space())
{
    m_smc.SetDefaultScript({Mailbox::Answer::kNotOk, kSmcMessageUnknown, {}});
    for (const std::uint32_t message : kAcknowledged) {
        m_smc.SetScript(message, {});
    }
    AddDpmEffects();
    AddAnswers(gpu);
}

void VarrowSmcMailboxBlocks::AddDpmEffects()
{
    const auto effect = [this](std::uint32_t message, Mailbox::Effect act) {
        m_smc.SetScript(message, {});
        m_smc.SetEffect(message, std::move(act));
    };
    for (const Switch& s : kSwitches) {
        effect(s.on,
               [this, s](const Mailbox::Message&) { SetBit(m_space, kDpmEnables, s.bit, true); });
        effect(s.off,
               [this, s](const Mailbox::Message&) { SetBit(m_space, kDpmEnables, s.bit, false); });
    }
    for (const Force& f : kForces) {
        effect(f.force, [this, f](const Mailbox::Message& sent) {
            SetBit(m_space, kDpmEnables, f.forcedBit, true);
            SetField(m_space, f.level, sent.arguments[0]);
        });
        effect(f.release, [this, f](const Mailbox::Message&) {
            SetBit(m_space, kDpmEnables, f.forcedBit, false);
        });
    }
    for (const MaskMessage& m : kMasks) {
        effect(m.message, [this, m](const Mailbox::Message& sent) {
            SetField(m_space, m.mask, sent.arguments[0]);
        });
    }
}

void VarrowSmcMailboxBlocks::AddAnswers(VarrowRegisterBlock& gpu)
{
    SetSmcMessageAnswers(m_smc, gpu);
}

}  // namespace pravik::sim

/*
 * Registers one handler per DPM message on a mailbox; when the mailbox runs a handler, it does a
 * read-modify-write of a bit field in the SMC's space. The handlers hold the space by reference,
 * so it must outlive them, while each table entry is copied into its handler, so the spans need to
 * last only for the call.
 */
#include "pravik/platform/sim/blocks/smc_dpm_messages.h"

namespace pravik::sim {

namespace {

void SetField(IndexedSpace& space, const SmcDpmMessages::Field& field, std::uint32_t value)
{
    // The width must stay below 32 for the shift to be defined. Width 8 at low 16 gives the mask
    // 0x00FF0000, and value bits beyond the field are cut off rather than spilling into its
    // neighbours.
    const std::uint32_t mask = ((1u << field.width) - 1) << field.low;
    space.Write(field.address, (space.Read(field.address) & ~mask) | ((value << field.low) & mask));
}

void SetBit(IndexedSpace& space, std::uint32_t address, unsigned bit, bool on)
{
    SetField(space, {address, bit, 1}, on ? 1 : 0);
}

}  // namespace

void AddSmcDpmEffects(Mailbox& smc, IndexedSpace& space, const SmcDpmMessages& messages,
                      bool acknowledge)
{
    const auto effect = [&smc, acknowledge](std::uint32_t message, Mailbox::Effect act) {
        if (acknowledge) {
            smc.SetScript(message, {});
        }
        smc.SetEffect(message, std::move(act));
    };
    const std::uint32_t enables = messages.enables;
    for (const SmcDpmMessages::Switch& s : messages.switches) {
        effect(s.on, [&space, enables, s](const Mailbox::Message&) {
            SetBit(space, enables, s.bit, true);
        });
        effect(s.off, [&space, enables, s](const Mailbox::Message&) {
            SetBit(space, enables, s.bit, false);
        });
    }
    for (const SmcDpmMessages::Force& f : messages.forces) {
        effect(f.force, [&space, enables, f](const Mailbox::Message& sent) {
            SetBit(space, enables, f.forcedBit, true);
            SetField(space, f.level, sent.arguments[0]);
        });
        effect(f.release, [&space, enables, f](const Mailbox::Message&) {
            // The level field keeps the last forced value; only the forced bit changes.
            SetBit(space, enables, f.forcedBit, false);
        });
    }
    for (const SmcDpmMessages::Mask& m : messages.masks) {
        effect(m.message, [&space, m](const Mailbox::Message& sent) {
            SetField(space, m.mask, sent.arguments[0]);
        });
    }
}

}  // namespace pravik::sim

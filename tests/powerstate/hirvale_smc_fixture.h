#pragma once

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {

// The Hirvale SMC on the device on bus 1: its mailbox 0x94/0x95 with the argument in 0xA4, and
// its RAM and own words behind 0x80/0x81, 0x90 bit 0 turning the increment on.
inline sim::Mailbox& AddHirvaleSmc()
{
    return GpuOn().AddBlock<sim::Mailbox>(
        GpuOn(),
        sim::Mailbox::Layout{.message = SmuMailbox_MessageRegister * 4,
                             .arguments = {SmuMailbox_ArgumentRegister * 4},
                             .response = SmuMailbox_ResponseRegister * 4,
                             .memoryPair = sim::IndexDataPair::Layout{
                                 .index = HirvaleSmc_RamAddressRegister * 4,
                                 .data = HirvaleSmc_RamDataRegister * 4,
                                 .increment = 4,
                                 .incrementControl = HirvaleSmc_AccessControlRegister * 4}});
}

}  // namespace pravik::test

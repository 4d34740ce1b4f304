/*
 * Replaces the speed and width layouts of the GPU's existing port registers.
 */
#include "pravik/platform/sim/varrow/varrow_pcie_blocks.h"

#include "pravik/platform/sim/blocks/pcie_link_port.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr PcieLinkPort::Layout kPortLinkSpeed = {0x100100A4, 1u << 0, 1u << 9, 0x3u << 13, 1u << 1};
// Both widths are three bits: the request in bits 2:0, the current one in bits 6:4.
constexpr PcieLinkPort::WidthLayout kPortLinkWidth = {0x100100A2, 0x7, 1u << 8, 0x70};

}  // namespace

VarrowPcieBlocks::VarrowPcieBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    gpu.PortRegisters().SetSpeedLayout(kPortLinkSpeed);
    gpu.PortRegisters().SetWidthLayout(kPortLinkWidth);
}

}  // namespace pravik::sim

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "pravik/platform/sim/blocks/smu_register_windows.h"
#include "pravik/platform/sim/blocks/space_blocks.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// What the device object of a Calvik APU reaches in its register BAR: the scratch register
// 0x184A of the aperture test and the SMU's space behind the SMC_IND1 pair 0x82 (address) and
// 0x83 (data). In that space, 0xE0001A00 + 4i reads and writes the GPU register i for i of
// 0x180-0x27F, and 0x80080000 + 4i the GPU register i; 0xE0003000/0xE0003004 are the BIOS
// service request (SmuServiceRequest): a write of 0xE0003000 that inverts bit 0 requests the
// service in bits 16:1, and 0xE0003004 reads ready (bit 1) and, from the first request on, done
// (bit 0). The Moxen generation's service at 0xC2100000/0xC2100004 answers alike. The SMC_IND0
// pair 0x80/0x81 reaches the same space.
//
// Parameters: "scratch_misreads" ({value written: value read back}), "smu" ({address: value})
// and "smu_service_answers" (true; false: done never sets).
class CalvikDeviceBlocks : public BlockGroup {
public:
    CalvikDeviceBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    // The SMU space, without the GPU registers' aliases.
    IndexedStore& Smu() { return m_windows.Space().Plain(); }
    // Register blocks of the SMU space, their plain bits in Smu().
    SpaceBlocks& SmuBlocks() { return m_smuBlocks; }
    // The service indices requested so far on either service, in order.
    const std::vector<std::uint32_t>& Services() const;
    // What the SMU does on a service request of the index, before it reports done.
    void OnService(std::uint32_t serviceIndex, std::function<void()> effect);

private:
    void Serve(std::uint32_t serviceIndex);

    SmuRegisterWindows m_windows;
    SpaceBlocks m_smuBlocks{m_windows.Space()};
    std::vector<std::uint32_t> m_services;
    std::map<std::uint32_t, std::function<void()>> m_effects;
};

}  // namespace pravik::sim

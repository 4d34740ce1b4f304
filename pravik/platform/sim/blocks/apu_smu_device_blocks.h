#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/space_blocks.h"
#include "pravik/platform/sim/generations/apu_smu_model.h"

namespace pravik::sim {

// What the device object of a Tezlin-generation APU (Tezlin, Yarrel) reaches itself: the scratch
// register 0x184A of the aperture test, the GPU clock counter (RLC_GPU_CLOCK_COUNT, 0x30E4-0x30E6,
// at the 100 MHz reference) and, in the SMU space, the BIOS service (Mailbox): a write of
// 0xC2100000 requests the service in its bits 16:1 with the argument in 0xC210003C; 0xC2100004 then
// reads 0 until the SMU answers with done (bit 0) and ready (bit 1). The status reads ready at
// start.
//
// Parameters: "scratch_misreads" ({value written: value read back}), "gpu_counter_stopped"
// (false), "service_polls" (reads of the status before the answer, 0) and "service_answers"
// ({service: 0 never answered}).
class ApuSmuDeviceBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kServiceRequest = 0xC2100000;
    static constexpr std::uint32_t kServiceStatus = 0xC2100004;
    static constexpr std::uint32_t kServiceArgument = 0xC210003C;

    ApuSmuDeviceBlocks(ApuSmuModel& gpu, Machine& machine);

    // The services requested, each with its argument.
    Mailbox& Service() { return m_service; }

private:
    SpaceBlocks m_smuBlocks;
    Mailbox& m_service;
};

}  // namespace pravik::sim

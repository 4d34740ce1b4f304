#pragma once

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

// The SMU of a Glent APU as its power-state back end reaches it: the message mailbox (Mailbox)
// with the request in 0x48 (bits 8:1 the message, bit 0 the request) and the handshake in 0x49
// (bit 0 acknowledge, bit 1 done; done at reset), and the SMU registers in the RCU space behind
// 0x40/0x41 (GlentDeviceBlocks): the running firmware version 0x30C and the firmware-upload
// handshake 0x4EC, whose ready (bits 7:0) and started (bits 15:8) fields the SMU fills when it
// takes message 16. Messages 2 and 3 power the QVX block up and down: bit 14 of 0x47 shows it
// powered.
//
// Parameters: "smu_firmware_version" (0x30C at reset, 0), "smu_upload_handshake" (0x4EC after
// message 16, 0x0101), "smu_uploaded_version" (0x30C after message 16; absent: unchanged).
class GlentSmuBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kFirmwareVersion = 0x30C;
    static constexpr std::uint32_t kUploadHandshake = 0x4EC;
    static constexpr std::uint32_t kUploadMessage = 16;

    GlentSmuBlocks(GlentRegisterBlock& gpu, Machine& machine);

    Mailbox& Smu() { return *m_smu; }
    // The version 0x30C reads once message 16 has started an upload.
    void SetUploadedVersion(std::uint32_t version) { m_uploaded = version; }

private:
    Mailbox* m_smu = nullptr;
    std::optional<std::uint32_t> m_uploaded;
};

}  // namespace pravik::sim

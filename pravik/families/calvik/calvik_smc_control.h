#pragma once

#include <cstdint>

#include "pravik/families/shared/smc/smc_message_only_control.h"

// The SMC of a Calvik APU: a message mailbox in MM 0x8D (the message id) and 0x8E (0 while the
// SMC works, then its answer: 1 OK, 0xFF not OK, 0xFE an unknown message, anything else
// non-zero taken as OK), and the option of the next message at SMU 0xE000302C. Nothing else of
// the SMC interface is there: the other operations answer fixed values.
class CCalvikSMCControl : public CSMCMessageOnlyControl {
public:
    explicit CCalvikSMCControl(CGraphicsDevice* device);

    // The option of the next message; always true.
    virtual bool set_cmd_option(std::uint32_t option);

    // The SMC RAM is not reached: a read gives 0, a write does nothing.
    bool ReadSMCRAM(std::uint32_t address, std::uint32_t* value) override;
    bool WriteSMCRAM(std::uint32_t, std::uint32_t) override { return true; }
    bool IsSMCRunning() override { return true; }
    bool SaveAndDisableCAC() override { return true; }
    bool RestoreCAC() override { return true; }
    bool SaveAndDisableLoadtrim() override { return true; }
    bool RestoreLoadtrim() override { return true; }
    // 0, and false.
    bool GetSMCStatusWord(std::uint32_t* value) override;
    bool get_time_in_ulv(std::uint32_t* time) override;

    // What this SMC does not offer: false, writing nothing.
    bool IsSMCAvailable() override { return false; }
    bool DumpFanTable() override { return false; }
    bool get_firmware_header(std::uint32_t*, std::uint32_t) override { return false; }
    bool GetUcodeVersion(std::uint32_t*, std::uint32_t*) override { return false; }
};

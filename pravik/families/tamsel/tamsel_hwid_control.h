#pragma once

#include <cstdint>

#include "pravik/device/controls/hwid_control.h"

// The shader array of Tamsel-family GPUs: active shader quad pipes and SIMDs, counted from the
// disable masks 8788 and 8789 of each shader engine (selected in bits 23:16 of 8203), and the
// stream processors they make. The texts go into the caller's buffer only when they fit with
// their terminator.
class CTamselHWIDControl : public CHWIDControl {
public:
    using CHWIDControl::CHWIDControl;

    bool GetShaderConfig(char* text, std::uint32_t size) override;
    bool GetSIMDConfig(char* text, std::uint32_t size) override;
    bool GetSIMDCount(std::uint32_t* count) override;
    // Tamsel and Farvale family chips only.
    bool GetStreamProcessorCount(std::uint32_t* count) override;
    bool GetCUCount(std::uint32_t* /*count*/) override { return false; }
    bool GetCUConfig(char* /*text*/, std::uint32_t /*size*/) override { return false; }

private:
    struct ActiveUnits {
        std::uint32_t quadPipes = 0;
        std::uint32_t simds = 0;
    };

    ActiveUnits CountActiveUnits();
    std::uint32_t ShaderEngineCount();
};

#pragma once

#include <cstdint>

#include "pravik/device/controls/hwid_control.h"

// The compute units of Gorvale GPUs, counted from the inactive-CU masks 0x226F and 0x2270 of
// each shader array of each shader engine (selected through 0x200B; Ostrel has one engine), 64
// stream processors to a unit. The shader-pipe and SIMD queries are not served; the hardware-id
// word 0x17D8 is read on Ziben only.
class CGVHWIDControl : public CHWIDControl {
public:
    using CHWIDControl::CHWIDControl;

    bool GetShaderConfig(char* /*text*/, std::uint32_t /*size*/) override { return false; }
    bool GetSIMDConfig(char* /*text*/, std::uint32_t /*size*/) override { return false; }
    bool GetSIMDCount(std::uint32_t* /*count*/) override { return false; }
    bool GetStreamProcessorCount(std::uint32_t* count) override;
    bool GetCUCount(std::uint32_t* count) override;
    // "<count> Active CUs"; false as well when the buffer cannot hold it with its terminator.
    bool GetCUConfig(char* text, std::uint32_t size) override;
    bool GetHWConfigRegister(std::uint32_t* value) override;

protected:
    // The register that selects the shader array the masks answer for, and the engines.
    virtual std::uint32_t ArraySelectRegister() const;
    virtual std::uint32_t ShaderEngineCount();
    // The class the Error lines name.
    virtual const char* ClassName() const { return "CGVHWIDControl"; }
};

#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/controls/sdma_control.h"

// The microcode a family loads into its system-DMA engines, as data: the name its log lines
// carry, the words (the same for every engine), their version text and whether the first
// engine's words are listed on the standard output.
struct SDMAUcodeImage {
    const char* className;
    std::span<const std::uint32_t> words;
    const char* version;
    bool listed = true;
};

// An engine's registers: its control register, whose bit 0 is set while the microcode is
// written, and the address and data registers of its microcode RAM (the address moves on by
// itself after every word).
struct SDMAEngineRegisters {
    std::uint32_t control;
    std::uint32_t address;
    std::uint32_t data;
};

// Loads the image into each engine in turn and, for a listed image, lists the first engine's
// words on the standard output, one "[%04d]: 0x%08X" line each; nothing is read back, so the load
// always succeeds.
class CSDMAUcodeControl : public CSDMAControl {
public:
    CSDMAUcodeControl(CGraphicsDevice* device, const SDMAUcodeImage& image,
                      std::span<const SDMAEngineRegisters> engines);

    // The version text, its terminator included, into versionText.
    bool LoadUcode(char* versionText, std::uint32_t size) override;

private:
    void LoadEngine(const SDMAEngineRegisters& engine, bool listed);

    const SDMAUcodeImage& m_image;
    std::span<const SDMAEngineRegisters> m_engines;
};

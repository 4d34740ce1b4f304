#pragma once

#include <cstdint>

#include "pravik/families/shared/device/ddc_gpio_rom_control.h"

// The ROM control of the Ravo chips and their successors: the SPI flash that holds the video
// BIOS through the ROM controller's software-command engine and its read port, and an I2C
// EEPROM on DDC line 0, 1 or 2 of the display connector, bit-banged on the line's open-drain
// pads. While the ROM controller works it owns the flash pins; the take-overs of the pins nest,
// and only the outermost saves and restores the registers.
class CRavoRomControl : public CMekkoRomControl {
public:
    explicit CRavoRomControl(CGraphicsDevice* device);

    CRomControl* Clone() override;
    // Storage 1 (index 0) or 2 (DDC line index 0 to 2); 0 success, 1 failure.
    std::uint32_t Select(std::uint32_t selection, std::uint32_t index) override;
    std::uint32_t MiscFunc(std::uint32_t function, void* data) override;
    void BeginI2CAccess() override;
    void EndI2CAccess() override;
    void BeginFlashAccess() override;
    void EndFlashAccess() override;
    // One to four command bytes and at most 256 data bytes out or in; the bytes moved, 0 when
    // the engine is busy, times out or the lengths do not fit it.
    std::uint32_t SPITransfer(std::uint32_t commandLength, const std::uint8_t* command,
                              std::uint32_t outLength, const std::uint8_t* out,
                              std::uint32_t inLength, std::uint8_t* in) override;
    // Through the read port; the length stays as asked.
    std::uint32_t ReadFlash(std::uint32_t offset, std::uint32_t* length,
                            std::uint8_t* buffer) override;

private:
    struct FlashPinState {
        std::uint32_t romControl = 0;
        std::uint32_t romClock = 0;
        std::uint32_t padMask = 0;
        std::uint32_t padData = 0;
        std::uint32_t padEnable = 0;
        std::uint32_t powerManagement = 0;
        std::uint32_t gpioEnable = 0;
    };

    std::uint32_t SelectFlash(std::uint32_t index);
    std::uint32_t SelectEEPROM(std::uint32_t index);
    std::uint32_t FlashPinMask() const;
    bool EngineFinished();

    std::uint32_t m_ddcSavedEnable = 0;
    std::uint32_t m_ddcSavedData = 0;
    std::uint32_t m_ddcSavedMask = 0;
    FlashPinState m_savedPins;
};

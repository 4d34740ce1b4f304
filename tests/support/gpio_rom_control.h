#pragma once

// The ROM control of a test board whose video BIOS flash and EEPROM hang on a simulated GPU's
// general-purpose pads.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pravik/device/controls/rom_control.h"

namespace pravik::test {

// Dword indices of the pads the GPU drives and of the pads' levels.
inline constexpr std::uint32_t kPadsDriven = 1511;
inline constexpr std::uint32_t kPadsRead = 1513;
inline constexpr std::uint8_t kEepromAddress = 0xA0;

// A board's ROM control: the flash on pads 0-3 (chip select, clock, data to the flash, data
// from it), the EEPROM on pads 4 (SCL) and 5 (SDA). The selection's argument is the flash's
// read unit (0: its page).
class CGpioRomControl : public CRomControl {
public:
    using CRomControl::CRomControl;

    CRomControl* Clone() override { return new CGpioRomControl(*this); }
    std::uint32_t MiscFunc(std::uint32_t /*function*/, void* /*data*/) override { return 1; }
    void BeginI2CAccess() override { ++m_i2cDepth; }
    void EndI2CAccess() override { --m_i2cDepth; }
    void BeginFlashAccess() override { ++m_flashDepth; }
    void EndFlashAccess() override { --m_flashDepth; }

    std::uint32_t Select(std::uint32_t selection, std::uint32_t argument) override
    {
        m_selection = 0;
        if (selection == ROM_SEL_BIOSSTORAGE) {
            m_spiLines = {
                {kPadsDriven, 0, 0}, {kPadsDriven, 1, 0}, {kPadsDriven, 2, 0}, {kPadsRead, 3, 0}};
            if (!IdentifyPart()) {
                return 1;
            }
            m_size = m_pPart->size;
            m_readUnit = argument != 0 ? argument : m_pPart->pageSize;
            m_writeUnit = m_pPart->pageSize;
            m_eraseUnit = m_pPart->sectorSize;
        } else if (selection == ROM_SEL_DDCSTORAGE) {
            m_i2cLines = {
                {kPadsDriven, 4, 0}, {kPadsDriven, 5, 0}, {kPadsRead, 4, 0}, {kPadsRead, 5, 0}};
            m_i2cDelay = 1000;
            m_size = 256;
            m_readUnit = 8;
            m_writeUnit = 8;
            m_eraseUnit = 0;
            m_writeAddress = AddressTemplate({kEepromAddress, 0});
            m_readAddress = AddressTemplate({kEepromAddress, 0, kEepromAddress | 1});
            m_readAddress.startAfter[1] = 1;
        } else {
            return 1;
        }
        m_selection = selection;
        return 0;
    }

    // Hooks entered and not yet left.
    std::uint32_t OpenAccesses() const { return m_i2cDepth + m_flashDepth; }

private:
    static constexpr std::uint32_t kNotSent = 0xFFFFFFFF;

    // The offset's low byte is the second address byte, in its own bit order.
    static I2CAddressTemplate AddressTemplate(const std::vector<std::uint8_t>& bytes)
    {
        I2CAddressTemplate address;
        address.count = static_cast<std::uint32_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), address.bytes.begin());
        address.offsetMap.fill(kNotSent);
        for (std::uint32_t bit = 0; bit < 8; ++bit) {
            address.offsetMap[bit] = 8 + bit;
        }
        return address;
    }
};

}  // namespace pravik::test

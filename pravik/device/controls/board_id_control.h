#pragma once

#include <cstdint>
#include <string>

// The identity of a board as its video BIOS image names it: board name and number (from the
// part number, or from an override text), ASIC type, product name and BIOS version (from the
// string block). The image is a device's image buffer, read, not owned.
class CBoardIDControl {
public:
    CBoardIDControl(const std::uint8_t* image, const std::string* overrideText);

    // The board name starts with 'B' or 'C'.
    bool IsValid();
    std::string GetBoardName();
    std::string GetASICType();
    std::string GetProductName();
    std::string GetBIOSVersion();

private:
    void ReadStrings();

    const std::uint8_t* m_pImage;
    std::string m_BIOSFileName;
    std::string m_BoardName;
    std::string m_ASICType;
    std::string m_ProductName;
    std::string m_BIOSVersion;
    std::uint32_t m_BoardNumber = 0;
    const std::string* m_pOverrideText;
};

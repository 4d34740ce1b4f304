#pragma once

#include <cstdint>

// Reads and writes 32-bit registers by dword index, for drivers that reach a device's
// registers without knowing the device.
class CRegAccess {
public:
    CRegAccess() = default;
    virtual ~CRegAccess() = default;

    CRegAccess(const CRegAccess&) = delete;
    CRegAccess& operator=(const CRegAccess&) = delete;

    virtual std::uint32_t RegRead32(std::uint32_t index) = 0;
    virtual void RegWrite32(std::uint32_t index, std::uint32_t value) = 0;
};

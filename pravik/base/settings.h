#pragma once

#include <cstdint>
#include <string>

// Process-wide last error text: assigned (never appended) where a device lacks a control an
// export group needs; PRAVIK_GetLastErrorMessage copies it out.
extern std::string g_LastErrorMessage;

// Number of PCI buses the PCI device manager scans (buses 0 to g_EndOfBusNo - 1), read when
// the PCI tree is built; PRAVIK_SetPCIBusEnd changes it.
extern std::uint16_t g_EndOfBusNo;

namespace pravik {

// The flags of PRAVIK_Configure; each starts false and, once set, stays set.
struct ConfigurationFlags {
    bool readVBIOSFromFile = false;            // 0x02 g_bReadVBIOSFromFile
    bool smDriverDisabled = false;             // 0x04 m_bSMDriverDisabled
    bool skipRegisterApertureCheck = false;    // 0x08 m_bSkipRegisterApertureCheck
    bool allowULPSDevices = false;             // 0x10 g_bAllowULPSDevices
    bool deleteDevicesOnDeinitialize = false;  // 0x20 g_bDeleteDevicesOnDeinitialize
};

inline constexpr std::uint32_t kConfigReadVBIOSFromFile = 0x02;
inline constexpr std::uint32_t kConfigSMDriverDisabled = 0x04;
inline constexpr std::uint32_t kConfigSkipRegisterApertureCheck = 0x08;
inline constexpr std::uint32_t kConfigAllowULPSDevices = 0x10;
inline constexpr std::uint32_t kConfigDeleteDevicesOnDeinitialize = 0x20;

const ConfigurationFlags& GetConfigurationFlags();

// Sets the flag of every known bit that is set in flags; clears none, ignores other bits.
void SetConfigurationFlags(std::uint32_t flags);

// Directory of the low-level kernel driver; empty means the directory of the running module.
void SetDriverDirectory(const std::string& directory);
const std::string& GetDriverDirectory();

// A non-empty name replaces a device's default video BIOS image file name.
void SetVBIOSImageFileName(const std::string& fileName);
const std::string& GetVBIOSImageFileName();

// A non-empty override replaces the board id taken from the video BIOS image.
void SetBoardIdOverride(const std::string& boardId);
const std::string& GetBoardIdOverride();

}  // namespace pravik

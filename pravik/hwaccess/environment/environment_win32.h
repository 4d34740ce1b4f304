#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/hwaccess/environment/environment.h"

// The library's environment object: timing on the platform's high-resolution counter, the
// system's facts from the platform, the firmware's video BIOS copy, and the display driver's
// answers where a driver is present.
class CEnvironmentWin32 : public CEnvironment {
public:
    CEnvironmentWin32();
    ~CEnvironmentWin32() override = default;

    bool isDriverWattmodeControlSupported(CGraphicsDevice* device) override;
    void Sleep(std::uint32_t milliseconds) override;
    void MicroSecondDelay(std::uint32_t microseconds) override;
    bool isULPSEnabled(CGraphicsDevice* device) override;
    bool EnableULPS(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint32_t value) override;
    // The display driver's key of the device and its values (environment_registry_queries.cpp).
    bool QueryRegistryPath(CGraphicsDevice* device, std::string& key) override;
    bool QueryRegistryEntry(CGraphicsDevice* device, const char* valueName,
                            std::uint32_t* value) override;
    bool QueryDriverReleaseVersion(CGraphicsDevice* device, char* buffer,
                                   std::uint32_t size) override;
    bool GetBIOSVersion(CGraphicsDevice* device, char* buffer, std::uint32_t size) override;
    bool WriteWattmodeTable(CGraphicsDevice* device, const std::uint8_t* table, std::uint32_t size,
                            std::uint32_t writeFlags) override;
    bool SetWMMode(CGraphicsDevice* device, std::uint32_t mode) override;
    bool GetCurrentWMState(CGraphicsDevice* device, std::uint32_t* state) override;
    bool RestartWattmode(CGraphicsDevice* device) override;
    bool GetRomImagefromACPIVFCT(std::uint8_t bus, std::uint8_t devfn,
                                 std::span<std::uint8_t> image) override;
    // Texts of the system's facts; false, the buffer untouched, when the system reports none.
    bool GetProcessorName(char* buffer, std::uint32_t size) override;
    bool GetPhysicalMemoryMB(std::uint32_t* megabytes) override;
    bool GetMemoryPartNumber(char* buffer, std::uint32_t size) override;
    bool GetMotherboardName(char* buffer, std::uint32_t size) override;
    bool GetOSName(char* buffer, std::uint32_t size) override;
    bool GetDisplayMode(char* buffer, std::uint32_t size) override;

private:
    // Ticks per second of the high-resolution counter; 0 when there is none.
    std::int64_t m_CounterFrequency;
};

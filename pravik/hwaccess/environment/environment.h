#pragma once

#include <cstdint>
#include <span>
#include <string>

class CGraphicsDevice;
class CYadxWrapper;
struct sDriverIDInfo;

// What the library asks of the operating system and the display driver, as opposed to the
// hardware itself. One object per process, owned by the tool root.
class CEnvironment {
public:
    virtual ~CEnvironment() = default;

    virtual bool isDriverWattmodeControlSupported(CGraphicsDevice* device) = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    virtual void MicroSecondDelay(std::uint32_t microseconds) = 0;
    virtual bool isULPSEnabled(CGraphicsDevice* device) = 0;
    virtual bool EnableULPS(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint32_t value) = 0;
    virtual bool QueryRegistryPath(CGraphicsDevice* device, std::string& key);
    virtual bool QueryRegistryEntry(CGraphicsDevice* device, const char* valueName,
                                    std::uint32_t* value) = 0;
    virtual bool QueryDriverReleaseVersion(CGraphicsDevice* device, char* buffer,
                                           std::uint32_t size) = 0;
    virtual bool GetBIOSVersion(CGraphicsDevice* device, char* buffer, std::uint32_t size) = 0;
    virtual bool WriteWattmodeTable(CGraphicsDevice* device, const std::uint8_t* table,
                                    std::uint32_t size, std::uint32_t writeFlags) = 0;
    virtual bool SetWMMode(CGraphicsDevice* device, std::uint32_t mode) = 0;
    virtual bool GetCurrentWMState(CGraphicsDevice* device, std::uint32_t* state) = 0;
    virtual bool RestartWattmode(CGraphicsDevice* device) = 0;
    // The video BIOS image that the firmware's VFCT table holds for the function, copied into
    // the start of image (at most its size).
    virtual bool GetRomImagefromACPIVFCT(std::uint8_t bus, std::uint8_t devfn,
                                         std::span<std::uint8_t> image) = 0;
    virtual bool GetProcessorName(char* buffer, std::uint32_t size);
    virtual bool GetPhysicalMemoryMB(std::uint32_t* megabytes);
    virtual bool GetMemoryPartNumber(char* buffer, std::uint32_t size);
    virtual bool GetMotherboardName(char* buffer, std::uint32_t size);
    virtual bool GetOSName(char* buffer, std::uint32_t size);
    virtual bool GetDisplayMode(char* buffer, std::uint32_t size);
    // The display driver's record of the device (all zero when it has none), and its library
    // (null when the environment holds none).
    virtual sDriverIDInfo GetDriverIDInfo(CGraphicsDevice* device);
    virtual CYadxWrapper* GetYadxWrapper();
};

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "pravik/hwaccess/environment/driver_id_info.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"

// The library's environment object: timing on the platform's high-resolution counter, the
// system's facts from the platform, the firmware's video BIOS copy, and the display driver's
// answers where a driver is present.
class CEnvironmentWin32 : public CEnvironment {
public:
    CEnvironmentWin32();
    ~CEnvironmentWin32() override;
    CEnvironmentWin32(const CEnvironmentWin32&) = delete;
    CEnvironmentWin32& operator=(const CEnvironmentWin32&) = delete;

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
    sDriverIDInfo GetDriverIDInfo(CGraphicsDevice* device) override;
    CYadxWrapper* GetYadxWrapper() override { return m_pYadx.get(); }
    int GetAdapterIndex(CGraphicsDevice* device);

    // Loads the escape module afresh when the system has one (version 6 and later).
    void LoadEscapeLibrary();
    // One escape to the driver: 0 when it succeeded, 1 when it failed, 2 for a null target.
    std::uint32_t ExtEscapeAll(const sDriverIDInfo* target, std::uint32_t inSize, const void* in,
                               std::uint32_t outSize, void* out);
    // Whether the display device heads a multi-GPU group.
    bool DetectTandemax(const char* displayName);
    // The location (and driver index) of the group's index-th adapter; false when the driver
    // reports no such entry.
    bool GetTandemaxData(const char* displayName, int index, sDriverIDInfo* out);

private:
    // The library's adapter records, count of them, or none when it cannot list them.
    std::vector<std::uint8_t> AdapterRecords(int* count);
    bool ImportDriverTable(CGraphicsDevice* device, const sDriverIDInfo& record);
    void FreeEscapeLibrary();

    // Ticks per second of the high-resolution counter; 0 when there is none.
    std::int64_t m_CounterFrequency;
    std::unique_ptr<CYadxWrapper> m_pYadx;
    std::map<std::uint32_t, sDriverIDInfo> m_DriverIDMap;
    std::map<std::uint32_t, int> m_HandleMap;
    bool m_bVista = false;
    pravik::platform::ModuleHandle m_hVistaDLL = pravik::platform::kNoModule;
    pravik::platform::display::ExtendedEscapeFunction m_pExtEscape = nullptr;
};

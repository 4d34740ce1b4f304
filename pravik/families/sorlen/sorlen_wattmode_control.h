#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/device/controls/wattmode_control.h"

class CGraphicsDevice;
struct WM_Instance;

// The power-state control of the Sorlen family: the current power-state mode kept in the
// device's scratch register (bits 7:0, valid bit 31; the other bits belong to others), the RLC
// microcode load with its read-back, and DPM on domain 0 (states 0 Low, 1 Medium, 2 High):
// switching it, forcing a state with SMC step messages and the status report. DPM results are
// 0 success (or yes), 1 failure (or no), 2 a domain other than 0.
class CSorlenWattmodeControl : public CWattmodeControl {
public:
    static constexpr std::uint32_t kRLCImageWords = 1024;

    explicit CSorlenWattmodeControl(CGraphicsDevice* device);
    ~CSorlenWattmodeControl() override;

    // The driver's state when the driver serves the device; else the scratch register's mode,
    // recording the table's boot mode there on the first call.
    bool GetWMMode(std::uint32_t* mode) override;
    // The power-state manager's back end of this family is not built: throws
    // std::runtime_error.
    bool SetWMMode(std::uint32_t mode) override;
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                           std::uint32_t detail) override;
    void DumpWattmodeTable(std::ostream& stream) override;
    // The report cut to size - 1 characters and a terminator; false for size 0.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) override;
    std::uint32_t UnForceDPMState(std::uint32_t domain) override;
    std::uint32_t IsForcedDPMState(std::uint32_t domain) override;
    std::uint32_t GetDPMStatus(std::uint32_t domain) override;
    bool IsDPMEnabled(std::uint32_t domain) override;
    bool EnableDPM(std::uint32_t domain, bool enable) override;
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override;
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override;
    // The name cut to size - 1 characters and always terminated.
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t state, char* buffer,
                                std::uint32_t size) override;
    // Loads and verifies the RLC microcode unless the RLC runs and force is false.
    virtual bool LoadRLCMicroCode(bool force);

    // The report's text, whole.
    std::string DPMStatusReport();
    // The words the RLC load writes.
    static std::uint32_t RLCImageWord(std::uint32_t index);

protected:
    // Loads the RLC microcode (not forced) and starts the power-state manager once: from the
    // device's memory pool when the scratch register holds a mode other than the boot mode,
    // afresh otherwise (also when that restore fails). False without a power-state table.
    bool InitializeHardwareManager();
    WM_Instance* GetManagerInstance() const { return m_pInstance; }
    // The RLC stopped, its clocks cleared (returned), the first words of the image written and
    // read back; the address of the first word read back wrong and its value, if any.
    struct RLCMismatch {
        std::uint32_t offset;
        std::uint32_t read;
    };
    std::optional<RLCMismatch> WriteRLCImage(std::uint32_t words, std::uint32_t* clocks);
    // The RLC running on its clocks again; its status logged and cleared.
    void StartRLC(std::uint32_t clocks);

private:
    bool StartHardwareManager(bool restore);

    bool IsSMCRunning();
    bool SendSMC(std::uint32_t message);
    void RecordMode(std::uint32_t scratch, std::uint32_t mode);
    std::uint32_t EngineClockMHz();
    std::uint32_t MemoryClockMHz();
    std::uint32_t VIDValue(std::uint32_t index);

    std::uint32_t m_BootMode = 0;
    WM_Instance* m_pInstance = nullptr;
    bool m_bHwMgrInitialized = false;
};

namespace pravik::sorlen {

// The global power-management lines of the DPM reports of this generation (ACPI, thermal
// protection, ... dynamic GFX clock, in the reports' order), each ON or OFF, between blank
// lines; the families decode the bits their own way.
void WriteGlobalPowerControl(std::ostream& report, const std::array<bool, 11>& on);
// The value's bits under the mask, packed from bit 0 up (a VID of the GPIO pins).
std::uint32_t PackMaskedBits(std::uint32_t value, std::uint32_t mask);
// DPM of domain 0: bit 0 of the general power-management register the family names; other
// domains have none (false, nothing written).
bool IsDPMBitSet(CGraphicsDevice& device, std::uint32_t reg, std::uint32_t domain);
bool SetDPMBit(CGraphicsDevice& device, std::uint32_t reg, std::uint32_t domain, bool enable);
// "Low", "Medium" or "High" of the states 0 to 2 of domain 0, cut to size - 1 characters and
// always terminated (empty for another state).
bool DescribeDPMState(std::uint32_t domain, std::uint32_t state, char* buffer, std::uint32_t size);
// The mode's text from the device's power-state table, after the table is dumped to the Debug
// stream; false without a table.
bool QueryTableMode(CGraphicsDevice& device, char* buffer, std::uint32_t size, std::uint32_t mode,
                    std::uint32_t detail);
// The device's power-state table written to the stream; nothing without a table.
void DumpTable(CGraphicsDevice& device, std::ostream& stream);

}  // namespace pravik::sorlen

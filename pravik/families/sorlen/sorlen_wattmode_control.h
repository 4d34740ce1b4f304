#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "pravik/families/shared/engines/rlc_microcode_loader.h"
#include "pravik/families/shared/power/domain_zero_wattmode_control.h"

class CGraphicsDevice;
class CWattmodeTable;
struct WM_Instance;
struct ZYM_HwMgr;
namespace pravik::power_manager {
class PowerStateRecords;
}

// The power-state control of the Sorlen family: the current power-state mode kept in the
// device's scratch register (bits 7:0, valid bit 31; the other bits belong to others), the RLC
// microcode load with its read-back, and DPM on domain 0 (switch bit 0 of 399, the current
// state in bits 7:4 of 411): forcing a state with SMC step messages and the status report. DPM
// results are 0 success (or yes), 1 failure (or no), 2 a domain other than 0.
class CSorlenWattmodeControl : public CDomainZeroWattmodeControl {
public:
    static constexpr std::uint32_t kRLCImageWords = 1024;

    explicit CSorlenWattmodeControl(CGraphicsDevice* device);
    ~CSorlenWattmodeControl() override;

    // The driver's state when the driver serves the device; else the scratch register's mode,
    // recording the table's boot mode there on the first call.
    bool GetWMMode(std::uint32_t* mode) override;
    // Brings the table entry of the mode's low 16 bits into force through the power-state
    // manager and records the mode; true only when every step succeeded.
    bool SetWMMode(std::uint32_t mode) override;
    // The report cut to size - 1 characters and a terminator; false for size 0.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;
    // Loads and verifies the RLC microcode unless the RLC runs and force is false.
    virtual bool LoadRLCMicroCode(bool force);

    // Starts the power-state manager in the device's memory pool, or takes back the one a
    // mode other than the boot mode left in the pool's save file; true while it is up.
    bool InitializeHardwareManager();
    // Shuts the manager down, only in the boot mode and while the mode flags are set.
    bool DeinitializeHardwareManager();

    // The report's text, whole.
    std::string DPMStatusReport();

protected:
    WM_Instance* GetManagerInstance() const { return m_pInstance; }
    bool IsSMCRunning();
    bool SendSMC(std::uint32_t message);
    // The RLC stopped, its clocks cleared (returned), the image written and read back; the
    // first word read back wrong, if any.
    using RLCMismatch = pravik::rlc::Mismatch;
    using RLCRegisters = pravik::rlc::Registers;
    virtual const RLCRegisters& RLCLayout() const;
    std::optional<RLCMismatch> WriteRLCImage(std::span<const std::uint32_t> image,
                                             std::uint32_t* clocks);
    // The first words of the library's generated RLC image.
    static std::vector<std::uint32_t> GeneratedRLCImage(std::uint32_t words);
    // The RLC running on its clocks again; its status logged and cleared.
    void StartRLC(std::uint32_t clocks);

private:
    // Forced through SMC step messages; each needs the SMC running.
    std::uint32_t ForceDomainState(std::uint32_t state) override;
    std::uint32_t UnForceDomainState() override;
    std::uint32_t IsDomainStateForced() override;
    // 0 while the SMC runs.
    std::uint32_t DomainStatus() override;
    // The device's power-state table; without one an Error line names the operation.
    CWattmodeTable* TableFor(const char* operation);
    // The entry the mode change starts from; false when neither the current nor the boot mode
    // names one.
    bool CurrentEntry(CWattmodeTable& table, std::uint32_t count, std::uint32_t* entry);
    // The state change from the current entry to the target, the mode recorded when it is in
    // force.
    bool ApplyState(ZYM_HwMgr* manager, pravik::power_manager::PowerStateRecords& records,
                    std::uint32_t current, std::uint32_t target);
    std::uint32_t EngineClockMHz();
    std::uint32_t MemoryClockMHz();
    std::uint32_t VIDValue(std::uint32_t index);

    WM_Instance* m_pInstance = nullptr;
    bool m_bInitialized = false;
    std::uint32_t m_BootMode = 0;
};

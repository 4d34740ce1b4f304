#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/device/controls/wattmode_control.h"

class CWattmodeTable;
struct WM_Instance;
struct ZYM_HwMgr;
struct ZYM_PowerState;
namespace pravik::power_manager {
class PowerStateRecords;
}

// The power-state (DPM) control of the Glent and Hobrin APUs, on the power-state manager kept
// in the device's static memory pool. The current mode lives in the scratch register 0x184B
// (bits 7:0, valid bit 31; the other bits belong to others). One DPM controller, 0, with eight
// states in 0x1B8 (force, DPM enable), 0x1A1/0x1A2 (active bits) and 0x19B (current and target
// state). Status results are 0 yes or done, 1 no or failed, 2 a controller other than 0.
class CGlentWattmodeControl : public CWattmodeControl {
public:
    static constexpr std::uint32_t kDPMController = 0;
    static constexpr std::uint32_t kDPMStates = 8;
    static constexpr std::uint32_t kRLCImageWords = 1024;
    // Reads of the SCLK divider's done bit before a wait gives up.
    static constexpr std::uint32_t kSCLKDoneReads = 1000;

    explicit CGlentWattmodeControl(CGraphicsDevice* device);
    // Keeps a mode other than the boot mode in the pool's save file for the next process and
    // deletes the file at the boot mode; the manager stays up in the pool.
    ~CGlentWattmodeControl() override;

    // The driver's state when the driver serves the device; else the scratch register's mode,
    // recording the table's boot mode there when it holds none.
    bool GetWMMode(std::uint32_t* mode) override;
    // Brings the table entry of the mode's low 16 bits into force and records it.
    bool SetWMMode(std::uint32_t mode) override;
    // The table dumped to Debug, then its text of the mode; false without a table.
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                           std::uint32_t detail) override;
    void DumpWattmodeTable(std::ostream& stream) override;
    // The report cut to size - 1 characters and terminated; false for no buffer or size 0.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;
    // The state into bits 2:0 of 0x1B8, then the force bit 3; 1 for an inactive state.
    std::uint32_t ForceDPMState(std::uint32_t controller, std::uint32_t state) override;
    std::uint32_t UnForceDPMState(std::uint32_t controller) override;
    // 0 while a state is forced.
    std::uint32_t IsForcedDPMState(std::uint32_t controller) override;
    std::uint32_t GetDPMStatus(std::uint32_t controller) override;
    // Bit 18 of 0x1B8.
    bool IsDPMEnabled(std::uint32_t controller) override;
    bool EnableDPM(std::uint32_t controller, bool enable) override;
    // Bits 11:9 of 0x19B.
    std::uint32_t GetCurrentDPMState(std::uint32_t controller) override;
    std::uint32_t GetMaxNumDPMStates(std::uint32_t controller) override;
    // "Low", "Medium" or "High" for states 0 to 2, cut to size - 1 characters and terminated;
    // false with an empty text for the other states.
    bool GetDPMStateDescription(std::uint32_t controller, std::uint32_t state, char* buffer,
                                std::uint32_t size) override;
    // Bit 7 of the state's byte of 0x1A1 (states 0-3) or 0x1A2 (states 4-7).
    bool IsDpmStateActive(std::uint32_t controller, std::uint32_t state) override;

    // The SCLK lowered around the RLC load, then the manager taken back from the pool's save
    // file (a mode other than the boot mode) or started afresh; true while it is up.
    virtual bool InitializeHardwareManager();
    // Shuts the manager down, only at the boot mode and while the mode flags are set.
    virtual bool DeinitializeHardwareManager();
    // Loads and verifies the RLC microcode unless the RLC runs and force is false.
    virtual bool LoadRLCMicroCode(bool force);
    // DPM off and the slowest engine clock (divider 127), the old ones kept; false when the
    // divider change is not done within kSCLKDoneReads reads (what was taken is still kept).
    virtual bool SaveSCLK();
    // The divider and DPM enable that SaveSCLK took; an Error line when there are none.
    virtual void RestoreSCLK();

    // The report's text, whole.
    std::string DPMStatusReport();

protected:
    // What the report shows: the DPM features (ACPI bit 1, GEN2 PCIE 4, AVP SCLK 12, IDCT SCLK
    // 13), the engine clock management (SCLK power management off bit 0, dynamic GFX clock 7)
    // and the current and target state indices, from the family's registers.
    struct DPMReportSources {
        std::uint32_t features;
        std::uint32_t engineClockManagement;
        std::uint32_t currentState;
        std::uint32_t targetState;
    };
    virtual DPMReportSources ReadDPMReportSources();

    // The mode change's steps, for a control that changes modes the Glent way.
    // The class name that starts the mode change's lines.
    virtual const char* ModeOwner() const { return "CGlentWattmodeControl"; }
    // Whether a current mode that names no table entry counts as the boot mode (else the
    // change is refused).
    virtual bool UnknownModeIsBoot() const { return false; }
    // The target entry adjusted by the manager's rules before the change.
    virtual void AdjustTarget(ZYM_HwMgr* /*manager*/,
                              pravik::power_manager::PowerStateRecords& /*records*/,
                              std::uint32_t /*target*/)
    {
    }
    // After a change to the boot mode; false when the change must report a failure.
    virtual bool FinishAtBootMode() { return true; }

private:
    // The current mode as the change takes it; none when it names no entry.
    std::optional<std::uint32_t> ModeToChangeFrom(std::uint32_t count);
    // The device's power-state table; without one an Error line names the operation.
    CWattmodeTable* TableFor(const char* operation);
    // The current mode, or the boot mode when it cannot be read.
    std::uint32_t CurrentModeOrBoot(CWattmodeTable& table);
    // From the current entry to the target: the state change, the DPM switch-off of a
    // classification 1 target and the mode recorded.
    bool ChangeState(pravik::power_manager::PowerStateRecords& records, std::uint32_t current,
                     std::uint32_t target);
    // Dynamic state management enabled on the current entry, first disabled when the manager
    // does not know the hardware is there.
    bool PrepareFrom(pravik::power_manager::PowerStateRecords& records, std::uint32_t current);
    // 100 MHz decoder clocks when the state is a video-decode one.
    void SleepDecoderClocks(const ZYM_PowerState& state);
    // The state's decoder clocks; false when they could not be set.
    bool SetDecoderClocks(const ZYM_PowerState& state);
    bool WaitSCLKDone(const char* operation);
    std::uint32_t ReadModifyWrite(std::uint32_t reg, std::uint32_t clear, std::uint32_t set);

    WM_Instance* m_pInstance = nullptr;
    bool m_bInitialized = false;
    // Whether the manager knows the state the hardware is in (restored, or after a change).
    bool m_bManagerInSync = false;
    std::uint32_t m_bootMode = 0;
    bool m_bSCLKSaved = false;
    std::uint32_t m_savedSCLKDivider = 0;
    std::uint32_t m_savedDPMEnable = 0;
};

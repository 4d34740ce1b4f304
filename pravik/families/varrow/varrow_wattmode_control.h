#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/families/shared/smc/smc_dpm_wattmode_control.h"

// The power-state control of the Varrow family: the Gorvale control's modes and microcode,
// with DPM run by the SMC firmware over eight domains (0 SCLK, 1 MCLK, 2 the voltage levels,
// 3 the PCIe link, 4 QVX, 5 QVN, 6 ACP, 7 SAMU). Every DPM operation reads the firmware's
// state in SMC space afresh (enable and forced bits in 0x3F818, level counts, active-level
// masks, current levels, the levels' clocks) and acts through SMC messages; a stopped SMC
// refuses with a Debug line. The unsigned answers are 0 yes (or done) and 1 no (or failed);
// ForceDPMState gives 2 for a domain without a force message. Domains 0, 1 and 3 have a status
// and a forced bit (disabling one with a forced level releases it first); domain 2 counts the
// whole word at 0x3F080, at most kMostVoltageLevels.
class CVarrowWattmodeControl : public CSmcDpmWattmodeControl<CGVWattmodeControl> {
public:
    static constexpr std::uint32_t kDomains = 8;
    static constexpr std::uint32_t kVoltageDomain = 2;
    // The voltage levels' records end where the SCLK levels begin (0x3F134).
    static constexpr std::uint32_t kMostVoltageLevels = 21;

    explicit CVarrowWattmodeControl(CGraphicsDevice* device);

    // ---- Mode change (varrow_wattmode_control_mode.cpp) ----
    // Through the display driver when it runs the power states; otherwise the power-state
    // manager changes from the current entry to the one of the mode's low 16 bits (a current
    // mode that names no entry is refused), a non-boot mode is recorded in the scratch register
    // and announced to the SMC (0x5D), and the boot mode shuts the manager down.
    bool SetWMMode(std::uint32_t mode) override;
    // Nothing to reset on these chips: a Debug line.
    void ResetSMIOStatus() override;

    // ---- DPM (varrow_wattmode_control_dpm.cpp) ----
    // Bits 31:8 of the status word of domain 0, 1 or 3.
    bool GetDPMDomainState(std::uint32_t domain, std::uint32_t* value) override;
    bool ApplyStateAdjustRules(std::uint32_t /*mode*/) override { return false; }
    bool ApplyStateUniqueAdjustRules(std::uint32_t /*mode*/, std::uint32_t* /*adjusted*/,
                                     std::uint32_t* /*fromPrimary*/,
                                     std::uint32_t* /*fromAdjusted*/) override
    {
        return false;
    }

    // ---- Microcode (varrow_wattmode_control_microcode.cpp) ----
    // SMC overrides: S-record records by SMC address, the image accepted when it lies from
    // 0x20000 on without gaps in whole dwords; raw images from 0x20000 to the RAM's end.
    static const SmcSRecordLayout& SmcRecordLayout();
    static bool SmcImageFits(const SmcSRecordImage& image, std::string* reason);
    static constexpr RawSmcImagePlace kRawSmcImage = {0x20000, 0x20000};
    // The chip's built-in MC sequencer tables.
    static const pravik::farvale::McUcodeImage& BuiltInMcUcode();
    bool McUcodeLoadSupported() override;
    // The chip's built-in tables (36 IO-debug pairs, 8067 words), then loaded.
    bool LoadWMLibMcUcode() override;

protected:
    const char* Owner() const override { return "CVarrowWattmodeControl"; }
    const char* NoTableForConfigBits() const override
    {
        return "cannot find valid CWattmodeTable instance.";
    }
    // RLC 0x30C0 run, 0x2008 bit 2 reset, clocks in 0x306A bits 19 and 20, RAM 0x30E2/0x30E3.
    const RLCRegisters& RLCLayout() const override;
    // The 2048-word image ("#30"); none on another device.
    std::span<const std::uint32_t> SelectRLCImage() override;
    // Records from SMC address 0x20000 on, without gaps, in whole dwords.
    bool SmcImageAccepted(const SmcSRecordImage& image, std::string* reason) const override;
    // The process-wide firmware descriptor of the Hirvale back end.
    const SmcFirmwareTarget& SmcFirmware() const override;
    // From 0x20000 to the end of SMC RAM.
    RawSmcImagePlace RawSmcImage() const override { return kRawSmcImage; }

private:
    // The manager's change, and the mode recorded when it succeeded; false when it failed.
    bool ChangeManagerState(ZYM_HwMgr* manager, pravik::power_manager::PowerStateRecords& records,
                            std::uint32_t current, std::uint32_t target, std::uint32_t mode);
    // The manager's state through the Gorvale dump.
    void DumpManagerState(ZYM_PowerState* state);
    // The closing steps on every path after the change began; false when the manager stayed up
    // in the boot mode.
    bool FinishModeChange(pravik::power_manager::PowerStateRecords& records, std::uint32_t target,
                          std::uint32_t boot);
};

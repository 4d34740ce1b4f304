#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"

// The memory-controller control of the Jostra and Kelmo parts: the data and address PHY pads,
// the IO-debug phases, the print-outs and the frame-buffer save file. A null pointer leaves its
// value out; a setter checks every given value before it writes anything.
class CSorlenMcControl : public CSorlenFamilyMcControl {
public:
    explicit CSorlenMcControl(CGraphicsDevice* device,
                              const sorlen_mc::McRegisterTable& table = sorlen_mc::kSorlenTable);

    std::unique_ptr<CMcControl> Clone() override;
    // DLL adjust, EDC and DQ receive phases, receive adjust.
    bool GetAdj(std::uint32_t* dllAdj, std::uint32_t* edcPhase, std::uint32_t* dqPhase,
                std::uint32_t* rxAdj) override;
    bool SetAdj(std::uint32_t* dllAdj, std::uint32_t* edcPhase, std::uint32_t* dqPhase,
                std::uint32_t* rxAdj) override;
    // Transmit phases; WCK and WDQ are not used by this part.
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    // Signed offsets (two's complement); the second is kOffsetDisabled while its pad is off.
    bool GetTRxoffset(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third) override;
    bool SetTRxoffset(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third) override;
    bool GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
    // Clock, address and command come by value and only count as given; dq and qs drive the
    // data PHY's calibration.
    bool SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
    bool GetRcvdc(std::uint32_t* dq, std::uint32_t* qs) override;
    bool SetRcvdc(std::uint32_t* dq, std::uint32_t* qs) override;
    bool GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                  std::uint32_t* qs) override;
    bool SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                  std::uint32_t* qs) override;
    bool GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    // Strengths: N in bits 11:6 and P in bits 5:0 read; N in bits 13:8 and P in bits 5:0 set.
    bool GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool GetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    bool SetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    bool SyncMclkYclk() override;
    // False when the memory controller stays busy.
    bool ResetAsicDll() override;
    bool Help(std::uint32_t flag) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t flag) override;
    // External VREF when mode is not 0; percents 50/70 (data) and 50/60/70 (strobe), offsets
    // 0-15.
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    // 1 save and 2 restore the frame buffer's first 16 KB ("mcl0ad.txt"), 3-5 change
    // MC_ARB_DEBUG between a save and a restore, 6 tells whether it is not all ones.
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

    static constexpr std::uint32_t kOffsetDisabled = 0xFFEEDDCC;

protected:
    // Writes the given transmit phases, each at its D0 and D1 word.
    void WritePhaseDelays(const std::uint32_t* clk, const std::uint32_t* add,
                          const std::uint32_t* cmd, const std::uint32_t* dq,
                          const std::uint32_t* qs);
    // Clock synchronisation and DLL reset after a change of the pads' timing.
    void Retrain();
    // Sets or clears the impedance calibration enables.
    virtual void SetImpedanceCalibration(bool on);
    // Prints the help text, with further delay options after the shared ones.
    static void PrintHelpWith(std::span<const char* const> delays);

private:
    void LatchStrengthSettings();
    std::uint32_t ComputeMemoryClock() const;
    bool SaveFrameBuffer();
    bool RestoreFrameBuffer();
    void PrintSettingRows();
};

#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"

// The memory-controller control of the Jostra and Kelmo parts: the data and address PHY pads of
// the shared PHY layout (GetWdly's WCK and WDQ values are not used; a strength reads as N in
// bits 11:6 and P in bits 5:0 and is set as N in bits 13:8 and P in bits 5:0), the print-outs
// and the frame-buffer save file.
class CSorlenMcControl : public CSorlenFamilyMcControl {
public:
    explicit CSorlenMcControl(CGraphicsDevice* device);

    std::unique_ptr<CMcControl> Clone() override;
    // Configuration item 2: these parts are not probed.
    std::uint32_t MeasuredSizeMb() override { return 0; }
    bool SyncMclkYclk() override;
    // False when the memory controller stays busy.
    bool ResetAsicDll() override;
    bool Help(std::uint32_t flag) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t flag) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    // 1 save and 2 restore the frame buffer's first 16 KB ("mcl0ad.txt"), 3-5 change
    // MC_ARB_DEBUG between a save and a restore, 6 tells whether it is not all ones.
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

protected:
    CSorlenMcControl(CGraphicsDevice* device, const sorlen_mc::McRegisterTable& table,
                     const McLayout& layout);
    // The offset-update strobe and its wait.
    void AfterOffsetChange() override;
    // Prints the help text, with further delay options after the shared ones.
    static void PrintHelpWith(std::span<const char* const> delays);

    bool SaveFrameBuffer() override;
    bool RestoreFrameBuffer() override;
    void ChangeArbiterDebug(std::uint32_t command) override;

private:
    std::uint32_t ComputeMemoryClock() const;
    void PrintSettingRows();
};

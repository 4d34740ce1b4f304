#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/families/shared/mc/mc_ucode_text.h"
#include "pravik/families/shared/smc/smc_srecord_image.h"
#include "pravik/families/sorlen/sorlen_wattmode_control.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

// The power-state control of the Tamsel family: the Sorlen control's modes and DPM, with the
// SMC microcode override from S-record files and the memory controller's sequencer microcode
// (IO-debug pairs, configuration patches by the highest memory clock, the words).
class CWattmodeTable;

class CTamselWattmodeControl : public CSorlenWattmodeControl {
public:
    static constexpr std::size_t kRecordBytes = kSRecordBytes;
    static constexpr std::uint32_t kRLCImageWords = 768;

    explicit CTamselWattmodeControl(CGraphicsDevice* device);
    // Gives the power-state manager its own SMC microcode back when it still uses this
    // control's override.
    ~CTamselWattmodeControl() override;

    // Through the display driver when it runs the power states; otherwise through the
    // power-state manager from the current to the new table entry (low 16 bits of mode), the
    // mode then stored in the scratch register. False for an entry the table does not have, or
    // when the current mode is none of its entries.
    bool SetWMMode(std::uint32_t mode) override;
    // The 768 words of the image, read back; a running RLC only gets its clocks unless forced.
    bool LoadRLCMicroCode(bool force) override;

    bool IsSMCUcodeOverrideSupported() override { return true; }
    // Reads the S-record file whole; only a file that parses cleanly and places firmware bytes
    // repoints the manager's SMC microcode (code from the lowest to the highest address the
    // records fill, the interrupt vectors only when the file has some).
    bool OverrideSMCUcode(const char* file) override;
    bool MCUcodeInUse() override;
    bool LoadWMLibMcUcode() override;
    // Reads the microcode text file whole; only a file that parses cleanly replaces the
    // microcode set and is loaded.
    bool OverrideMCUcode(const char* file) override;
    // Whether the board's memory is GDDR5.
    virtual bool McUcodeLoadSupported();
    // Writes the IO-debug pairs, the configuration patches and the microcode words; false
    // without pairs or words, or when the load does not complete.
    virtual bool LoadMcUcode();

    // The S-record parser (ParseSRecordLine) with this control's log line.
    static bool ParseS19LineToBuffer(std::string_view text,
                                     std::span<std::uint8_t, kRecordBytes> buffer,
                                     std::uint32_t* count);

protected:
    // The power-state manager's SMC firmware images an override replaces: the layout of the
    // S-record text, the images' repointing, their own sections again, and the code one of
    // them uses now, which shows whether the override is in use.
    struct SmcFirmwareTarget {
        SmcSRecordLayout layout;
        void (*repoint)(const ZYM_SmcFirmwareSection* code, const ZYM_SmcFirmwareSection* vectors);
        void (*restore)();
        const std::uint8_t* (*codeInUse)();
    };

    // Whether the firmware an S-record text gave may become the image; otherwise *reason says
    // why not. Every image by default.
    virtual bool SmcImageAccepted(const SmcSRecordImage& /*image*/, std::string* /*reason*/) const
    {
        return true;
    }
    // The class that starts the shared log lines.
    virtual const char* Owner() const { return "CTamselWattmodeControl"; }
    // The words of the configuration patch's Error line when the device has no power-state
    // table.
    virtual const char* NoTableForConfigBits() const
    {
        return "cannot find CWattmodeTable instance.";
    }
    // The manager's images this control overrides.
    virtual const SmcFirmwareTarget& SmcFirmware() const;
    // Ends a microcode load whose words are written; false when it does not complete.
    virtual bool FinishMcUcodeLoad();
    // The RLC image to load; empty when the chip has none (the load then fails).
    virtual std::span<const std::uint32_t> SelectRLCImage();
    // Whether the sequencer's in-use word (IO-debug 0x9F) reads non-zero, logged.
    bool UcodeInUseWordSet();
    // The image becomes the manager's SMC microcode (code and, when not empty, the vectors),
    // kept for the process; the code dumped in lines of 16 bytes. The code section's SMC
    // address is its place in the image unless another is given.
    void InstallSmcImage(std::vector<std::uint8_t> bytes, const SmcSRecordImage::Span& code,
                         const SmcSRecordImage::Span& vectors,
                         std::optional<std::uint32_t> codeAddress = std::nullopt);
    // Steps of the mode change after the records are read (the target and the current mode
    // entries of them); the result flag.
    virtual bool ChangeState(CWattmodeTable& table,
                             pravik::power_manager::PowerStateRecords& records,
                             std::uint32_t current, std::uint32_t target);

    // When the display driver runs the device's power states: its switch to the mode and its
    // restart (*result whether both succeeded), and true; false when the manager is to change.
    bool DriverChangesMode(std::uint32_t mode, bool* result);
    // Dynamic state management enabled when the current mode is the boot mode (its result), and
    // the UPLL of a current video decoder state put to sleep.
    WM_Result LeaveCurrentState(pravik::power_manager::PowerStateRecords& records,
                                std::uint32_t current, std::uint32_t boot);
    // The UPLL of the video decoder put to sleep, failures logged only.
    void SleepDecoderPll();
    // The bus parameters and lanes logged; a failure here ends the report alone.
    void ReportBus(pravik::power_manager::PowerStateRecords& records, std::uint32_t target);
    // The SMIO index back to 0: entry idx's pattern and mask bits become entry 0's.
    void RestoreSmioIndex();
    McUcodeSet& McUcode() { return m_mcUcode; }

private:
    bool SwitchManagerState(pravik::power_manager::PowerStateRecords& records,
                            std::uint32_t current, std::uint32_t target);
    void ProgramMcCfgBits();

    std::unique_ptr<std::vector<std::uint8_t>> m_smcImage;
    // The target m_smcImage was installed into.
    const SmcFirmwareTarget* m_smcTarget = nullptr;
    McUcodeSet m_mcUcode;
};

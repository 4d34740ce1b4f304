#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"
#include "pravik/families/shared/mc/tiled_mc_control.h"

// The memory-controller control of Tamsel-family GPUs (up to four MCDs, each with the
// sub-channels D0 and D1). Its construction identifies the memory (type, vendor, geometry,
// latencies, strobe mode) under the all-MCD selection and gives the caller's selection back;
// the pad and timing operations (the layout in orlin_mc_control.cpp: GetAdj takes DLL adjust,
// EDC and DQ receive phases and receive adjust; GetWdly the write clock and TX DQ delays too;
// strengths hold N in bits 11:6 and P in bits 5:0, set as N in bits 15:8 and P in bits 7:0)
// work under whatever selection is in force. Operations that change the MCD selection give
// MC_CONFIG and the tile select back at their end.
class COrlinMcControl : public CTiledMcControl, private CMcToolPort {
public:
    explicit COrlinMcControl(CGraphicsDevice* device);
    COrlinMcControl(const COrlinMcControl& other);

    std::unique_ptr<CMcControl> Clone() override;
    bool GetChannel(char* text) override;
    bool SetChannel(const char* text) override;

    bool SyncMclkYclk() override;
    bool Help(std::uint32_t showInternal) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t option) override;
    // Commands 6-9 take the offsets in text: 32-bit signed integers, the count (the channel
    // count) first.
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;
    void SetDisplayHold(std::uint32_t enable) override;

    // TX DBI reads as this when the pads hold no offset.
    static constexpr std::uint32_t kNoDbiOffset = kOffsetDisabled;

    std::uint32_t ReadFrameBuffer32(std::uint32_t offsetLow, std::int32_t offsetHigh);
    void WriteFrameBuffer32(std::uint32_t offsetLow, std::int32_t offsetHigh, std::uint32_t value);
    // The usable memory in MB, 0 when the test window fails.
    std::uint32_t ProbeMemorySize() override;
    void RetrainMemory();
    // 1, 2, 4 or 8.
    std::uint32_t GetChannelCount();
    // The MC microcode id, 0 without microcode, and its text (at most 9 bytes).
    bool GetUcodeVersion(std::uint32_t* number, char* text);

    // The training reports: the FA status check (false when it found an error), the EDC
    // counter line (with its header line first when *header is 0), the channel offsets on the
    // console, and the log files "mcframe.log", "mcphase.log" and "mctrainf.log" (false when
    // the file cannot be written).
    bool ReportFAStatus();
    void ReportEDCCounters(const std::uint32_t* header);
    bool ShowChannelOffsets();
    bool LogFrameRegisters();
    bool LogPhaseRegisters();
    bool LogTrainingRegisters();

    // The tuning menu: reads an item and its values, writes the calling program's equivalent
    // command lines to "tunemenu.txt" and runs the program with each option (false for an
    // invalid item or a program name that is no path to an executable file). The input and
    // the runner are seams that tests replace.
    using MenuInput = pravik::mc::MenuInput;
    using ProgramRunner = pravik::mc::ProgramRunner;
    bool TuningMenu(const char* programName);
    void SetTuningMenuSeams(MenuInput input, ProgramRunner runner);
    // The DRAM die temperatures of every MCD to "agtvid.log" and the console; GDDR5 only.
    bool LogDRAMTemperature();

    // One decoded setting of the settings report (termination 1, pad drive 2, hex 3, DRAM
    // drive 4, DRAM termination 5, Vref offset 6, calibration flags 7).
    void PrintSettingText(std::uint32_t code, std::uint32_t flag, std::uint32_t kind);
    // The 4-bit reflected Gray code of value, or with toGray 0 the index whose code it is (16
    // for none).
    static std::int8_t GrayCode4(std::int8_t toGray, std::int8_t value);

    using OffsetField = pravik::mc::OffsetField;
    using SubChannelOffsets = pravik::mc::SubChannelOffsets;
    using ChannelOffsets = pravik::mc::ChannelOffsets;

    const char* MemoryType() const { return m_memory.typeName; }
    const char* MemoryVendor() const { return m_memory.vendorName; }

    // What the construction read: the memory's type, vendor, geometry, latencies and strobe
    // mode.
    struct MemoryConfiguration : pravik::mc::McModeSettings {
        std::uint32_t bankBits = 0;
        std::uint32_t rankBit = 0;
        std::uint32_t channelCode = 0;
        std::uint32_t strobeModeRegister = 0;
        std::uint32_t strobeMode = 0;  // 0 none, 1 LOW, 2 HIGH
        char typeName[6] = {};
        char vendorName[9] = {};
    };
    const MemoryConfiguration& Memory() const { return m_memory; }

protected:
    void AfterTimingChange() override;
    void AfterRegisterListWrite() override;
    void AfterOffsetChange() override;
    bool SaveFrameBuffer() override;
    bool RestoreFrameBuffer() override;
    void ChangeArbiterDebug(std::uint32_t command) override;

private:
    void ReadMemoryConfiguration();
    void DecodeMemoryVendor(std::uint8_t code);
    void DecodeModeRegisters(std::uint32_t mr0, std::uint32_t mr2);
    bool IsType(const char* name) const;
    void SettleAfterTuning();
    void SaveSelection();
    void RestoreSelection();
    void SelectMcd(std::uint32_t mcd);
    void SelectAllMcds();

    // The register catalogue.
    void ChooseRegisterTables();

    // The console tools' access.
    std::uint32_t ToolRead(std::uint32_t reg) override;
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override;
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override;
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override;
    void ToolSelectMcd(std::uint32_t mcd) override;
    void ToolSelectAllMcds() override;
    void ToolSaveSelection() override;
    void ToolRestoreSelection() override;
    std::uint32_t ToolChannelCount() override;
    void ToolDelay(std::uint32_t microseconds) override;

    // The numbered functions.
    bool SwitchReplayOff();
    bool SetChannelOffsets(std::uint32_t mode, const char* values);
    void SetChannelOffset(std::uint32_t mode, std::uint32_t entry, std::int32_t value);
    void SetDisplayActive(bool active);
    bool RunMemoryPatternTest(std::uint32_t mode, std::uint32_t passes);

    // The reports.
    void SelectReportMcd(std::uint32_t mcd);

    // The settings report.
    std::uint32_t DramTerminationOhms(std::uint32_t flag) const;
    void PrintStrobeMode();
    void PrintTrainingOffsets();
    void PrintDelays(bool offsetsOnly);
    void PrintStrengthsAndVrefs();
    void PrintDramSettings(bool offsetsOnly);
    void PrintDramVref();

    // The configuration.
    bool GetGeometryItem(std::uint32_t item, std::uint32_t* value);
    bool SetGeometryItem(std::uint32_t item, std::uint32_t value);

    MemoryConfiguration m_memory;
    // Of the last report that read the clocks, 10 kHz units.
    std::uint32_t m_memoryClock = 0;
    std::uint32_t m_engineClock = 0;
    pravik::mc::TuningMenuSeams m_tuningMenuSeams = pravik::mc::ConsoleTuningMenuSeams();
};

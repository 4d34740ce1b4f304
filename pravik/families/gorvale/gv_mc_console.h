#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_console_screens.h"

class CGraphicsDevice;

// What the Gorvale memory-controller console tools read of the control's identification.
struct GVMcMemoryFacts : McConsoleFacts {
    bool borrak = false;
    std::uint32_t deviceId = 0;
    std::uint32_t columnBits = 0;
    std::uint32_t rowBits = 0;
    // The register of the strobe mode.
    std::uint32_t strobeModeRegister = 0;
    std::uint32_t asicCasLatency = 0;
    std::uint32_t dramCasLatency = 0;
    std::uint32_t asicWriteLatency = 0;
    std::uint32_t dramWriteLatency = 0;
    std::uint32_t asicBurstCode = 0;
    std::uint32_t dramBurstCode = 0;
    std::uint32_t dramWriteRecovery = 0;
    std::uint32_t initMccSelect = 0;
};

// The Gorvale memory-controller control as its console tools use it: the tool port (registers,
// IO-debug words, MCD selection, channel count) and the control's core operations.
class CGVMcConsoleHost : public CMcConsolePort {
public:
    virtual GVMcMemoryFacts MemoryFacts() = 0;
    // The physical channel numbers of the configured channels, in order, at most 12.
    virtual std::vector<std::uint32_t> ActiveChannels() = 0;
    virtual std::uint32_t McdCount() = 0;
    virtual std::uint32_t MccCount() = 0;
    // The MC_SHARED_CHMAP channel code of a count, 99 for none.
    virtual std::uint32_t ChannelCountCode(std::uint32_t channels) = 0;
    // The Borrak name of a channel (tile x 3 + sub-channel).
    virtual std::string ChannelName(std::uint32_t channel) = 0;
    virtual std::uint32_t DetectMemorySize() = 0;
    // Waits, bounded, for an idle memory controller.
    virtual void WaitForMcIdle() = 0;
    // The microcode code and its text ("0.52, 5").
    virtual std::uint32_t McUcodeVersion(std::string* text) = 0;
    // The signed read DLL delay, 0 for off.
    virtual std::int8_t ReadDllDelay() = 0;
    virtual void RunTraining() = 0;
    // A receive-control register and its three copies.
    virtual void WriteRegAndMirrors(std::uint32_t reg, std::uint32_t value) = 0;
    // Looks the part up and keeps vendor and part number in the control; the part, empty for
    // none, and the vendor's name.
    virtual std::string LookupGddr5PartNumber(std::uint32_t vendor, std::uint32_t revision,
                                              std::uint32_t density, std::string* vendorName) = 0;
    // The first 16 KB of video memory into the control's save area, and back.
    virtual void SaveFrameBufferStart() = 0;
    virtual void RestoreFrameBufferStart() = 0;
    // The library environment's delay, for the mode-register readout.
    virtual void EnvironmentDelay(std::uint32_t microseconds) = 0;

protected:
    ~CGVMcConsoleHost() = default;
};

// The console tools of the Gorvale memory-controller control: configuration keys, help,
// settings and AC parameters, the GDDR5 functions with the training logs and the device
// readout, the miscellaneous functions with the frame-buffer save and the tuning menu, GECC and
// the DMA copy. Text goes to standard output; the tuning menu's input and runner are seams.
class CGVMcConsole final : public CMcConsoleScreens {
public:
    explicit CGVMcConsole(CGVMcConsoleHost& host);

    bool GetConfig(std::uint32_t key, std::uint32_t* value);
    bool SetConfig(std::uint32_t key, std::uint32_t value);
    // A null name prints the parameters; a name asks for its new value on standard input.
    bool DisplayAcParams(const char* name);

    bool GetGECC(std::uint32_t* state);
    bool SetGECC(std::uint32_t state);
    // Chunks of 1 to 0x200000 bytes; false for a short copy or a wait that timed out.
    bool MemoryCopyDMA(std::uint32_t source, std::uint32_t chunk, std::uint32_t destination,
                       std::uint32_t count);

    // Bit j of the value to bit (map >> 3j) & 7.
    static std::uint32_t RemapByteBits(std::uint32_t value, std::uint32_t map);
    // The strobe-mode TX delay fields of a register.
    static std::uint32_t DecodeTxDelay(std::uint32_t x);

private:
    const McConsoleFacts& Facts() const override { return m_memory; }
    std::uint32_t WriteBitsBack(std::uint32_t reg, unsigned high, unsigned low,
                                std::uint32_t value);
    void SelectChannel(std::uint32_t channel);

    // Configuration keys.
    bool SetGeometry(std::uint32_t key, std::uint32_t value);
    bool SetChannelCount(std::uint32_t value);

    // The settings display: the strobe or speed mode line of the head, and the rows, the pads
    // with their termination and drive cells, the VREFs with their percentages.
    void FormatPadSetting(std::uint32_t value, std::uint32_t kind, std::uint32_t mode);
    std::uint32_t UcodeRevision() override;
    std::uint32_t StrobeVrefWord() override { return Read(m_memory.strobeModeRegister); }
    void PrintSpeedModeLine() override;
    void PrintTerminationCell(std::uint32_t code, std::uint32_t side) override;
    void PrintDriveCell(std::uint32_t code, std::uint32_t side) override;
    void PrintReadTrainingCell() override;
    void PrintStrengths() override;
    std::uint32_t GetVrefPercent(bool strobe);
    // The low bits of each strength field the part leaves unused.
    unsigned UnusedStrengthBits() const;
    void PrintVrefs() override;

    // The GDDR5 functions.
    bool PrintEdcTestSummary(std::uint32_t unit, std::uint32_t selector) override;
    bool SetChannelOffsets(std::uint32_t kind, const std::int32_t* params) override;
    bool PrintChannelOffsets() override;
    pravik::mc::McLogLayout LogLayout() override { return {m_host.McdCount(), 6}; }
    bool LogDramTemperatures() override;
    bool ReportUcodeVersion(std::uint32_t* out, std::int32_t* params,
                            std::size_t textBytes) override;

    // The device readout.
    std::uint32_t ReadGddr5ModeData(std::uint32_t channel, std::uint32_t mode);
    std::uint32_t ReadGddr5Capture(std::uint32_t channel, std::uint32_t mode);
    bool PrintGddr5Information() override;

    // The miscellaneous functions.
    bool PrintFaStatus() override;
    std::uint32_t ConfigurationField() override;
    void SaveFrameBufferArea() override { m_host.SaveFrameBufferStart(); }
    void RestoreFrameBufferArea() override { m_host.RestoreFrameBufferStart(); }

    // GECC.
    // The frame buffer's first 16 MB unit.
    std::uint32_t FrameBufferBase();
    void SetFrameBufferTop(std::uint32_t sizeMb);
    void TurnGeccOn(bool wide);
    void TurnGeccOff(bool wide);
    void FillMemory(std::uint32_t sizeMb);

    CGVMcConsoleHost& m_host;
    GVMcMemoryFacts m_memory;
};

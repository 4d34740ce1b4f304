#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_console_screens.h"

class CGraphicsDevice;

// What the Farvale memory-controller console tools read of the control's identification.
struct FVMcMemoryFacts : McConsoleFacts {
    std::uint32_t vrefMiscRegister = 0;
    std::uint32_t timingCasLatency = 0;
    std::uint32_t casLatency = 0;
    std::uint32_t timingWriteLatency = 0;
    std::uint32_t writeLatency = 0;
    std::uint32_t seqBurstLengthLog2 = 0;
    std::uint32_t burstLengthLog2 = 0;
    std::uint32_t writeRecovery = 0;
    std::array<std::uint32_t, 3> channelAddressBits = {};
};

// The Farvale memory-controller control as its console tools use it: the tool port (registers,
// IO-debug words, MCD selection, channel count) and the control's core operations.
class CFVMcConsoleHost : public CMcConsolePort {
public:
    virtual FVMcMemoryFacts MemoryFacts() = 0;
    virtual void RunTraining() = 0;
    // The fixed read-training value, 0 for automatic training.
    virtual std::int8_t GetFixedRxTraining() = 0;
    // Sets the control's vendor name for the id and answers it.
    virtual std::string SetVendorName(std::uint32_t id) = 0;
    virtual void SetPartNumber(const std::string& part) = 0;
    // The first 16 KB of video memory for the frame-buffer save modes 0 and 1.
    virtual std::vector<std::uint32_t>& ScratchBuffer() = 0;

protected:
    ~CFVMcConsoleHost() = default;
};

// The console tools of the Farvale memory-controller control: help, settings and AC
// parameters, the DMA copy, channel lookup, performance counters and replay, the GDDR5
// functions with their reports, and the miscellaneous functions with the frame-buffer save and
// the tuning menu. Text goes to standard output; the tuning menu's input and runner are seams.
class CFVMcConsole final : public CMcConsoleScreens {
public:
    explicit CFVMcConsole(CFVMcConsoleHost& host);

    bool DisplayAcParams();

    // Chunk at most 0x200000 bytes; false when fewer bytes were issued than asked or a wait for
    // the engine timed out.
    bool MemoryCopyDMA(std::uint32_t source, std::uint32_t chunk, std::uint32_t destination,
                       std::uint32_t count);
    bool GetAddressChannel(std::uint32_t address, std::uint32_t* channel);
    bool SetupPerfCounters(std::uint32_t mode);
    // 26 words: six pairs and a sum of each of the two counter sets.
    bool ReadPerfCounters(std::uint32_t mode, std::uint32_t* record);
    bool SetReplay(bool enable);

    // The 4-bit reflected Gray code of value, or with toGray false the index whose code the low
    // byte is (16 for none).
    static std::int8_t ConvertGrayCode(bool toGray, std::uint8_t value);

private:
    const McConsoleFacts& Facts() const override { return m_memory; }

    // The settings display.
    void PrintPadSetting(std::uint32_t code, std::uint32_t flag, std::uint32_t kind);
    std::uint32_t UcodeRevision() override;
    std::uint32_t StrobeVrefWord() override { return m_memory.vrefMiscRegister; }
    void PrintTerminationCell(std::uint32_t code, std::uint32_t side) override;
    void PrintDriveCell(std::uint32_t code, std::uint32_t side) override;
    void PrintReadTrainingCell() override;
    void PrintStrengths() override;
    void PrintVrefs() override;

    // The GDDR5 functions.
    void SelectMcd(std::uint32_t mcd);
    bool SetChannelOffsets(std::uint32_t kind, const std::int32_t* params) override;
    bool PrintEdcTestSummary(std::uint32_t unit, std::uint32_t selector) override;
    bool PrintChannelOffsets() override;
    pravik::mc::McLogLayout LogLayout() override { return {}; }
    bool LogDramTemperatures() override;
    bool ReportUcodeVersion(std::uint32_t* out, std::int32_t* params,
                            std::size_t textBytes) override;
    bool PrintGddr5Information() override;
    std::uint32_t ReadDramInfoWord(std::uint32_t channel, std::uint32_t mode);
    // The part number (empty: none), also given to the control, and the vendor's name.
    std::string DecodeGddr5Part(std::uint32_t vendor, std::uint32_t revision, std::uint32_t density,
                                std::string* vendorName);

    // The miscellaneous functions.
    bool PrintFaStatus() override;
    std::uint32_t ConfigurationField() override;
    void SaveFrameBufferArea() override;
    void RestoreFrameBufferArea() override;

    CFVMcConsoleHost& m_host;
    CGraphicsDevice* m_pDevice;
    FVMcMemoryFacts m_memory;
};

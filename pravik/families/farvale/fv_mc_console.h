#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/mc_console_screens.h"
#include "pravik/families/shared/mc/mc_training_logs.h"

class CGraphicsDevice;

// What the Farvale memory-controller console tools read of the control's identification.
struct FVMcMemoryFacts : McConsoleFacts {
    // 0: no strobe mode; 1 LOW, 2 HIGH.
    std::uint32_t vrefMiscSelect = 0;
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

// A register of the GDDR5 init list with the value it read.
struct FVMcListedRegister {
    const char* name;
    const char* category;
    std::uint32_t value;
};

// The Farvale memory-controller control as its console tools use it: the tool port (registers,
// IO-debug words, MCD selection, channel count) and the control's core operations.
class CFVMcConsoleHost : public CMcConsolePort {
public:
    virtual FVMcMemoryFacts MemoryFacts() = 0;
    virtual std::uint32_t ReadFB32(std::uint32_t offset) = 0;
    virtual void WriteFB32(std::uint32_t offset, std::uint32_t value) = 0;
    virtual void RunTraining() = 0;
    virtual void SetDisplayFetch(bool enable) = 0;
    // The fixed read-training value, 0 for automatic training.
    virtual std::int8_t GetFixedRxTraining() = 0;
    // Sets the control's vendor name for the id and answers it.
    virtual std::string SetVendorName(std::uint32_t id) = 0;
    virtual void SetPartNumber(const std::string& part) = 0;
    // The GDDR5 init list's registers that the register table names, in list order, read in
    // the selection in force.
    virtual std::vector<FVMcListedRegister> ReadGddr5InitList() = 0;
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

    bool Gddr5Functions(std::uint32_t function, std::uint32_t* value, std::uint32_t* args);
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, const char* text) override;
    // Modes: 0 save to the scratch buffer, 1 restore from it, 2 save to "mcl0ad.txt", 3 load
    // from it, other modes pulse the display controllers.
    bool SaveRestoreFramebuffer(std::int8_t mode);

    // The 4-bit reflected Gray code of value, or with toGray false the index whose code the low
    // byte is (16 for none).
    static std::int8_t ConvertGrayCode(bool toGray, std::uint8_t value);

private:
    const McConsoleFacts& Facts() const override { return m_memory; }
    bool StrobeMode() const;

    // The settings display: the strobe-mode line of the head, and the rows.
    void PrintPadSetting(std::uint32_t code, std::uint32_t flag, std::uint32_t kind);
    void PrintGddr5HeadLine() override;
    void PrintPads() override;
    void PrintYclkEdges() override;
    void PrintDelays() override;
    void PrintStrengths() override;
    void PrintVrefs() override;
    void PrintDramPads() override;
    void PrintDramVref() override;

    // The GDDR5 functions.
    void SelectMcd(std::uint32_t mcd);
    bool SetChannelOffsets(std::uint32_t kind, const std::uint32_t* args);
    bool ListGddr5Registers(std::uint32_t* value);
    bool SetDramVrefExternal();
    bool ReadDramVref(std::uint32_t* args);

    // The reports.
    bool EDCTest(std::uint32_t mode, const std::uint32_t* selector);
    bool LogDRAMTemperature();
    bool ShowGddr5Info();
    std::uint32_t ReadDramInfoWord(std::uint32_t channel, std::uint32_t mode);
    // The part number (empty: none), also given to the control, and the vendor's name.
    std::string DecodeGddr5Part(std::uint32_t vendor, std::uint32_t revision, std::uint32_t density,
                                std::string* vendorName);

    // The miscellaneous functions.
    FrameBufferAccess FrameBuffer();
    bool SaveFrameBufferFile();
    bool LoadFrameBufferFile();
    void PulseDisplayControllers();
    bool ChangeScrambling(std::uint32_t set, std::uint32_t clear);
    bool ShowFaStatus();
    void StressFramebuffer(std::uint32_t mode, std::uint32_t repetitions);

    CFVMcConsoleHost& m_host;
    CGraphicsDevice* m_pDevice;
    FVMcMemoryFacts m_memory;
};

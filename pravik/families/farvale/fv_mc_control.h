#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pravik/families/farvale/fv_mc_register_tables.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"
#include "pravik/families/shared/mc/tiled_mc_control.h"

// The memory-controller control of Farvale-family GPUs (up to four MCDs behind MC_CONFIG and,
// on Quist chips, the tile select 0x828). Its construction identifies the memory (type,
// vendor, geometry, latencies, strobe mode, power state) under the all-MCD selection and gives
// the caller's selection back. The pad and timing operations reach whatever MCDs the selection
// in force addresses; every operation that changes the selection gives it back at its end. The
// class is split by tool group over the sources fv_mc_control*.cpp.
class CFVMcControl : public CTiledMcControl {
public:
    explicit CFVMcControl(CGraphicsDevice* device);
    CFVMcControl(const CFVMcControl& other) = default;

    std::unique_ptr<CMcControl> Clone() override;
    // Two characters per channel (letter the MCD, digit the sub-channel); empty with 64-bit
    // channels.
    bool GetChannel(char* text) override;
    // "1", "2", "4" or "8" set the channel count; else 1, 2, 4 or 8 pairs A-D and 0-2 map the
    // channels (checked whole before anything is written). The first 16 KB of video memory
    // are kept.
    bool SetChannel(const char* text) override;

    // Items 6, 7, 9 and 10 also rescale the memory size in dword 0x150A by the change.
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    // The megabytes that answer; 0 when the test block fails or the geometry claims more than
    // the probe can mark.
    std::uint32_t ProbeMemorySize() override;

    // Clock sync and Vref (fv_mc_control_clocks.cpp).
    bool SyncMclkYclk() override;
    bool GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset, std::uint32_t* qsPercent,
                    std::uint32_t* qsOffset) override;

    // The training, delay and reference tools (fv_mc_control_training.cpp): display memory
    // fetch on (1) or off (0), the sequencer's training, the DRAM DLL reset, the fixed read
    // training, the memory power state (0x7F with the SMC stopped), the phase delays ('W' the
    // transmit phases, else the receive ones; 0x7F leaves a delay alone), the fixed read-training
    // value (0: automatic), a signed offset (fields 1-6), the internal Vref (step -8 to 7) and
    // the DRAM Vref offset.
    void SetDisplayHold(std::uint32_t enable) override;
    void ApplyOffsetChanges() override;
    void ResetMemoryDll() override;
    void RestartReadDll() override;
    bool GetMemoryModuleCode(std::uint32_t* state) override;
    bool SetDelayCodes(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                       std::int8_t d5, char mode) override;
    std::int8_t GetReadDelayCode() override;
    bool SetOffset(std::int32_t value, std::uint8_t field) override;
    bool SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t step) override;
    bool SetDramVrefCode(std::uint32_t offset) override;
    bool GetChipName(char* text) override;

    // Calibration through the data-PHY flags: the data value (dq) is needed, the first three
    // arguments carry none.
    bool SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
    // Write delays 0-15; with MC_IO_PAD_CNTL bit 16 the phases are taken as Gray codes (the
    // caller's variables get the plain values).
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;

    // What the construction found.
    struct MemoryIdentity {
        std::uint32_t rowBits = 0;
        std::uint32_t columnBits = 0;
        std::uint32_t bankBits = 0;
        std::uint32_t rankBit = 0;
        std::uint32_t channelCode = 0;
        std::uint32_t vrefMiscRegister = 0;
        std::uint32_t vrefMiscSelect = 0;  // 0 none, 2 MC_SEQ_MISC5, 1 MC_SEQ_MISC6
        std::uint32_t modeRegister0 = 0;
        std::uint32_t modeRegister1 = 0;
        std::uint32_t modeRegister2 = 0;
        std::uint32_t casLatency = 0;
        std::uint32_t writeLatency = 0;
        std::uint32_t burstLengthLog2 = 0;
        std::uint32_t writeRecovery = 0;
        std::uint32_t timingCasLatency = 0;
        std::uint32_t timingWriteLatency = 0;
        std::uint32_t seqBurstLengthLog2 = 0;
        std::uint8_t channelAddressBits[3] = {};
        std::uint8_t bankAddressBits[5] = {};
        std::uint8_t powerStateByte = 0;
        char chipName[10] = {};
        char memoryTypeName[6] = {};
        char vendorName[9] = {};
        char partNumber[15] = {};
    };
    const MemoryIdentity& Memory() const { return m_memory; }
    bool IsGddr5() const;
    // The GDDR5 init register list; empty for the other memory types.
    std::span<const McInitListEntry> InitList() const { return m_initList; }

    // One MCD by its table selector (0x000-0x300) or all (0xF); a CMcdSelectionScope over
    // Selection() gives the caller's selection back.
    void SelectMcd(std::uint32_t mcdSelect) const;
    // The clock sync of the write-delay setter: leaves every MCD selected.
    bool SyncMclkYclkBroadcast();
    // SetConfig with the first 16 KB of video memory kept and every MCD written.
    bool SetConfigPreservingFB(std::uint32_t item, std::uint32_t value);
    // A register (space 1) or IO-debug word (space 3) with the copies that hold the same value.
    void WriteMirrored(std::uint32_t address, std::uint32_t value, std::uint8_t space);
    // 1, 2, 4 or 8.
    std::uint32_t GetChannelCount() const;

    // The console tools (fv_mc_control_tools.cpp, over CFVMcConsole): help, settings and AC
    // parameters, the DMA copy (chunk 1 to 0x200000 bytes), channel lookup, performance counters
    // and replay, the GDDR5 functions (the argument block as u32 words behind text) and the
    // miscellaneous functions (extra: the calling program's name), with the frame-buffer save by
    // mode and the tuning menu's seams.
    bool Help(std::uint32_t showInternal) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t option) override;
    bool MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkSize, std::uint32_t destination,
                       std::uint32_t count) override;
    bool AddressToChannel(std::uint32_t address, std::uint32_t* channel) override;
    bool SelectPerfCounterEvent(std::uint32_t mode) override;
    bool ReadPerfCounters(std::uint32_t mode, std::uint32_t* record) override;
    bool SetReplay(std::uint32_t enable) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;
    bool SaveRestoreFramebuffer(std::int8_t mode);
    void SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams);

protected:
    void AfterTimingChange() override;
    void AfterDelayChange() override;
    void AfterOffsetChange() override;
    void AfterRegisterListWrite() override;

private:
    void IdentifyMemory();
    void ReadGeometry();
    void ReadTimingSet();
    void ChooseRegisterTables();
    void NameChip();
    void SettleAfterSync();
    void RunTrainingOnEveryMcd();
    void SetTransmitPhases(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                           std::int8_t d5);
    void SetReceivePhases(std::int8_t d1, std::int8_t d2, std::int8_t d3);
    void SetReadTraining(std::int8_t d3);
    void WriteReceiveControls(std::uint32_t value);
    void WriteTransmitControls(std::uint32_t value);
    void PulseStrengthLoad(std::uint32_t first, std::uint32_t second);

    std::span<const McInitListEntry> m_initList;
    MemoryIdentity m_memory;
    // Of the last AC-parameter display, 10 kHz units.
    std::uint32_t m_memoryClock = 0;
    std::uint32_t m_engineClock = 0;
    // The console tools' frame-buffer save modes 0 and 1, and the tuning menu's seams.
    std::vector<std::uint32_t> m_scratchBuffer;
    pravik::mc::TuningMenuSeams m_tuningMenuSeams = pravik::mc::ConsoleTuningMenuSeams();

    friend class CFVMcControlConsoleHost;
};

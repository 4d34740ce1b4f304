#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pravik/families/gorvale/gv_mc_register_tables.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mc_phase_settings.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"
#include "pravik/families/shared/mc/tiled_mc_control.h"

// The memory-controller control of Gorvale-family GPUs: up to four MCCs behind dword 0x800
// (write mask bits 3:0, read select bits 5:4) and up to six MCDs behind dword 0x828 (write mask
// bits 5:0, read select bits 10:8). Its construction identifies the memory (type, vendor,
// geometry, latencies, strobe mode, DPM state, reference clock) and gives the caller's selection
// back. Operations that change a select give it back at their end. The class is split by tool
// group over the sources gv_mc_control*.cpp.
class CGVMcControl : public CTiledMcControl {
public:
    explicit CGVMcControl(CGraphicsDevice* device);
    CGVMcControl(const CGVMcControl& other) = default;

    // The most channels and MCD tiles the tables and records hold.
    static constexpr std::uint32_t kMaximumChannels = 12;
    static constexpr std::uint32_t kMaximumTiles = 6;
    // Dwords of the frame-buffer save area.
    static constexpr std::uint32_t kFrameBufferSaveDwords = 16385;

    std::unique_ptr<CMcControl> Clone() override;

    // Channel selection (gv_mc_control_channels.cpp): two characters per channel in interleave
    // order (Borrak names by tile and sub-channel, else a letter and a digit); untouched with
    // 64-bit channels. SetChannel takes a count ("1" to "12") or an order.
    bool GetChannel(char* text) override;
    bool SetChannel(const char* text) override;

    // The megabytes that answer; 0 when the test block fails.
    std::uint32_t ProbeMemorySize() override;
    bool GetChipName(char* text) override;

    // Clocks, DLLs, phases and VREF (gv_mc_control_training.cpp).
    bool SyncMclkYclk() override;
    bool GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset, std::uint32_t* qsPercent,
                    std::uint32_t* qsOffset) override;
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    // The microcode's retraining; nothing without MC microcode.
    void ApplyOffsetChanges() override;
    void ResetMemoryDll() override;
    void RestartReadDll() override;
    // 'W' the write phases (clock, address, command, data, DBI), else the read phases (data,
    // DBI/EDC, read DLL setting 0-15 or 0x3F off); 0x7F leaves an item alone.
    bool SetDelayCodes(std::int8_t a1, std::int8_t a2, std::int8_t a3, std::int8_t a4,
                       std::int8_t a5, char direction) override;
    // The read DLL delay (70-145 for settings 0-15), 0 when the read DLL is not in use; as a
    // byte.
    std::int8_t GetReadDelayCode() override;
    std::uint8_t GetReadDllDelay();
    // Items 1, 2, 4, 5 (DQ, magnitude at most 255) and 3, 6 (DBI, at most 63).
    bool SetOffset(std::int32_t value, std::uint8_t item) override;
    bool SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t offset) override;
    bool SetDramVrefCode(std::uint32_t offset) override;

    // Address map, display requests, DPM state, counters and the memory PLL's spread spectrum
    // (gv_mc_control_counters.cpp).
    bool AddressToChannel(std::uint32_t address, std::uint32_t* channel) override;
    void SetDisplayHold(std::uint32_t enable) override;
    // 127 when the SMC is not running.
    bool GetMemoryModuleCode(std::uint32_t* state) override;
    bool SelectPerfCounterEvent(std::uint32_t mode) override;
    // 26 words: six counter pairs and their sum, twice.
    bool ReadPerfCounters(std::uint32_t kind, std::uint32_t* record) override;
    bool SetReplay(std::uint32_t enable) override;
    bool GetMCLKPLLSpreadSpectrumStatus(std::uint32_t* status) override;
    bool SetMCLKPLLSpreadSpectrumStatus(std::uint32_t status) override;
    bool GetMCLKPLLSpreadSpectrum(std::uint32_t* rateKHz, double* depthPercent) override;
    bool SetMCLKPLLSpreadSpectrum(std::uint32_t rateKHz, double depthPercent) override;

    // Pads where Gorvale's differ from the shared layout (gv_mc_control_pads.cpp).
    bool SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool GetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq) override;
    bool SetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq) override;
    // N in bits 12:8, P in bits 4:0.
    bool GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;

    // The console tools (gv_mc_control_tools.cpp, over CGVMcConsole): configuration keys, help,
    // displays, the GDDR5 and miscellaneous functions, GECC and the DMA copy.
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    bool Help(std::uint32_t more) override;
    bool DisplaySettings() override;
    // 0 prints the AC parameters; other values name no parameter and print nothing.
    bool DisplayAcParams(std::uint32_t value) override;
    // Null prints the AC parameters; a name asks for its new value on standard input.
    bool DisplayAcParams(const char* name);
    // The argument block comes as 32-bit words behind the text pointer; code 17 writes at most
    // 32 bytes of text.
    bool Gddr5Functions(std::uint32_t code, std::uint32_t* value, char* text) override;
    // The extra argument of code 8 is the calling tool's name.
    bool MiscFunctions(std::uint32_t code, std::uint32_t* value, std::uint32_t* extra) override;
    bool GetGECC(std::uint32_t* state) override;
    bool SetGECC(std::uint32_t state) override;
    bool MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkSize, std::uint32_t destination,
                       std::uint32_t count) override;
    // 0 and 1 the save area, 2 and 3 "mcl0ad.txt", other values the display pulse.
    bool SaveRestoreFrameBuffer(std::int8_t op);
    void SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams);
    // By tile * 3 + sub-channel selector; "??" beyond the twelve.
    static const char* BorrakChannelName(std::uint32_t channel);

    // What the construction found.
    struct MemoryIdentity : pravik::mc::McModeSettings {
        std::uint32_t rowBits = 0;
        std::uint32_t columnBits = 0;
        std::uint32_t bankBits = 0;
        std::uint32_t rankBit = 0;
        // 10 kHz units: 2700 or 10000.
        std::uint32_t memRefClock = 0;
        std::uint32_t initMccSelect = 0;
        // 0 none, 1 low-speed (MC_SEQ_MISC6), 2 high-speed (MC_SEQ_MISC5).
        std::uint32_t strobeMode = 0;
        std::uint32_t strobeModeReg = 0;
        std::uint8_t chanInterleaveBits[3] = {};
        std::uint8_t bankInterleaveBits[5] = {};
        std::uint8_t dpmState = 0;
        std::uint8_t twoChannelMode = 0;
        char chipName[10] = {};
        char memoryType[6] = {};
        char vendorName[9] = {};
        char partNumber[12] = {};
    };
    const MemoryIdentity& Memory() const { return m_memory; }
    bool IsGddr5() const;
    bool IsMemoryType(const char* name) const;
    // The GDDR5 init register list; empty for the other memory types.
    std::span<const McInitListEntry> InitList() const { return m_initList; }

    // The indirect IO-debug space (0xA91/0xA92).
    std::uint32_t ReadMcIoDebugReg(std::uint32_t index) const;
    void WriteMcIoDebugReg(std::uint32_t index, std::uint32_t value) const;
    // Dwords 0x800 and 0x828: kept by Save, written back (each read back) by Restore.
    void SaveInstanceSelect();
    void RestoreInstanceSelect() const;
    // Programs the select for a register-table selector (0xF the current MCD selection, bit 0
    // an MCC, else an MCD) and answers the select register read back.
    std::uint32_t SelectRegisterInstance(std::uint32_t selector) const;
    // Selects MCD mcd (and MCC mcd below four), each read back.
    void SelectMcd(std::uint32_t mcd) const;
    // Runs step once per MCD with that MCD selected, the selects given back after.
    template <class Step>
    void ForEachMcd(Step step);

    // 1 to 12 (codes above 7 give 12).
    std::uint32_t GetChannelCount() const;
    std::uint8_t GetMcdCount() const;
    std::uint8_t GetMccCount() const;
    // At most kMaximumTiles; 0 for a count Borrak cannot group.
    std::uint8_t GetTileCount(std::uint32_t channels) const;
    // The MC_SHARED_CHMAP code of a channel count; 99 for none.
    static std::uint32_t ChannelCountToCode(std::uint32_t channels);
    std::uint8_t ReadVbiosByte(std::uint32_t offset);
    // The channel values of the active channels in interleave order (at most kMaximumChannels).
    std::vector<std::uint32_t> GetActiveChannelList();
    // 100 * major + 10 * mid + minor; the text "%0.2f, %d" of major / 100.0 and mid (at most
    // textSize bytes).
    bool GetMcUcodeVersion(std::uint32_t* code, char* text, std::size_t textSize);
    // With encode, the 4-bit Gray code of value; else the value whose code it is (16 for none).
    static std::int8_t GrayCode(bool encode, std::int8_t value);
    // The vendor name of an MC_SEQ_MISC0 vendor code, and then the GDDR5 part number.
    void SetMemoryVendorName(std::uint8_t code);
    void LookupGddr5PartNumber(std::uint8_t vendor, std::uint8_t revision,
                               std::uint32_t densityMbit);

    // The PHY register (space 1) or IO-debug word (space 3) and its mirrors.
    void WriteRegAndMirrors(std::uint32_t reg, std::uint32_t value, std::uint8_t space);

    // The frame buffer's first 16 KB into the save area, and back.
    void SaveFrameBufferStart();
    void RestoreFrameBufferStart();
    // SetConfig with the frame buffer's start and the selects kept.
    bool SetConfigPreservingFrameBuffer(std::uint32_t item, std::uint32_t value);
    std::vector<std::uint32_t>& FrameBufferSave() { return m_frameBufferSave; }

    // The clocks of the last AC-parameter display, 10 kHz units.
    void StoreClocks(std::uint32_t engineClock, std::uint32_t memoryClock)
    {
        m_engineClock = engineClock;
        m_memClock = memoryClock;
    }
    std::uint32_t MemoryClock() const { return m_memClock; }
    std::uint32_t EngineClock() const { return m_engineClock; }

protected:
    void AfterTimingChange() override;
    void AfterRegisterListWrite() override;

private:
    struct ChannelSlot {
        std::uint8_t tile;
        std::uint8_t sub[3];
    };

    // Drive, termination and calibration as fields; the other pads are the class's own.
    static const McLayout& PadLayout();
    void IdentifyMemory();
    void ReadGeometry();
    void ReadTimingSet();
    void ReadInterleaveBits();
    void ReadStrobeMode();
    void NameChip();
    void ReadMemoryReferenceClock();
    void ChooseRegisterTables();
    void SettleAfterSync();
    void WaitForTrainingDone();
    class PhasePort;
    pravik::mc::McPhaseMemory PhaseMemory() const;
    void ResetMcdFifos();
    void StepFifoPhases();
    void PulseStrengthLoad();
    std::uint16_t ReadVbiosWord(std::uint32_t offset);
    // A register of MCC tile, which reads come from afterwards.
    std::uint32_t ReadBorrakChannel(std::uint32_t tile, std::uint32_t reg) const;
    std::vector<std::uint32_t> BorrakActiveChannels(std::uint32_t channels, std::uint32_t remap);
    bool SetChannelOrder(const char* text, std::size_t length);
    bool SetOtherChannelOrder(const std::array<std::uint32_t, kMaximumChannels>& ch,
                              std::uint32_t n);
    bool SelectBorrakChannels(const std::array<std::uint32_t, kMaximumChannels>& ch,
                              std::uint32_t n);
    void PlaceTile(std::uint8_t tile, std::uint8_t slot);
    void CommitBorrakChannelMap(std::uint32_t n);
    void ClearTwoChannelMode();

    std::span<const McInitListEntry> m_initList;
    MemoryIdentity m_memory;
    std::uint32_t m_memClock = 0;
    std::uint32_t m_engineClock = 0;
    std::uint32_t m_savedMccSelect = 0;
    std::uint32_t m_savedMcdSelect = 0;
    std::uint32_t m_mcdReadSelect = 0;
    std::uint32_t m_mcdWriteMask = 0;
    std::array<ChannelSlot, 4> m_channelMap = {};
    std::vector<std::uint32_t> m_frameBufferSave;
    pravik::mc::TuningMenuSeams m_tuningMenuSeams = pravik::mc::ConsoleTuningMenuSeams();

    friend class CGVMcControlConsoleHost;
};

template <class Step>
void CGVMcControl::ForEachMcd(Step step)
{
    SaveInstanceSelect();
    for (std::uint32_t mcd = 0; mcd < GetMcdCount(); ++mcd) {
        SelectMcd(mcd);
        step(mcd);
    }
    RestoreInstanceSelect();
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/families/shared/mc/catalogue_mc_operations.h"
#include "pravik/families/shared/mc/edc_monitor.h"
#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mc_register_catalogue.h"
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/yarrel/yarrel_dram_controller.h"

// What the Yarrel MC control reads of the memory when it is built (with channel 0's DCT
// selected): the type and vendor of F2 0xE00, the addressing of MC_ARB_RAMCFG, the DCT's timing,
// the mode registers and what they say, and whether the strobe mode switches.
struct YarrelMemoryConfig {
    const char* memoryType = "MEM";
    char vendorName[9] = "UNKNOWN";
    pravik::mc::DramGeometry geometry;
    // F2 0xE58 (1, low speed) or 0xE54 (2, high speed); mode 0 does not switch.
    std::uint32_t strobeModeRegister = 0;
    std::uint32_t strobeMode = 0;
    std::uint32_t modeRegister0 = 0;
    std::uint32_t modeRegister1 = 0;
    std::uint32_t modeRegister2 = 0;
    pravik::mc::DramLatencies latencies;
    // The controller's CAS and write latency in clocks and its burst length's log2.
    std::uint32_t dctTimingA = 0;
    std::uint32_t dctTimingB = 0;
    std::uint32_t phyMode = 0;
    // The address bits that choose among 2, 4 or 8 channels, and the bank address bits.
    std::uint8_t hashBits[3] = {};
    std::uint8_t bankHashBits[5] = {};
};

// The memory-controller control of a Yarrel APU: the DRAM controllers behind the north bridge
// and the memory controller's registers of the aperture. The register table (14 rows, 22 for
// GDDR5) is searched by offset and name (case ignored), RegOffToName finding internal rows
// too; the list and group operations select each row and give MC_CONFIG, the MCD select and the DCT
// select back at their end. The single register and parameter operations select nothing: they act
// on the DCT selected, after construction the one selected before.
class CYarrelMcControl : public CCatalogueMcOperations<CMcFieldControl> {
public:
    explicit CYarrelMcControl(CGraphicsDevice* device);

    std::unique_ptr<CMcControl> Clone() override;
    // Two characters per channel (at most 8): the MCD letter and the sub-channel digit; nothing
    // written with 64-bit channels.
    bool GetChannel(char* text) override;
    bool SetChannel(const char* /*text*/) override { return false; }
    // d packs bits 22:20 and 26:24 of F2 0xD30 as nibbles, bit 28 their top bits.
    bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    // With Gray-coded pads (F2 0xDCC bit 16) the first five values are replaced by the positions
    // of their codes, in the caller's variables too.
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    // The offset sync after SetTRxoffset (TX DQ and TX DBI -255 to 255, RX DQ -63 to 63): requested
    // in the selected DCT, then awaited in each DCT below half the channel count (four at most),
    // each wait bounded; a DCT that does not answer leaves an Error line and the sequence goes on.
    void ApplyOffsetChanges() override;
    // The DLL reset of the selected DCT once the memory controller is idle (MM 0x394 bits 8-13
    // clear); false with an Error line and F2 0xC98 as it was when it stays busy.
    bool ResetAsicDll() override;
    bool SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t* enable,
                    std::uint32_t* extra) override;
    // Each value a low byte and a high byte of at most 31.
    bool GetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    // Items 1 and 3 to 21; item 21 gives DDR3 as 0x30. None is set.
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t /*item*/, std::uint32_t /*value*/) override { return false; }
    std::uint32_t ReadIndirectReg(std::uint32_t /*index*/, std::uint32_t /*reserved*/) override
    {
        return 0;
    }
    std::uint32_t WriteIndirectReg(std::uint32_t /*index*/, std::uint32_t /*reserved*/,
                                   std::uint32_t /*value*/) override
    {
        return 0;
    }
    // "Yarrel" on the Yarrel APU, else "Unknown".
    bool GetChipName(char* text) override;

    // A dword of video memory through the aperture's memory window.
    std::uint32_t ReadFramebuffer32(std::uint64_t address);
    void WriteFramebuffer32(std::uint64_t address, std::uint32_t value);
    std::uint32_t ProbeMemorySize() override { return 0; }

    // The 4-bit Gray code of value (below 16), or with encode false the value whose code it is
    // (16 for none).
    static std::uint8_t GrayCode(bool encode, std::uint8_t value);

    const YarrelMemoryConfig& Memory() const { return m_memory; }
    const CYarrelDramController& DramController() const { return m_dct; }
    // 0; SetChannel is refused.
    std::uint32_t CurrentChannel() const { return m_currentChannel; }

    // Training dumps, FA status and the sequencer dump: "mcframe.log", "mcphase.log",
    // "mctrainf.log" and "mcregseq.log", a column per MCD, the selection given back; false, and
    // nothing read, when the file cannot be written.
    bool DumpFrameRegisters();
    bool DumpPhaseRegisters();
    bool DumpTrainingRegisters();
    // One of the three, as Gddr5Functions 11 to 13 run it.
    bool DumpRegisters(pravik::mc::DumpKind kind);
    bool DumpSeqRegisters();
    // Of IO-debug word 0x9F: 100 * major + 10 * minor + configuration id, and the text
    // "major / 100, minor" in at most textSize bytes; always true.
    bool GetMcUcodeVersion(std::uint32_t* code, char* text, std::size_t textSize);
    // The FA status table to standard output; true when no channel shows an error.
    bool CheckFAStatus();

    // Help, the settings screen and the per-channel offsets.
    bool Help(std::uint32_t internal) override;
    bool DisplaySettings() override;
    // The TX/RX DQ and DBI offsets of every channel of the map.
    bool ShowTrainingOffsets();
    // One cell of the settings screen by kind: 1 termination, 2 drive, 3 hex, 4 the memory's
    // drive, 5 its ODT, 6 a VREF offset, 7 a calibration mark; side 0 P, 1 N.
    void PrintSettingField(std::uint32_t value, std::uint32_t side, std::uint32_t kind) const;
    // The internal data (which 0) or strobe VREF in percent, 0 when external.
    std::uint32_t ReadVrefPercent(std::uint32_t which) const;
    // A TX-delay register's fields packed as 3.1.1.4 bits.
    static std::uint32_t TxDelayCode(std::uint32_t r);
    // Mode 0 TX DQ, 1 TX DBI, 2 RX DQ, 3 RX DBI: values[0] the count, then one offset per channel
    // of the map; false, nothing written, with another count or a magnitude wider than the field
    // (255 for TX DQ and TX DBI, 63 for RX DQ and RX DBI).
    bool SetChannelOffsets(std::uint32_t mode, const std::int32_t* values);
    // One channel's offset in the selected DCT, the magnitude clipped to its field; another mode
    // does nothing.
    void SetChannelOffset(std::uint32_t mode, std::uint32_t channel, std::int32_t value);
    // The physical channel of each logical one (at most eight); 0 with 64-bit channels.
    std::uint32_t GetChannelMap(std::uint32_t* ids) const;
    // Channel k's MCC, DCT and MCD for reading and writing, each read back.
    void SelectChannel(std::uint32_t k) const;
    // The settings screen's chip, DLL, scrambling and speed lines and its column heads.
    void PrintSettingsHead(bool gddr5);

    // AC timing: the summary of the selected DCT's sequencer timings (value 0), or the change of
    // one timing from the console's input; an entered value that does not fit its field is
    // refused. The tREF line shows no value without an engine clock.
    bool DisplayAcParams(std::uint32_t value) override;
    bool DisplayAcParams(const char* name);

    // EDC monitor (yarrel_mc_control_edc.cpp): the shared console monitor over the four MCDs of
    // a CYarrelEDCControl built for the run, sleeping with the base device delay. False, with an
    // Error line and no run, for an interval of 0 and for a duration of 0 (until Esc) while no
    // console is attached.
    bool EDCMonitor();
    pravik::mc::EdcMonitorSettings& EdcMonitorSettings() { return m_edcMonitorSettings; }

    // Clock sync, VREF, the numbered dispatchers, the frame buffer's save, DMA and tuning.
    bool SyncMclkYclk() override;
    void SyncClocksWithDllReset();
    bool GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset, std::uint32_t* qsPercent,
                    std::uint32_t* qsOffset) override;
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    bool SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t offset) override;
    bool SetDramVrefCode(std::uint32_t code) override;
    // text holds the caller's three parameters.
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* inout, char* text) override;
    // Scrambling (3-5) keeps the frame buffer's start in the control's save area.
    bool MiscFunctions(std::uint32_t command, std::uint32_t* out, std::uint32_t* extra) override;
    // 0 and 1 the first 16 KB to and from the save area, 2 and 3 to and from "mcl0ad.txt"
    // (a bad file writes nothing), any other mode the display pulse.
    bool SaveRestoreFramebuffer(std::uint32_t mode);
    bool MemoryCopyDMA(std::uint32_t sourceOffset, std::uint32_t chunkSize,
                       std::uint32_t destinationOffset, std::uint32_t byteCount) override;
    bool AddressToChannel(std::uint32_t address, std::uint32_t* channel) override;
    void SetDisplayHold(std::uint32_t enable) override;
    bool GetMemoryModuleCode(std::uint32_t* code) override;
    bool SetOffset(std::int32_t value, std::uint8_t kind) override;
    bool SetReplay(std::uint32_t enable) override;
    // The read DLL's delay code, 0 while the DLL is off.
    std::int8_t GetReadDelayCode() override;
    void RestartReadDll() override;
    // 127 leaves a delay as it is; false for another negative value, or with an Error line
    // while the memory controller stays busy, before anything is written.
    bool SetDelayCodes(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                       std::int8_t d5, char direction) override;
    // The event of modes 0-5 or the F2 select of mode 9; another mode only enables the
    // counters (MM 0x9F6). Always true.
    bool SelectPerfCounterEvent(std::uint32_t mode) override;
    // record holds 26 dwords.
    bool ReadPerfCounters(std::uint32_t mode, std::uint32_t* record) override;
    // A register and its mirror copies: kind 1 an F2 register, kind 3 an indexed one.
    void BroadcastWrite(std::uint32_t reg, std::uint32_t value, std::uint32_t kind) const;

protected:
    CMcRegisterCatalogue& Catalogue() override { return m_catalogue; }

private:
    CYarrelMcControl(const CYarrelMcControl& other);

    void DetectMemoryConfig();
    void DetectTimings();
    void UseRowSelect();
    void AfterTimingChange() override;
    void AfterOffsetChange() override { ApplyOffsetChanges(); }
    // After SetAdj, SetWdly and SetStr.
    void AnnounceSync() const;
    void PulseStrengthUpdate() const;
    void Delay(std::uint32_t microseconds) const;
    // Polls until done answers true, a bounded number of times.
    bool WaitFor(bool (CYarrelMcControl::*done)() const) const;
    bool McIdle() const;
    bool OffsetSynced() const;

    CYarrelDramController m_dct;
    CMcRegisterCatalogue m_catalogue;
    YarrelMemoryConfig m_memory;
    const char* m_chipName;
    std::uint32_t m_currentChannel = 0;
    pravik::mc::EdcMonitorSettings m_edcMonitorSettings;

    std::vector<std::uint32_t> m_framebufferSave;

    // Gddr5Functions 29 (writes) and 30: args[0] the burst interval, args[1] the channel (0 or
    // 1), args[2] the MCD or 0xFFFFFFFF for MCDs 0-3; "Invalid parameter" and false otherwise.
    bool InjectEdcErrors(bool writes, const std::uint32_t* args);
    // Gddr5Functions 20, 21, 23 and 31.
    bool ListGroupRegisters(std::uint32_t* value);
    bool SetDramVrefInternal(std::uint32_t percent, std::int32_t offset);
    bool GetDramVref(std::uint32_t* args) const;
    bool InjectDctEdcErrors(const std::uint32_t* args) const;
    // The display controllers' pulse of MiscFunctions 14.
    void PulseDisplays() const;
    bool ChangeScrambling(std::uint32_t clear, std::uint32_t set);
    void WriteDelays(const std::int8_t (&delays)[5]) const;
    void ReadDelays(const std::int8_t (&delays)[5]) const;
    void SelectPerfDct(std::uint32_t dct) const;
};

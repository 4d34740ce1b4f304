#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/edc_monitor.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/shared/mc/mc_register_catalogue.h"
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/shared/mc/mc_tuning_menu.h"

class CVarrowGraphicsDevice;

// The memory-controller control of Varrow-family GPUs: four MCCs behind MC_CONFIG (dword 0x800;
// write mask bits 3:0, read select bits 5:4) and six MCDs behind the MCD select (dword 0x828;
// write mask bits 5:0, read select bits 10:8), the PHY's IO-debug words behind 0xA91/0xA92 and
// the frame buffer behind the index window (dwords 0, 1 and 6). Construction takes a snapshot of
// the memory (type, vendor, geometry, latencies) and picks the register tables. Operations that
// change a select save both first and give both back at their end. Channel pairs are MCD n with
// MCC n; a channel map of more than eight sub-channels is refused. The class is split by tool
// group over the sources varrow_mc_control*.cpp; the read adjustment, duty cycles, drive and
// termination writes are rows of its field layout over the aperture and the IO-debug words.
class CVarrowMcControl : public CMcFieldControl {
public:
    explicit CVarrowMcControl(CVarrowGraphicsDevice* device);
    CVarrowMcControl(const CVarrowMcControl& other);

    // The most sub-channels and channel pairs.
    static constexpr std::uint32_t kMaximumSubChannels = 8;
    static constexpr std::uint32_t kMaximumPairs = kMaximumSubChannels / 2;
    // Entries of the error-counter record.
    static constexpr std::uint32_t kErrorRecordEntries = 26;
    // GetMemoryModuleCode without SMC firmware.
    static constexpr std::uint32_t kNoDpmInformation = 0x7F;
    // GetTRxoffset's DBI offset while the offset is not enabled.
    static constexpr std::uint32_t kDbiOffsetDisabled = 0xFFEEDDCC;
    // ChannelCountToIndex of a count without a code.
    static constexpr std::uint32_t kNoChannelCode = 99;

    std::unique_ptr<CMcControl> Clone() override;

    // Names, lists and groups over the register tables (varrow_mc_control_registers.cpp).
    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override;
    // The first row of the address and instance code, hidden or not.
    bool RegOffToName(std::uint32_t offset, std::uint32_t instance, std::uint32_t spare,
                      char* name) override;
    // The address of the first row of exactly that name.
    bool RegNameToOff(const char* name, std::uint32_t* offset) override;
    // Walks at most *count rows from the first.
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* instances, std::uint32_t includeHidden,
                    std::uint32_t* count) override;
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                     std::uint32_t includeHidden, std::uint32_t* values,
                     std::uint32_t* count) override;
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                      const std::uint32_t* values, std::uint32_t* count) override;
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* instances,
                      std::uint32_t includeHidden, std::uint32_t* values,
                      std::uint32_t* count) override;
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* instances, std::uint32_t includeHidden,
                       std::uint32_t* count) override;
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t includeHidden, char* name) override;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset,
                           std::uint32_t includeHidden) override;
    // The register and its copies for the other lanes, PHY halves or display controllers; space
    // 1 a dword index, 3 an IO-debug index, another space writes nothing.
    void WriteRegBroadcast(std::uint32_t reg, std::uint32_t value, std::uint8_t space);

    // A frame-buffer dword at the byte address offsetHigh:offsetLow; the write answers 0.
    std::uint32_t ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh) override;
    std::uint32_t WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                   std::uint32_t value) override;
    std::uint32_t ReadFB32(std::uint64_t address);
    void WriteFB32(std::uint64_t address, std::uint32_t value);

    bool Help(std::uint32_t extended) override;
    bool GetChipName(char* text) override;
    // 0x7F while the SMC firmware does not run; else the DPM level (bits 3:0), the active timing
    // set (bit 5) and bit 4 while SMC 0x3F818 bit 19 is clear.
    bool GetMemoryModuleCode(std::uint32_t* status) override;

    // Pads, VREF, GECC, DLL resets, displays and the DMA copy (varrow_mc_control_pads.cpp).
    // Bit 0 of the data and strobe enables.
    bool SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t* dataEnable,
                    std::uint32_t* strobeEnable) override;
    bool GetDrv(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3, std::uint32_t* d1,
                std::uint32_t* d2) override;
    // Each strength as (bits 11:7) << 8 | bits 5:1, the strobe's from bits 23:19 and 17:13.
    bool GetStr(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool GetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    // False when the controller stays busy (0x394 bits 13:8).
    bool ResetAsicDll() override;
    bool GetVrefInt(std::uint32_t* dqLevel, std::uint32_t* dqOffset, std::uint32_t* qsLevel,
                    std::uint32_t* qsOffset) override;
    bool SetVref(std::uint32_t mode, std::uint32_t* dqLevel, std::int32_t* dqOffset,
                 std::uint32_t* qsLevel, std::int32_t* qsOffset) override;
    bool GetGECC(std::uint32_t* state) override;
    // False for a chunk of 0 or above 2 MB and when a chunk timed out.
    bool MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkBytes, std::uint32_t destination,
                       std::uint32_t totalBytes) override;
    // Non-zero lets the display controllers read memory again, 0 stops them.
    void SetDisplayHold(std::uint32_t on) override;
    // The DRAM DLL reset through mode register 0; nothing on GDDR5.
    void ResetMemoryDll() override;
    bool ResetDramDll();
    // The receivers' VREF in percent (70 to 125), 0 when it is not in use; as a byte.
    std::int8_t GetReadDelayCode() override;
    std::uint8_t GetRxVrefPercent();
    // Sign-magnitude offsets of kinds 1 to 6; another kind writes nothing.
    bool SetOffset(std::int32_t offset, std::uint8_t kind) override;
    bool SetVrefInternal(std::uint8_t strobe, std::uint8_t level, std::int32_t offset) override;
    bool SetDramVrefCode(std::uint32_t code) override;
    // Makes the pads take new strength values.
    void PulseStrengthUpdate();

    // Clock sync, training, phases, replay and error counters
    // (varrow_mc_control_training.cpp). The pair walks refuse more than eight sub-channels.
    bool SyncMclkYclk() override;
    bool ResetFifosAndSyncMclkYclk();
    // Nothing without training microcode; false when the controller stays busy or a pair's
    // training does not finish.
    void ApplyOffsetChanges() override;
    bool RerunTraining();
    // Nothing when the receivers' VREF is not in use.
    void RestartReadDll() override;
    bool RestartRxCalibration();
    // 'W' the transmit phases (clock, address, command, data, DBI/EDC), else the receive phases
    // (data, DBI/EDC, VREF step 0-11 or 0x3F calibrated); 0x7F leaves a setting alone.
    bool SetDelayCodes(std::int8_t p1, std::int8_t p2, std::int8_t p3, std::int8_t p4,
                       std::int8_t p5, char direction) override;
    bool SetReplay(std::uint32_t enable) override;
    // Modes 0 to 5 select the performance counters' events, 9 loads the pattern.
    bool SelectPerfCounterEvent(std::uint32_t mode) override;
    // kErrorRecordEntries words: mode 1 the performance counters, else the EDC counters.
    bool ReadPerfCounters(std::uint32_t mode, std::uint32_t* record) override;

    // Channel layout, read adjustments, write delays, offsets, strength, configuration and the
    // memory-size probe (varrow_mc_control_accessors.cpp). Every setter checks all its values
    // before the first write.
    // Two characters per channel ('A' + MCD, '0' + sub-channel) and a NUL; untouched with 64-bit
    // channels.
    bool GetChannel(char* text) override;
    // d packs bits 22:20 and 26:24 of MC_IO_RXCNTL_DPHY0_D0 as nibbles, bit 28 their top bits.
    bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetWdly(std::uint32_t* ck, std::uint32_t* addr, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* dbi, std::uint32_t* misc5High, std::uint32_t* misc5Low) override;
    // Signed (two's complement) offsets of magnitude at most 255.
    bool GetTRxoffset(std::uint32_t* tx, std::uint32_t* dbiTx, std::uint32_t* rx) override;
    bool SetTRxoffset(std::uint32_t* tx, std::uint32_t* dbiTx, std::uint32_t* rx) override;
    // Pairs of P (byte 0) and N (byte 1), each at most 31; the address PHY takes a3, else a1,
    // else a2.
    bool SetStr(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    // Leaves the snapshot of construction as it is.
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    // The megabytes that answer (at most 16384); 0 when the test block fails.
    std::uint32_t ProbeMemorySize() override;
    std::uint32_t RunMcSequence() override;
    // The megabytes the geometry gives.
    std::uint32_t GeometrySizeMb() override;

    // The console displays (varrow_mc_control_displays.cpp): a value of 0 shows the AC
    // parameters; a name asks for that parameter's new value on the console's input.
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t value) override;
    bool DisplayAcParams(const char* name);

    // Channel map, write delays, GECC and the frame-buffer save (varrow_mc_control_channels.cpp).
    // A count ("1", "2", "4", "8") or up to eight letter-digit pairs A0 to D1.
    bool SetChannel(const char* text) override;
    // Values 0 to 15; on Gray-coded pads the caller's phases are replaced by their codes.
    bool SetWdly(std::uint32_t* ck, std::uint32_t* addr, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* dbi, std::uint32_t* misc5High, std::uint32_t* misc5Low) override;
    // 1 on, 0 off (the size from the geometry), another value nothing; true.
    bool SetGECC(std::uint32_t state) override;
    // The sub-channel code of a frame-buffer address.
    bool GetChannelOfAddress(std::uint32_t address, std::uint32_t* code) const;
    // 0 the first 16 KB to the save area, 1 back from it, 2 to "mcl0ad.txt", 3 back from it
    // (false when the file is missing or bad; nothing written then), any other the display pulse.
    bool SaveRestoreFramebuffer(std::int8_t mode);
    // Frame-buffer file, scrambling, tuning menu, pattern tests, status fields and the display
    // pulse, the FA status; extra is the calling program's name for the tuning menu.
    bool MiscFunctions(std::uint32_t code, std::uint32_t* value, std::uint32_t* extra) override;
    // Replay off, EDC monitor ids, the microcode version, IO-debug words and the DRAM's VREF;
    // the EDC lines (5, 16), the offset setters (6 to 9), the offset table (10), the register
    // dumps (11 to 13), the temperature log (14), the device information (24) and the EDC
    // monitor with its settings (25 to 28; an interval of 0 is refused) and EDC error injection
    // (29 reads, 30 writes).
    bool Gddr5Functions(std::uint32_t code, std::uint32_t* value, char* text) override;
    // One offset kind (pravik::mc::kOffsetDqTx etc.) of every channel: values[0] the channel
    // count, then one signed offset per channel in channel order; false before any write when
    // the count differs or a magnitude is wider than the field (varrow_mc_control_gddr5.cpp).
    bool SetChannelOffsets(std::uint32_t kind, const std::int32_t* values);
    // Each MCD's frame, phase or training registers as columns into "mcframe.log",
    // "mcphase.log" or "mctrainf.log"; false before any register is read when the file cannot
    // be written (varrow_mc_control_gddr5_dumps.cpp).
    bool DumpFrameRegisters();
    bool DumpPhaseRegisters();
    bool DumpTrainingRegisters();
    // One of the three, as Gddr5Functions 11 to 13 run it.
    bool DumpRegisters(pravik::mc::DumpKind kind);
    // The console monitor of every MCD's EDC counters with the settings of codes 25 to 27;
    // false when an error rate reached the threshold (varrow_mc_edc_monitor.cpp).
    bool EdcMonitor();
    // EDC read (writes false) or write error injection: params[0] the interval in bursts,
    // params[1] the channel half (0 or 1), params[2] the MCD or 0xFFFFFFFF for every MCD; false
    // with "Invalid parameter" for a half above 1 or an MCD past the last.
    bool InjectEdcErrors(bool writes, const std::uint32_t* params);
    // The information word of a sub-channel's DRAM: mode 1 the GDDR5 vendor id, else its
    // temperature; on other memory types the MR1 readout of D0.
    std::uint32_t ReadDramInfo(std::int8_t code, std::int8_t mode);
    // Each active sub-channel's vendor-id word, vendor, part, revision, density, FIFO depth and
    // temperature; then training and the display pulse. True.
    bool DisplayGddr5Info();
    // The TX and RX offsets of the DQ and DBI lines of each active sub-channel as a table. True.
    bool DisplayOffsets();
    // The EDC test line (after its header when selector is 0): the offsets, clocks, the test
    // tool's failures and underflows and each MCD's EDC errors (ppm 0) or errors per million of
    // reads (selector 2), writes (1) or both (3); false when the EDC monitor ids are not set.
    bool PrintEdcTestLine(std::uint32_t ppm, std::uint32_t selector);
    // The TWEDC training result and the channel disables of each MCD; false, with the failing
    // channel halves listed, when one failed.
    bool DisplayFaStatus();
    // The GDDR5 DRAM temperature of each channel pair (and a second one when IO-debug 0xB bit 1
    // is set) to "agtvid.log" and the console; false with nothing done on other memory types.
    bool LogDRAMTemperature();
    // The tuning menu's input and program runner; tests replace them.
    void SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams)
    {
        m_tuningMenuSeams = std::move(seams);
    }

    // The snapshot of construction.
    struct MemoryIdentity {
        std::uint32_t rowBits = 0;
        std::uint32_t columnBits = 0;
        std::uint32_t bankBits = 0;
        std::uint32_t rankBits = 0;
        // 0 none, 1 MC_SEQ_MISC6 (0xA96), 2 MC_SEQ_MISC5 (0xA95).
        std::uint32_t altMrSelect = 0;
        std::uint32_t altMrReg = 0;
        std::uint32_t mr0 = 0;
        std::uint32_t mr1 = 0;
        std::uint32_t mr2 = 0;
        std::uint32_t dramCasLatency = 0;
        std::uint32_t dramWriteLatency = 0;
        std::uint32_t dramBurstLog2 = 0;
        std::uint32_t dramWriteRecovery = 0;
        std::uint32_t asicCasLatency = 0;
        std::uint32_t asicWriteLatency = 0;
        std::uint32_t asicBurstLog2 = 0;
        std::array<std::uint8_t, 3> chanBitPos = {};
        std::array<std::uint8_t, 5> bankBitPos = {};
        std::int8_t status = 0;
        char chipName[10] = {};
        char memoryType[6] = {};
        char vendor[9] = {};
        char partNumber[15] = {};
    };
    const MemoryIdentity& Memory() const { return m_memory; }
    bool IsGddr5() const;
    bool IsMemoryType(const char* name) const;
    const McRegisterTables& Tables() const { return m_catalogue.Tables(); }
    // The GDDR5 init register list; empty for the other memory types.
    std::span<const McInitListEntry> InitList() const { return m_initList; }

    // The IO-debug space (0xA91/0xA92) of the selected instance.
    std::uint32_t IoDebugRead(std::uint32_t index) const;
    void IoDebugWrite(std::uint32_t index, std::uint32_t value) const;
    // MC_CONFIG and the MCD select: saved, and written back with a read-back each.
    void SaveMcConfig();
    void RestoreMcConfig() const;
    // Points reads and writes at the instance of a row: 0xF every MCD (reads from the read MCD),
    // bit 0 an MCC, else an MCD; the written register is read back once.
    void SelectMcInstance(std::uint32_t code) const;

    // From MC_SHARED_CHMAP bits 15:12: 1, 2, 4, 8, 3, 6, 10, 12, 16, else 8.
    std::uint32_t GetChannelCount() const;
    // Half the channel count; false above kMaximumSubChannels.
    bool GetChannelPairs(std::uint32_t* pairs) const;
    // The MC_SHARED_CHMAP code of a count: 1 0, 2 1, 4 2, 8 3, 3 4, 6 5, 12 7, else 99.
    static std::uint32_t ChannelCountToIndex(std::uint32_t count);
    // With encode, the 4-bit Gray code of value; else the value whose code it is (16 for none).
    static std::int8_t GrayCode(bool encode, std::int8_t value);
    // Bit i of value to bit (map >> 3i) & 7.
    static std::uint32_t RemapBits(std::uint8_t value, std::uint32_t map);
    // 100 * major + 10 * minor + step of IO-debug 0x9F, and "%0.2f, %d" of major / 100.0 and
    // minor (at most 32 bytes).
    bool GetTrainingUcodeVersion(std::uint32_t* version, char* text);
    // The remap field of each channel (at most kMaximumSubChannels), and their count; 0 with
    // 64-bit channels (MC_ARB_RAMCFG bit 8) or a refused channel map.
    std::uint32_t GetChannelRemap(std::span<std::uint32_t, kMaximumSubChannels> fields) const;
    // The vendor name of a code and, on GDDR5, the part number of vendor, revision and density.
    void LookupPartNumber(std::uint8_t vendor, std::uint8_t revision, std::uint32_t densityMbit);
    void SetVendorName(std::uint8_t vendor);

private:
    // The control as the shared GDDR5 tools and phase settings reach it.
    class ToolPort;
    class PhasePort;

    void TakeSnapshot();
    void ReadAddressBits();
    void NameMemory(std::uint32_t misc0);
    void ReadModeRegisters();
    void ChooseTables();
    // Reads of 0x394 until bits 13:8 are clear; false when they stay set.
    bool WaitForMcIdle() const;
    // The base delay (a sleep) and the environment's busy wait.
    void Sleep(std::uint32_t microseconds) const;
    void BusyWait(std::uint32_t microseconds) const;
    void Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set) const;
    // Sync of the clocks, its line and two 1 ms sleeps.
    void SettleAfterSync();
    void AfterTimingChange() override { SettleAfterSync(); }
    // The read adjustment's fields and the pad writes.
    static const McLayout& FieldLayout();
    // A read-modify-write of the field and a read-back.
    void WriteChecked(pravik::mc::RegField field, std::uint32_t part) const;
    void RescaleMemorySize(std::uint32_t before, unsigned shiftFrom, unsigned shiftTo) const;
    bool SetConfigWithFbSave(std::uint32_t item, std::uint32_t value);
    // A configuration item that is a register field: set within minimum to maximum as the
    // field code value - minimum (and the companion field the same); a geometry field rescales
    // the memory size from the snapshot's bits (less rescaleBias) to the new ones. A companion
    // of register 0 is none.
    struct ConfigField {
        std::uint32_t item;
        pravik::mc::RegField field;
        std::uint32_t minimum;
        std::uint32_t maximum;
        pravik::mc::RegField companion = {};
        std::uint32_t MemoryIdentity::*geometry = nullptr;
        std::uint32_t rescaleBias = 0;
    };
    static const ConfigField* FindConfigField(std::uint32_t item);
    void PulseDisplayControllers() const;
    struct EdcCounts {
        std::uint32_t errors = 0;
        std::uint32_t references = 0;
    };
    EdcCounts ReadEdcCounts(std::uint32_t half, std::uint32_t selector) const;
    void RefreshDramInfoClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock);
    std::uint32_t Read(std::uint32_t reg) const;
    bool StrobeMode() const;
    void PrintSettingsHeadLines();
    pravik::mc::SettingsPads ReadSettingsPads() const;
    void PrintPadLines();
    void PrintYclkEdgeLine();
    void PrintDelayLines();
    void PrintStrengthLines();
    void PrintVrefLine();
    void PrintDramVrefLine();
    FrameBufferAccess FrameBuffer();
    bool SetVrefPart(std::uint8_t strobe, const std::uint32_t* level, const std::int32_t* offset);
    // Steers MC_CONFIG and the MCD select to one channel pair, reading each back.
    void SelectPair(std::uint32_t pair) const;
    // MC_CONFIG and the tile select that write to unit alone and read from it.
    static std::uint32_t McConfigOfUnit(std::uint32_t unit);
    static std::uint32_t TileSelectOfUnit(std::uint32_t unit);
    void SyncPair(bool resetFifo);
    // Each channel pair's sync, with the FIFO reset or without, the selection given back.
    bool SyncPairs(bool resetFifo);
    bool WaitForPairTraining() const;
    bool ReadPairPerfCounters(std::uint32_t pair, std::uint32_t* record);
    void ReadPairEdcCounters(std::uint32_t pair, std::uint32_t* record);

    CVarrowGraphicsDevice* m_device;
    CMcRegisterCatalogue m_catalogue;
    std::span<const McInitListEntry> m_initList;
    MemoryIdentity m_memory;
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedMcdConfig = 0;
    // The MCD that answers reads while writes go to every MCD.
    std::uint32_t m_readMcd = 0;
    std::vector<std::uint32_t> m_frameBufferSave;
    pravik::mc::EdcMonitorSettings m_edcMonitorSettings;
    pravik::mc::TuningMenuSeams m_tuningMenuSeams = pravik::mc::ConsoleTuningMenuSeams();
};

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "pravik/device/controls/mc_control.h"
#include "pravik/families/shared/mc_register_catalogue.h"

class CVarrowGraphicsDevice;

// The memory-controller control of Varrow-family GPUs: four MCCs behind MC_CONFIG (dword 0x800;
// write mask bits 3:0, read select bits 5:4) and six MCDs behind the MCD select (dword 0x828;
// write mask bits 5:0, read select bits 10:8), the PHY's IO-debug words behind 0xA91/0xA92 and
// the frame buffer behind the index window (dwords 0, 1 and 6). Construction takes a snapshot of
// the memory (type, vendor, geometry, latencies) and picks the register tables. Operations that
// change a select save both first and give both back at their end. Channel pairs are MCD n with
// MCC n; a channel map of more than eight sub-channels is refused. The class is split by tool
// group over the sources varrow_mc_control*.cpp.
class CVarrowMcControl : public CMcControl {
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
    bool GetAutocal(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* enable,
                    std::uint32_t* extra) override;
    // Bit 0 of the data and strobe enables.
    bool SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t* dataEnable,
                    std::uint32_t* strobeEnable) override;
    bool GetRcvdc(std::uint32_t* a, std::uint32_t* b) override;
    bool SetRcvdc(std::uint32_t* a, std::uint32_t* b) override;
    bool GetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                  std::uint32_t* e) override;
    bool SetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                  std::uint32_t* e) override;
    bool GetDrv(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3, std::uint32_t* d1,
                std::uint32_t* d2) override;
    bool SetDrv(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3, std::uint32_t* d1,
                std::uint32_t* d2) override;
    // Each strength as (bits 11:7) << 8 | bits 5:1, the strobe's from bits 23:19 and 17:13.
    bool GetStr(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool GetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    bool SetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    bool DecodeDrv(std::uint32_t code, std::uint32_t* lowOhms, std::uint32_t* highOhms) override;
    bool DecodeTerm(std::uint32_t code, std::uint32_t* lowOhms, std::uint32_t* highOhms) override;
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

    // The operations whose tools are not built on this family yet: false, nothing changed.
    bool GetChannel(char* text) override;
    bool SetChannel(const char* text) override;
    bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                 std::uint32_t* e, std::uint32_t* f, std::uint32_t* g) override;
    bool SetWdly(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                 std::uint32_t* e, std::uint32_t* f, std::uint32_t* g) override;
    bool GetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) override;
    bool SetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) override;
    bool SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    // 0: the memory size is not probed on this family yet.
    std::uint32_t RunMcSequence() override;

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
    void Wait(std::uint32_t microseconds) const;
    void Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set) const;
    bool SetVrefPart(std::uint8_t strobe, const std::uint32_t* level, const std::int32_t* offset);
    void SelectPair(std::uint32_t pair) const;
    void SyncPair(bool resetFifo);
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
};

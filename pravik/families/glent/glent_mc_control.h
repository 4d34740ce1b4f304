#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/mc_frame_buffer_probe.h"

// The memory-configuration registers of an APU's memory controller (MM dwords): the DRAM
// addressing (banks, columns, rows, width), the timing nibbles, the channel nibbles, the frame
// buffer's location and its size.
struct ApuMcRegisters {
    std::uint32_t addressing;
    std::uint32_t timing;
    std::uint32_t channel;
    std::uint32_t location;
    std::uint32_t size;
};

// What sets the APU families' controls apart: their registers, the help text and whether the
// numbered functions (status fields, the frame-buffer file around a scrambling change) exist.
struct ApuMcLayout {
    ApuMcRegisters registers;
    std::span<const char* const> helpLines;
    bool miscFunctions;
};

extern const ApuMcLayout kGlentMcLayout;
// The Calvik and Moxen controllers; Moxen with the numbered functions.
extern const ApuMcLayout kCalvikMcLayout;
extern const ApuMcLayout kMoxenMcLayout;

// The memory-controller control of the APUs: direct register access, video memory through the
// register aperture's memory index (MM 0, upper bits MM 6, data MM 1), the configuration items
// decoded from the layout's registers and the help text; everything else is refused. With the
// numbered functions the first 16 KB of video memory go to "mcl0ad.txt" and back.
class CGlentMcControl : public CMcControl {
public:
    explicit CGlentMcControl(CGraphicsDevice* device, const ApuMcLayout& layout = kGlentMcLayout);

    std::unique_ptr<CMcControl> Clone() override;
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
    bool GetAutocal(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* enable,
                    std::uint32_t* extra) override;
    bool SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t* enable,
                    std::uint32_t* extra) override;
    bool GetRcvdc(std::uint32_t* a, std::uint32_t* b) override;
    bool SetRcvdc(std::uint32_t* a, std::uint32_t* b) override;
    bool GetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                  std::uint32_t* e) override;
    bool SetDrvdc(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                  std::uint32_t* e) override;
    bool GetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool SetDrv(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool GetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d,
                std::uint32_t* e) override;
    bool GetTerm(std::uint32_t* a, std::uint32_t* b) override;
    bool SetTerm(std::uint32_t* a, std::uint32_t* b) override;
    bool DecodeDrv(std::uint32_t code, std::uint32_t* first, std::uint32_t* second) override;
    bool DecodeTerm(std::uint32_t code, std::uint32_t* first, std::uint32_t* second) override;
    // MM dword offset / 4.
    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override;
    bool RegOffToName(std::uint32_t offset, std::uint32_t instance, std::uint32_t flag,
                      char* name) override;
    bool RegNameToOff(const char* name, std::uint32_t* offset) override;
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* instances, std::uint32_t includeAll,
                    std::uint32_t* count) override;
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                     std::uint32_t flag, std::uint32_t* values, std::uint32_t* count) override;
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                      const std::uint32_t* values, std::uint32_t* count) override;
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* instances,
                      std::uint32_t includeAll, std::uint32_t* values,
                      std::uint32_t* count) override;
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* instances, std::uint32_t includeAll,
                       std::uint32_t* count) override;
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t flag, char* name) override;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset, std::uint32_t flag) override;
    // Items 1 and 4-19; another item is refused with the value untouched.
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    std::uint32_t ReadIndirectReg(std::uint32_t index, std::uint32_t reserved) override;
    std::uint32_t WriteIndirectReg(std::uint32_t index, std::uint32_t reserved,
                                   std::uint32_t value) override;
    std::uint32_t RunMcSequence() override;
    bool SyncMclkYclk() override;
    bool ResetAsicDll() override;
    // The layout's lines; the detailed list is empty.
    bool Help(std::uint32_t verbose) override;
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    // Without the layout's functions every command is refused. 1 saves the file (true whatever
    // the save gave), 2 restores it; 3-5 change the scrambling bits of MM 0x9D5 between a save
    // and a restore, and do nothing but return false when the save fails; 6, 11-13, 17 and 18
    // store their status fields.
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

    std::uint32_t ReadFBMemory32(std::int64_t address);
    void WriteFBMemory32(std::int64_t address, std::uint32_t value);
    std::uint32_t ProbeMemoryController() { return 0; }
    // 0 and 1 the first 16 KB to the save area and back, 2 to "mcl0ad.txt" (true even when the
    // file cannot be written), 3 back from it (false for a missing or malformed file, which
    // leaves memory untouched); another mode does nothing.
    bool SaveRestoreFramebuffer(std::int8_t mode);

private:
    FrameBufferAccess FrameBuffer();
    // The memory index and upper index of the address.
    void SelectMemory(std::int64_t address);
    bool ChangeScrambling(std::uint32_t set, std::uint32_t clear);

    const ApuMcLayout& m_layout;
    std::vector<std::uint32_t> m_saveArea;
};

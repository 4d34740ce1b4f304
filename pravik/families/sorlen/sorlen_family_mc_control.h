#pragma once

#include <cstdint>
#include <functional>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/sorlen/sorlen_mc_registers.h"

// What the memory-controller controls of the Sorlen family share: the channel map, the
// configuration items, the register operations over the control's register table, the
// frame-buffer window with the memory-size probe, and the retraining after a change of the
// pads' timing. Registers are reached by dword index through the device; fields are changed by
// read-modify-write.
class CSorlenFamilyMcControl : public CMcFieldControl {
public:
    CSorlenFamilyMcControl(CGraphicsDevice* device, const sorlen_mc::McRegisterTable& table,
                           const McLayout& layout);

    // Two characters a logical channel ('A'-'D' and the half); empty for 64-bit channels. The
    // text needs 17 characters.
    bool GetChannel(char* text) override;
    // A channel count ("1", "2", "4", "8") or pairs of a channel letter and a half ("A0B1").
    bool SetChannel(const char* text) override;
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

    // The frame buffer's dword at the byte offset (the low word; the high one is not used).
    std::uint32_t ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh) override;
    std::uint32_t WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                   std::uint32_t value) override;
    // 0 when the test block does not read back.
    std::uint32_t ProbeMemorySize() override;

protected:
    // Clock synchronisation and DLL reset.
    void AfterTimingChange() override;
    FrameBufferAccess FrameBuffer();
    // The memory type from MC_SEQ_MISC0 ("MEM" when unknown); a controller that knows no DDR3
    // takes type 3 for GDDR3.
    void UpdateMemoryTypeName(bool knowsDdr3);
    // The AC timing list (Belgo's with its own power-down and CKE lines); tREF is the refresh
    // cycles over the memory clock (10 kHz units).
    void PrintAcParameters(bool belgo, std::uint32_t refreshCycles, std::uint32_t memoryClock);

    const sorlen_mc::McRegisterTable& m_table;
    char m_memoryTypeName[8] = "MEM";

private:
    using RowVisit = std::function<void(const sorlen_mc::McRegisterEntry& row, std::uint32_t at)>;

    const sorlen_mc::McRegisterEntry* FindRow(std::uint32_t offset) const;
    bool WalkList(const std::uint32_t* offsets, std::uint32_t* count, const RowVisit& visit) const;
    std::uint32_t ReadRow(const sorlen_mc::McRegisterEntry& row) const;
    // Writes the row's register and reads it back.
    void WriteRow(const sorlen_mc::McRegisterEntry& row, std::uint32_t value) const;
    bool SetChannelPairs(const char* text, std::size_t length);
    // Reads or writes (with a value) the group of the row at offset; see ReadRegGroup.
    bool VisitGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* values,
                    const std::uint32_t* value, std::uint32_t* count);
};

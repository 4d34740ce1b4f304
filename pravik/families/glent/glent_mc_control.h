#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/device/controls/refusing_mc_control.h"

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

// What sets the APU families' controls apart: their registers, the help text, whether the
// numbered functions (status fields, the frame buffer kept around a scrambling change) exist and
// whether that change keeps the frame buffer in the save area rather than in the file.
struct ApuMcLayout {
    ApuMcRegisters registers;
    std::span<const char* const> helpLines;
    bool miscFunctions;
    bool scramblingInSaveArea;
};

extern const ApuMcLayout kGlentMcLayout;
// The Calvik and Moxen controllers; Moxen with the numbered functions.
extern const ApuMcLayout kCalvikMcLayout;
extern const ApuMcLayout kMoxenMcLayout;
// The Tezlin controller: Moxen's, with the scrambling change around the save area.
extern const ApuMcLayout kTezlinMcLayout;

// The memory-controller control of the APUs: direct register access, video memory through the
// register aperture's memory index (MM 0, upper bits MM 6, data MM 1), the configuration items
// decoded from the layout's registers and the help text; everything else is refused. With the
// numbered functions the first 16 KB of video memory go to "mcl0ad.txt" and back.
class CGlentMcControl : public CRefusingMcControl {
public:
    explicit CGlentMcControl(CGraphicsDevice* device, const ApuMcLayout& layout = kGlentMcLayout);

    std::unique_ptr<CMcControl> Clone() override;
    // MM dword offset / 4.
    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override;
    // Items 1 and 4-19; another item is refused with the value untouched.
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    // The layout's lines; the detailed list is empty.
    bool Help(std::uint32_t verbose) override;
    // Without the layout's functions every command is refused. 1 saves the file (true whatever
    // the save gave), 2 restores it; 3-5 change the scrambling bits of MM 0x9D5 between a save
    // and a restore, and do nothing but return false when the save fails; 6, 11-13, 17 and 18
    // store their status fields. With the save area the change cannot fail and returns true.
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

    std::uint32_t ReadFBMemory32(std::int64_t address);
    void WriteFBMemory32(std::int64_t address, std::uint32_t value);
    std::uint32_t ProbeMemoryController() { return 0; }
    // 0 and 1 the first 16 KB to the save area and back, 2 to "mcl0ad.txt" (false when the
    // file cannot be written), 3 back from it (false for a missing or malformed file, which
    // leaves memory untouched); another mode does nothing.
    bool SaveRestoreFramebuffer(std::int8_t mode);

private:
    FrameBufferAccess FrameBuffer();
    // The memory index and upper index of the address.
    void SelectMemory(std::int64_t address);
    bool ChangeScrambling(std::uint32_t set, std::uint32_t clear);
    void WriteScrambling(std::uint32_t set, std::uint32_t clear);

    const ApuMcLayout& m_layout;
    std::vector<std::uint32_t> m_saveArea;
};

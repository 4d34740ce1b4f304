#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"

class CGraphicsDevice;

// The DRAM controllers (DCTs) of a Yarrel APU behind the north bridge and the memory controller's
// selection: the DCT select (0:18.1 dword 0x10C; bits 2:1 the DCT whose registers 0:18.2 shows,
// bit 7 writes to every MCD, bit 9 on), the selected DCT's registers in function 2 and its indexed
// space behind 0xE44 (index) and 0xE48 (data), MC_CONFIG (MM 0x800) and the MCD select (MM 0x828).
// A failed configuration read gives all ones. Nothing is locked: the selection is hardware state
// of the whole device.
class CYarrelDramController final : public CMcToolPort {
public:
    static constexpr std::uint32_t kDcts = 4;
    // A selector of the register table that names the current channel.
    static constexpr std::uint32_t kCurrentChannel = 0xF;

    explicit CYarrelDramController(CGraphicsDevice* device);

    std::uint32_t ReadF1(std::uint32_t reg) const;
    void WriteF1(std::uint32_t reg, std::uint32_t value) const;
    std::uint32_t ReadF2(std::uint32_t reg) const;
    void WriteF2(std::uint32_t reg, std::uint32_t value) const;
    // The bits of mask of an F2 register replaced by those of bits.
    void UpdateF2(std::uint32_t reg, std::uint32_t mask, std::uint32_t bits) const;
    std::uint32_t ReadIndexed(std::uint32_t index) const;
    void WriteIndexed(std::uint32_t index, std::uint32_t value) const;
    void UpdateIndexed(std::uint32_t index, std::uint32_t mask, std::uint32_t bits) const;
    std::uint32_t ReadMm(std::uint32_t reg) const;
    void WriteMm(std::uint32_t reg, std::uint32_t value) const;

    // The DCT select's code of a channel (0-3; a larger number is taken modulo 4).
    static std::uint32_t ChannelCode(std::uint32_t channel);
    // The DCT of channel in the DCT select (with all-MCD writes when mask is 0x3F), then the MCD
    // select by mode: 3 channel and mask, 1 channel kept mask, 2 mask kept channel, else 0. The MCD
    // select read back.
    std::uint32_t SelectDct(std::uint32_t mode, std::uint32_t channel, std::uint32_t mask) const;
    // A register table's selector: kCurrentChannel every MCD of the current channel's DCT; bit 0
    // clear the DCT and MCD in bits 10:8; bit 0 set the MCC in bits 9:8 through MC_CONFIG. The
    // selection register last written, read back.
    std::uint32_t ApplySelector(std::uint32_t selector, std::uint32_t currentChannel) const;
    // 1, 2, 3, 4, 6 or 8 from MC_SHARED_CHMAP bits 15:12: four DCTs of two sub-channels at most,
    // a field naming more channels counts 8.
    std::uint32_t ChannelCount() const;

    // The selection of MC_CONFIG, the MCD select and the DCT select, for the catalogue and the
    // scopes that give it back.
    const CMcdSelection& Selection() const { return m_selection; }

    std::uint32_t ToolRead(std::uint32_t reg) override { return ReadMm(reg); }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override { WriteMm(reg, value); }
    // The DCT's indexed space.
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override { return ReadIndexed(index); }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        WriteIndexed(index, value);
    }
    void ToolSelectMcd(std::uint32_t mcd) override { SelectDct(3, mcd, 1u << (mcd & 7)); }
    void ToolSelectAllMcds() override { ApplySelector(kCurrentChannel, 0); }
    void ToolSaveSelection() override { m_selection.Save(); }
    void ToolRestoreSelection() override { m_selection.Restore(); }
    std::uint32_t ToolChannelCount() override { return ChannelCount(); }
    // The DCT's own registers are those of function 2.
    std::uint32_t ToolReadController(std::uint32_t reg) override { return ReadF2(reg); }
    void ToolWriteController(std::uint32_t reg, std::uint32_t value) override
    {
        WriteF2(reg, value);
    }
    // MC_IO_PAD_CNTL_D0 and _D1 of the selected DCT, four bytes apart in F2.
    std::uint32_t ToolReadPadControl(std::uint32_t half) override
    {
        return ReadF2(pravik::mc::yarrel_f2::kMcIoPadCntlD0 + 4 * half);
    }
    void ToolWritePadControl(std::uint32_t half, std::uint32_t value) override
    {
        WriteF2(pravik::mc::yarrel_f2::kMcIoPadCntlD0 + 4 * half, value);
    }
    void ToolDelay(std::uint32_t microseconds) override;

private:
    CGraphicsDevice* m_device;
    CMcdSelection m_selection;
};

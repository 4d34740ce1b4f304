/*
 * Reaches per-tile words by a fixed sequence: select the tile, access the register, release. Items
 * go through a shared index and data register pair, while the injection register is read and
 * written directly. Both paths end in Read and Write, which use the family's functions where given
 * and the device's registers otherwise. ReadItem and WriteItem select nothing themselves, so their
 * callers must hold the selection around them.
 */
#include "pravik/families/shared/mc/tile_item_access.h"

#include <utility>

#include "pravik/device/controls/edc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mcd_selection.h"

namespace {

using namespace pravik::mc::sorlen_regs;

// The two bits act as one switch: SetQualityCheck changes both together and QualityCheck needs
// both.
constexpr std::uint32_t kQualityCheckBits = pravik::mc::MaskOf(kMcIoDebugUp0QualityCheckLow) |
                                            pravik::mc::MaskOf(kMcIoDebugUp0QualityCheckHigh);

}  // namespace

CTileItemAccess::CTileItemAccess(CGraphicsDevice* device, std::function<void(std::uint32_t)> select,
                                 std::function<void()> release, Registers registers)
    : m_pDevice(device),
      m_select(std::move(select)),
      m_release(std::move(release)),
      m_registers(std::move(registers))
{
}

std::uint32_t CTileItemAccess::Read(std::uint32_t reg) const
{
    // Read and write fall back separately, so a family may supply just one of the two functions.
    return m_registers.read ? m_registers.read(reg) : m_pDevice->MMRegRead32(reg);
}

void CTileItemAccess::Write(std::uint32_t reg, std::uint32_t value) const
{
    if (m_registers.write) {
        m_registers.write(reg, value);
    } else {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

std::uint32_t CTileItemAccess::ReadItem(std::uint32_t item)
{
    // The data register stands for the item last indexed, so the index has to be written first on
    // each access.
    Write(kMcSeqIoDebugIndex, item);
    return Read(kMcSeqIoDebugData);
}

void CTileItemAccess::WriteItem(std::uint32_t item, std::uint32_t value)
{
    Write(kMcSeqIoDebugIndex, item);
    Write(kMcSeqIoDebugData, value);
}

std::uint32_t CTileItemAccess::ItemField(std::uint32_t tile, pravik::mc::RegField field)
{
    m_select(tile);
    const std::uint32_t value = ReadItem(field.reg);
    // The value is already in a local here, because the release may move the selection to another
    // tile.
    m_release();
    return pravik::mc::FieldOf(value, field);
}

void CTileItemAccess::SetItemField(std::uint32_t tile, pravik::mc::RegField field,
                                   std::uint32_t part)
{
    m_select(tile);
    WriteItem(field.reg, pravik::mc::WithField(ReadItem(field.reg), field, part));
    m_release();
}

void CTileItemAccess::ClearItem(std::uint32_t tile, std::uint32_t item)
{
    m_select(tile);
    WriteItem(item, 0);
    m_release();
}

void CTileItemAccess::SetQualityCheck(std::uint32_t tile, std::uint32_t control)
{
    m_select(tile);
    const std::uint32_t value = ReadItem(kMcIoDebugUp0) & ~kQualityCheckBits;
    WriteItem(kMcIoDebugUp0, value | ((control & 1) != 0 ? kQualityCheckBits : 0));
    m_release();
}

std::uint32_t CTileItemAccess::QualityCheck(std::uint32_t tile)
{
    // The whole word is fetched rather than a shifted field, so the mask bits stay in place and
    // both come from one read.
    const std::uint32_t value = ItemField(tile, {kMcIoDebugUp0, 0, 32});
    return (value & kQualityCheckBits) == kQualityCheckBits ? 1 : 0;
}

std::uint32_t CTileItemAccess::SubChannelBits(std::uint32_t subChannel,
                                              const SubChannelField& field)
{
    // Sub-channel 5 is the odd half of tile 2, sub-channel 4 its even half.
    return ItemField(subChannel / 2, (subChannel & 1) != 0 ? field.odd : field.even);
}

void CTileItemAccess::ClearSubChannelBits(std::uint32_t subChannel, const SubChannelField& field)
{
    SetItemField(subChannel / 2, (subChannel & 1) != 0 ? field.odd : field.even, 0);
}

void CTileItemAccess::GetInjection(unsigned low, unsigned settingBits, std::uint32_t* setting,
                                   std::uint32_t* enable)
{
    m_select(0);
    CEDCControl::DecodeInjection(Read(kMcEdcErrorInjection), low, setting, enable, settingBits);
    m_release();
}

void CTileItemAccess::SetInjection(unsigned low, std::uint32_t tiles, std::uint32_t setting,
                                   std::uint32_t enable)
{
    for (std::uint32_t tile = 0; tile < tiles; ++tile) {
        SetTileInjection(low, tile, setting, enable);
    }
}

void CTileItemAccess::SetTileInjection(unsigned low, std::uint32_t tile, std::uint32_t setting,
                                       std::uint32_t enable)
{
    m_select(tile);
    // The register holds the write and the read injection fields, so the new field is merged into
    // the present value.
    const std::uint32_t value = Read(kMcEdcErrorInjection);
    Write(kMcEdcErrorInjection, CEDCControl::WithInjection(value, low, setting, enable));
    m_release();
}

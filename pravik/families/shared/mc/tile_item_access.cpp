#include "pravik/families/shared/mc/tile_item_access.h"

#include <utility>

#include "pravik/device/controls/edc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/shared/mc/mcd_selection.h"

namespace {

constexpr std::uint32_t kQualityCheckItem = 0;
constexpr std::uint32_t kQualityCheckBits = (1u << 16) | (1u << 24);
constexpr std::uint32_t kErrorInjection = 0xACB;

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
    Write(pravik::mc::kMcSeqIoDebugIndex, item);
    return Read(pravik::mc::kMcSeqIoDebugData);
}

void CTileItemAccess::WriteItem(std::uint32_t item, std::uint32_t value)
{
    Write(pravik::mc::kMcSeqIoDebugIndex, item);
    Write(pravik::mc::kMcSeqIoDebugData, value);
}

std::uint32_t CTileItemAccess::ItemBits(std::uint32_t tile, std::uint32_t item, unsigned high,
                                        unsigned low)
{
    m_select(tile);
    const std::uint32_t value = ReadItem(item);
    m_release();
    return Bits(value, high, low);
}

void CTileItemAccess::SetItemBits(std::uint32_t tile, std::uint32_t item, unsigned high,
                                  unsigned low, std::uint32_t field)
{
    m_select(tile);
    WriteItem(item, WithBits(ReadItem(item), high, low, field));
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
    const std::uint32_t value = ReadItem(kQualityCheckItem) & ~kQualityCheckBits;
    WriteItem(kQualityCheckItem, value | ((control & 1) != 0 ? kQualityCheckBits : 0));
    m_release();
}

std::uint32_t CTileItemAccess::QualityCheck(std::uint32_t tile)
{
    const std::uint32_t value = ItemBits(tile, kQualityCheckItem, 31, 0);
    return (value & kQualityCheckBits) == kQualityCheckBits ? 1 : 0;
}

std::uint32_t CTileItemAccess::SubChannelBits(std::uint32_t subChannel,
                                              const SubChannelField& field)
{
    const bool odd = (subChannel & 1) != 0;
    const unsigned low = odd ? field.oddLow : field.evenLow;
    return ItemBits(subChannel / 2, odd ? field.oddItem : field.evenItem, low + field.width - 1,
                    low);
}

void CTileItemAccess::ClearSubChannelBits(std::uint32_t subChannel, const SubChannelField& field)
{
    const bool odd = (subChannel & 1) != 0;
    const unsigned low = odd ? field.oddLow : field.evenLow;
    SetItemBits(subChannel / 2, odd ? field.oddItem : field.evenItem, low + field.width - 1, low,
                0);
}

void CTileItemAccess::GetInjection(unsigned low, unsigned settingBits, std::uint32_t* setting,
                                   std::uint32_t* enable)
{
    m_select(0);
    CEDCControl::DecodeInjection(Read(kErrorInjection), low, setting, enable, settingBits);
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
    const std::uint32_t value = Read(kErrorInjection);
    Write(kErrorInjection, CEDCControl::WithInjection(value, low, setting, enable));
    m_release();
}

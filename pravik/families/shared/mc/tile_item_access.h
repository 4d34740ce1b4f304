#pragma once

#include <cstdint>
#include <functional>

#include "pravik/families/shared/mc/mc_register_field.h"

class CGraphicsDevice;

// The per-tile words of a memory controller's EDC control: IO-debug items (through
// MC_SEQ_IO_DEBUG_INDEX and _DATA) and the EDC error-injection register, each access made with
// its tile selected
// by the family's select and followed by its release (which may give the select back). The
// registers are aperture dwords unless the family reaches them another way.
class CTileItemAccess {
public:
    // How the family reads and writes a register of the memory controller (dword index).
    struct Registers {
        std::function<std::uint32_t(std::uint32_t)> read;
        std::function<void(std::uint32_t, std::uint32_t)> write;
    };

    // A field of the items (IO-debug words) that sub-channel 0 (even) and 1 (odd) of a tile
    // have each.
    struct SubChannelField {
        pravik::mc::RegField even;
        pravik::mc::RegField odd;
    };

    CTileItemAccess(CGraphicsDevice* device, std::function<void(std::uint32_t)> select,
                    std::function<void()> release, Registers registers = {});

    // The field of the tile's item; a read-modify-write of it; the item written 0.
    std::uint32_t ItemField(std::uint32_t tile, pravik::mc::RegField field);
    void SetItemField(std::uint32_t tile, pravik::mc::RegField field, std::uint32_t part);
    void ClearItem(std::uint32_t tile, std::uint32_t item);
    // The quality-check enable, two bits of item 0: both set or cleared by bit 0 of control; 1
    // when both are set.
    void SetQualityCheck(std::uint32_t tile, std::uint32_t control);
    std::uint32_t QualityCheck(std::uint32_t tile);
    // The field of sub-channel s: tile s / 2, its even or odd half.
    std::uint32_t SubChannelBits(std::uint32_t subChannel, const SubChannelField& field);
    void ClearSubChannelBits(std::uint32_t subChannel, const SubChannelField& field);
    // The injection field at bit low (0 write, 16 read) of tile 0, its setting read with
    // settingBits bits; set on tiles 0 to tiles - 1.
    void GetInjection(unsigned low, unsigned settingBits, std::uint32_t* setting,
                      std::uint32_t* enable);
    void SetInjection(unsigned low, std::uint32_t tiles, std::uint32_t setting,
                      std::uint32_t enable);
    // The same on one tile.
    void SetTileInjection(unsigned low, std::uint32_t tile, std::uint32_t setting,
                          std::uint32_t enable);

private:
    std::uint32_t ReadItem(std::uint32_t item);
    void WriteItem(std::uint32_t item, std::uint32_t value);
    std::uint32_t Read(std::uint32_t reg) const;
    void Write(std::uint32_t reg, std::uint32_t value) const;

    CGraphicsDevice* m_pDevice;
    std::function<void(std::uint32_t)> m_select;
    std::function<void()> m_release;
    Registers m_registers;
};

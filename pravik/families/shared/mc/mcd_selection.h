#pragma once

#include <cstdint>
#include "pravik/families/shared/mc/registers_sorlen.h"

class CGraphicsDevice;

// The MCD selection of the memory controllers with up to four MCDs: MC_CONFIG (dword 0x800; a
// write bit per MCD in bits 3:0, the MCD that reads see in bits 5:4) and, on the controllers that
// have one, the tile select (dword 0x828; the write bits in bits 5:0, the read MCD in bits 10:8).
// 0xF in both reaches every MCD.
namespace pravik::mc {

using namespace pravik::mc::sorlen_regs;

inline constexpr std::uint32_t kAllMcds = 0xF;
inline constexpr std::uint32_t kMcdCount = 4;
// The DCT select of the APUs' north bridge: function 1 of 0:18 (devfn 0xC1), dword 0x10C.
inline constexpr std::uint8_t kDctSelectDevfn = 0xC1;
inline constexpr std::uint32_t kDctSelect = 0x10C;

// MC_CONFIG and the tile select for one MCD.
constexpr std::uint32_t McConfigOf(std::uint32_t mcd)
{
    return (mcd << 4) | (1u << mcd);
}

constexpr std::uint32_t TileSelectOf(std::uint32_t mcd)
{
    return (mcd << 8) | (1u << mcd);
}

// The MCD a register-table selector names (0x000-0x300), or kAllMcds for 0xF.
constexpr std::uint32_t McdOfSelector(std::uint32_t mcdSelect)
{
    return mcdSelect == kAllMcds ? kAllMcds : (mcdSelect >> 8) & 0x3;
}

// A word of the memory controller's IO-debug space, through the index/data pair 0xA91/0xA92.
std::uint32_t ReadIoDebug(CGraphicsDevice* device, std::uint32_t index);
void WriteIoDebug(CGraphicsDevice* device, std::uint32_t index, std::uint32_t value);
// The DCT select; all ones when the read fails.
std::uint32_t ReadDctSelect(CGraphicsDevice* device);
void WriteDctSelect(CGraphicsDevice* device, std::uint32_t value);

}  // namespace pravik::mc

// The selection registers of one device and their saved values: Save keeps both (the tile
// select only where the controller has it), Restore writes them back. On the APUs whose DRAM
// controllers sit behind the host bridge the DCT select (configuration dword 0x10C of 0:18.1) is
// kept as well, after the other two, and Restore reads each register back after its write.
class CMcdSelection {
public:
    CMcdSelection(CGraphicsDevice* device, bool tileSelect, bool dctSelect = false)
        : m_device(device), m_tileSelect(tileSelect), m_dctSelect(dctSelect)
    {
    }

    void Save();
    void Restore() const;
    // Every MCD: the tile select first, then MC_CONFIG; with readBack each is read once after.
    void SelectAll(bool readBack = false) const;
    // One MCD (0-3), MC_CONFIG first; kAllMcds selects every MCD.
    void Select(std::uint32_t mcd) const;
    bool HasTileSelect() const { return m_tileSelect; }

private:
    CGraphicsDevice* m_device;
    bool m_tileSelect;
    bool m_dctSelect;
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedTileSelect = 0;
    std::uint32_t m_savedDctSelect = 0;
};

// Saves the selection when built and gives it back when it goes, on every way out.
class CMcdSelectionScope {
public:
    explicit CMcdSelectionScope(const CMcdSelection& selection) : m_selection(selection)
    {
        m_selection.Save();
    }
    ~CMcdSelectionScope() { m_selection.Restore(); }
    CMcdSelectionScope(const CMcdSelectionScope&) = delete;
    CMcdSelectionScope& operator=(const CMcdSelectionScope&) = delete;

    const CMcdSelection& Selection() const { return m_selection; }

private:
    CMcdSelection m_selection;
};

#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/register_bits.h"
#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

// Registers (dword indices) of the memory controllers of the Sorlen family, their register
// tables (the rows a user may name) and their pad layouts.
namespace sorlen_mc {

using namespace pravik::mc::sorlen_regs;

inline constexpr std::uint32_t kFrameBufferIndex = 0;
inline constexpr std::uint32_t kFrameBufferData = 1;
inline constexpr std::uint32_t kFrameBufferMemoryBit = 0x80000000;

inline constexpr std::uint32_t kAllChannels = 15;

// One row of a register table: the register's offset (bytes for "MMREG", the IO-debug index
// for "MCIODEBUGIND"), its group (0 none) and its name.
struct McRegisterEntry {
    std::uint32_t offset;
    std::uint32_t group;
    const char* name;
    const char* space;
};

// A table and the names of its groups by id (an empty name: a group without one).
struct McRegisterTable {
    std::span<const McRegisterEntry> rows;
    std::span<const char* const> groupNames;
};

extern const McRegisterTable kSorlenTable;
extern const McRegisterTable kFennicTable;
extern const McRegisterTable kBelgoTable;

// The pads of the Jostra and Kelmo parts, of the Ilvar parts and of the Hemro and Gorlo parts.
const McLayout& JostraLayout();
const McLayout& FennicLayout();
const McLayout& BelgoLayout();

inline constexpr char kIoDebugSpace[] = "MCIODEBUGIND";
inline constexpr char kMmSpace[] = "MMREG";

}  // namespace sorlen_mc

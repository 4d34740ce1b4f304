/*
 * Lays out the VRAM information table as a 20-byte header, the modules back to back and, from
 * format 2 on, the register-info block. Helpers build each part on its own, and VramInfoTable
 * joins them and writes the offset and total size once the lengths are known. Format 1 ignores the
 * registers and value sets.
 */
#include "pravik/platform/sim/vbios/vram_info_table.h"

#include <algorithm>
#include <stdexcept>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kFirstModule = 20;
constexpr std::size_t kModuleRanges = 32;
constexpr std::uint8_t kListEnd = 0x80;

std::vector<std::uint8_t> ModuleBytes(const VramModule& module)
{
    std::vector<std::uint8_t> bytes(
        kModuleRanges + module.rangeEntrySize * module.rangeWords.size(), 0);
    // Each range stores a dword, so entries under 4 bytes would overlap. Two ranges of 24 bytes
    // give a module of 32 + 48 = 80 bytes.
    if (module.rangeEntrySize < 4 || bytes.size() > 0xFFFF) {
        throw std::length_error("a VRAM module's ranges do not fit it");
    }
    StoreLittleEndian(bytes, 4, static_cast<std::uint32_t>(bytes.size()), 2);
    bytes[11] = static_cast<std::uint8_t>(module.memoryType << 4);
    bytes[28] = static_cast<std::uint8_t>(module.vendor & 0x0F);
    for (std::size_t i = 0; i < module.rangeWords.size(); ++i) {
        StoreLittleEndian(bytes, kModuleRanges + i * module.rangeEntrySize, module.rangeWords[i],
                          4);
    }
    return bytes;
}

std::vector<std::uint8_t> RegisterInfoBlock(const VramInfo& info)
{
    // Three bytes for each register plus the end entry: four registers give 15.
    const std::size_t listSize = 3 * (info.registers.size() + 1);
    std::size_t stride = 4;
    for (const McValueSet& set : info.valueSets) {
        // Every data block gets the length of the longest set, shorter ones being zero-padded:
        // sets of three and five values both take 24 bytes.
        stride = std::max(stride, 4 + 4 * set.values.size());
    }
    std::vector<std::uint8_t> block;
    AppendLittleEndian(block, static_cast<std::uint32_t>(listSize), 2);
    AppendLittleEndian(block, static_cast<std::uint32_t>(stride), 2);
    for (const McRegister& reg : info.registers) {
        AppendLittleEndian(block, reg.index, 2);
        block.push_back(reg.dataKind);
    }
    block.insert(block.end(), {0xFF, 0xFF, kListEnd});
    for (const McValueSet& set : info.valueSets) {
        std::vector<std::uint8_t> data(stride, 0);
        // The clock keeps its low 24 bits and the module takes the top byte: module 1 at 90000
        // (0x15F90) gives 0x01015F90.
        StoreLittleEndian(data, 0, (set.highestClock & 0xFFFFFF) | std::uint32_t{set.module} << 24,
                          4);
        for (std::size_t i = 0; i < set.values.size(); ++i) {
            StoreLittleEndian(data, 4 + 4 * i, set.values[i], 4);
        }
        block.insert(block.end(), data.begin(), data.end());
    }
    AppendLittleEndian(block, 0, 4);
    return block;
}

}  // namespace

std::vector<std::uint8_t> VramInfoTable(const VramInfo& info)
{
    std::vector<std::uint8_t> table(kFirstModule, 0);
    table[2] = info.formatRevision;
    table[3] = info.contentRevision;
    table[info.formatRevision >= 2 ? 16 : 19] = static_cast<std::uint8_t>(info.modules.size());
    for (const VramModule& module : info.modules) {
        const std::vector<std::uint8_t> bytes = ModuleBytes(module);
        table.insert(table.end(), bytes.begin(), bytes.end());
    }
    if (info.formatRevision >= 2) {
        // Must run before the block is appended, while the table's size is still the block's
        // offset: 52 after one module without ranges.
        StoreLittleEndian(table, 6, static_cast<std::uint32_t>(table.size()), 2);
        const std::vector<std::uint8_t> block = RegisterInfoBlock(info);
        table.insert(table.end(), block.begin(), block.end());
    }
    if (table.size() > 0xFFFF) {
        throw std::length_error("a VRAM information table holds at most 64 KB");
    }
    StoreLittleEndian(table, 0, static_cast<std::uint32_t>(table.size()), 2);
    return table;
}

}  // namespace pravik::sim

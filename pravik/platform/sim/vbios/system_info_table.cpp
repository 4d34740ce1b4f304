#include "pravik/platform/sim/vbios/system_info_table.h"

#include <stdexcept>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::uint16_t kLorvikSize = 100;

std::vector<std::uint8_t> Table(std::uint16_t size, std::uint8_t format, std::uint8_t content)
{
    if (size < 4) {
        throw std::invalid_argument("a data table has at least its 4-byte header");
    }
    std::vector<std::uint8_t> table(size, 0);
    StoreLittleEndian(table, 0, size, 2);
    table[2] = format;
    table[3] = content;
    return table;
}

}  // namespace

std::vector<std::uint8_t> IntegratedSystemInfoTable(const LorvikSystemInfo& info)
{
    std::vector<std::uint8_t> table = Table(kLorvikSize, 1, 3);
    StoreLittleEndian(table, 16, info.memoryClockAt16, 4);
    StoreLittleEndian(table, 20, info.memoryClockAt20, 4);
    StoreLittleEndian(table, 46, info.levelWordAt46, 2);
    StoreLittleEndian(table, 98, info.levelWordAt98, 2);
    return table;
}

std::vector<std::uint8_t> IntegratedSystemInfoTable(const GlentSystemInfo& info)
{
    std::vector<std::uint8_t> table = Table(info.size, 1, 5);
    if (info.size >= 16) {
        StoreLittleEndian(table, 12, info.memoryClock, 4);
    }
    return table;
}

}  // namespace pravik::sim

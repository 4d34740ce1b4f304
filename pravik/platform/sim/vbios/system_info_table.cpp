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

// A field past the table's size is left out.
void StoreIfFits(std::vector<std::uint8_t>& table, std::size_t offset, std::uint32_t value,
                 unsigned width)
{
    if (offset + width <= table.size()) {
        StoreLittleEndian(table, offset, value, width);
    }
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
    const auto store = [&table](std::size_t offset, std::uint32_t value, unsigned width) {
        StoreIfFits(table, offset, value, width);
    };
    store(4, info.bootEngineClock, 4);
    store(8, info.dentistVcoFrequency, 4);
    store(12, info.memoryClock, 4);
    for (std::size_t i = 0; i < info.displayLevels.size(); ++i) {
        store(16 + 8 * i, info.displayLevels[i].voltageIndex, 4);
        store(20 + 8 * i, info.displayLevels[i].maxDisplayClock, 4);
    }
    store(60, info.sbMmioBase, 4);
    store(66, info.htcTmpLmt, 1);
    store(67, info.htcHystLmt, 1);
    store(72, info.systemConfig, 4);
    store(80, info.nbP0VoltageIndex, 2);
    store(82, info.nbP1VoltageIndex, 2);
    store(84, info.bootNbVoltageIndex, 2);
    for (std::size_t block = 0; block < info.m3Arbiters.size(); ++block) {
        for (std::size_t i = 0; i < info.m3Arbiters[block].size(); ++i) {
            store(92 + 40 * block + 4 * i, info.m3Arbiters[block][i], 4);
        }
    }
    for (std::size_t i = 0; i < info.engineClocks.size(); ++i) {
        store(212 + 8 * i, info.engineClocks[i].engineClock, 4);
        store(216 + 8 * i, info.engineClocks[i].voltageIndex, 2);
        store(218 + 8 * i, info.engineClocks[i].vid7, 2);
    }
    store(288, info.sclkDpmBoostMargin, 4);
    store(292, info.sclkDpmThrottleMargin, 4);
    store(296, info.sclkDpmTdpLimitPG, 2);
    store(298, info.sclkDpmTdpLimitBoost, 2);
    store(300, info.boostEngineClock, 4);
    store(304, info.boostVid2bit, 1);
    store(305, info.enableBoost, 1);
    store(306, info.gnbTdpLimit, 2);
    return table;
}

std::vector<std::uint8_t> IntegratedSystemInfoTable(const CalvikSystemInfo& info)
{
    std::vector<std::uint8_t> table = IntegratedSystemInfoTable(info.common);
    StoreIfFits(table, 91, info.extraSystemInfo, 1);
    for (std::size_t i = 0; i < info.nbPStateMemoryClocks.size(); ++i) {
        StoreIfFits(table, 324 + 4 * i, info.nbPStateMemoryClocks[i], 4);
        StoreIfFits(table, 344 + 4 * i, info.nbPStateNbClocks[i], 4);
    }
    StoreIfFits(table, 340, info.nbPState2VoltageIndex, 2);
    StoreIfFits(table, 342, info.nbPState3VoltageIndex, 2);
    StoreIfFits(table, 360, info.nbPStateFlag, 1);
    for (std::size_t i = 0; i < info.qvxDividerCodes.size(); ++i) {
        StoreIfFits(table, 364 + i, info.qvxDividerCodes[i], 1);
    }
    return table;
}

std::vector<std::uint8_t> IntegratedSystemInfoTable(const MxSystemInfo& info)
{
    std::vector<std::uint8_t> table = IntegratedSystemInfoTable(info.common);
    StoreIfFits(table, 56, info.dfsBypassFlags, 1);
    StoreIfFits(table, 91, info.extraSystemInfo, 1);
    for (std::size_t i = 0; i < info.nbPStateMemoryClocks.size(); ++i) {
        StoreIfFits(table, 324 + 4 * i, info.nbPStateMemoryClocks[i], 4);
        StoreIfFits(table, 344 + 4 * i, info.nbPStateNbClocks[i], 4);
        StoreIfFits(table, 360 + 2 * i, info.nbPStateVoltageIndices[i], 2);
    }
    StoreIfFits(table, 368, info.bootNbVoltageIndex, 2);
    return table;
}

}  // namespace pravik::sim

#include "pravik/platform/sim/vbios/firmware_info_table.h"

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

// Stores the field when the table holds it.
void Store(std::vector<std::uint8_t>& table, std::size_t offset, std::uint32_t value,
           unsigned width)
{
    if (offset + width <= table.size()) {
        StoreLittleEndian(table, offset, value, width);
    }
}

}  // namespace

std::vector<std::uint8_t> FirmwareInfoTable(const VbiosFirmwareInfo& info,
                                            const FirmwareInfoPowerFields& power)
{
    std::vector<std::uint8_t> table(power.size, 0);
    Store(table, 0, power.size, 2);
    Store(table, 2, info.formatRevision, 1);
    Store(table, 3, info.contentRevision, 1);
    Store(table, 8, info.defaultEngineClock, 4);
    Store(table, 12, info.defaultMemoryClock, 4);
    Store(table, 20, info.gpuPllOutput, 4);
    Store(table, 24, info.maxEnginePllOutput, 4);
    Store(table, 28, info.maxMemoryPllOutput, 4);
    Store(table, 36, power.uprateEngineClock, 4);
    Store(table, 40, power.uprateMemoryClock, 4);
    Store(table, 45, power.backlightLevel, 1);
    Store(table, 46, power.bootVddc, 2);
    Store(table, 52, power.maxVddcWord, 4);
    Store(table, 64, info.minEnginePllOutput, 2);
    Store(table, 70, info.minMemoryPllOutput, 2);
    Store(table, 78, power.bootVddci, 2);
    Store(table, 80, power.capabilityByte, 1);
    Store(table, 0x52, info.referenceClock, 2);
    Store(table, 84, power.memoryReferenceClock, 2);
    return table;
}

}  // namespace pravik::sim

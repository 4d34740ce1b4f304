// Imports bytes as the power-state table of a Lorvik part and runs every operation of its
// integrated-GPU layout over it: the per-level and bulk reads and edits, the maxima and the
// lists. A table the import refuses leaves no copy to read; no operation may reach outside the
// copy (the copy is an exact-size allocation).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/families/ravo/wattmode_table_lorvik.h"

namespace {

void ReadEverything(CWattmodeTable& table)
{
    table.GetClockInfoEngineClock();
    table.GetClockInfoMemoryClock();
    table.GetClockInfoVDDC();
    const std::uint32_t modes = table.GetNumWMModes();
    for (std::uint32_t mode = 0; mode <= modes; ++mode) {
        for (std::uint32_t level = 0; level < 4; ++level) {
            table.GetEngineClock(mode, level);
            table.GetMemoryClock(mode, level);
            table.GetVDDC(mode, level);
        }
    }
    table.GetMaxVDDC(false);
    table.GetMaxVDDC(true);
    std::vector<std::uint32_t> list;
    table.GetVDDCList(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CWattmodeTableLorvik table(nullptr);
    if (!table.ImportWattmodeTableBounded(data, static_cast<std::uint32_t>(size))) {
        return 0;
    }
    ReadEverything(table);
    const std::uint32_t modes = table.GetNumWMModes();
    for (std::uint32_t mode = 0; mode <= modes; ++mode) {
        table.SetEngineClock(mode, 0, 0x123456);
        table.SetVDDC(mode, 1, 1100);
        table.SetMemoryClock(mode, 0, 1);
    }
    table.SetEngineClockAll(0xABCDEF);
    table.SetVDDCAll(900);
    ReadEverything(table);
    return 0;
}

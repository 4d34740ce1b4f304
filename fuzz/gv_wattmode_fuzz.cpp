// Imports bytes as the power-state table of a Gorvale chip, and again as that of a Varrow chip
// (the same arrays, 9-byte clock-info records, voltages in the dependency tables, multimedia
// clocks in the extended header's blocks), and runs every read of its variable state-array layout
// over it: the per-level reads, the lists, the level counts and the four forms of every mode's
// text, then the boot patch, then the edits (the all-level writes with their repair of the ULV
// records, an appended state) and a read of everything again. The Varrow table's multimedia
// clocks are read and written too, and the table is read once more after its collapse to a
// single level. A table the import refuses leaves no copy to read; no operation may reach outside
// the copy (the copy is an exact-size allocation).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

namespace {

constexpr std::uint32_t kLevels = 4;
constexpr std::uint32_t kForms = 4;

void EditEverything(CGVWattmodeTable& table)
{
    table.SetEngineClockAll(50000);
    table.SetPCIEGenAll(2);
    table.SetPCIEGen(0, 1);
    table.SetVDDC(1, 0, 900);
    const std::uint8_t nonClock[24] = {5};
    const std::uint8_t clockInfos[16 * 3] = {};
    table.AppendState(nonClock, clockInfos, 3);
}

void ReadEverything(CWattmodeTable& table)
{
    table.GetClockInfoEngineClock();
    table.GetClockInfoVDDCI();
    const std::uint32_t modes = table.GetNumWMModes();
    std::vector<char> text(512);
    for (std::uint32_t mode = 0; mode <= modes; ++mode) {
        for (std::uint32_t level = 0; level < kLevels; ++level) {
            table.GetEngineClock(mode, level);
            table.GetMemoryClock(mode, level);
            table.GetVDDC(mode, level);
            table.GetVDDCI(mode, level);
            table.GetPCIEGen(mode, level);
            table.GetPCIELane(mode, level);
        }
        std::uint16_t levels = 0;
        table.GetNumDPMStates(mode, &levels);
        std::uint8_t gen = 0;
        table.GetMaxPCIEGen(mode, &gen);
        table.FindNonClockInfo(mode);
        for (std::uint32_t form = 0; form < kForms; ++form) {
            table.QueryWMMode(text.data(), static_cast<std::uint32_t>(text.size()), mode, form);
        }
    }
    std::vector<std::uint32_t> list;
    table.GetVDDCList(list);
    table.GetVDDCIList(list);
}

bool Exercise(CGVWattmodeTable& table, const std::uint8_t* data, std::size_t size)
{
    if (!table.ImportWattmodeTableBounded(data, static_cast<std::uint32_t>(size))) {
        return false;
    }
    ReadEverything(table);
    table.PatchBootState();
    EditEverything(table);
    ReadEverything(table);
    return true;
}

void ExerciseMultimediaClocks(CVarrowWattmodeTable& table)
{
    const std::uint32_t modes = table.GetNumWMModes();
    for (std::uint32_t mode = 0; mode <= modes; ++mode) {
        for (std::uint32_t level = 0; level < kLevels; ++level) {
            table.GetVCLK(mode, level);
            table.GetDCLK(mode, level);
            table.GetEVCLK(mode, level);
            table.GetECLK(mode, level);
            table.GetACPCLK(mode, level);
            table.GetSAMUCLK(mode, level);
            table.SetECLK(mode, level, 30000);
            table.SetDCLK(mode, level, 40000);
            table.SetSAMUCLK(mode, level, 20000);
        }
    }
    table.SetVCLKAll(50000);
    table.SetECLKAll(50000);
    table.SetACLKAll(50000);
    table.SetVDDCAll(1000);
    table.SetPCIELaneAll(8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGVWattmodeTable gorvale(nullptr);
    Exercise(gorvale, data, size);
    CVarrowWattmodeTable varrow(nullptr);
    if (Exercise(varrow, data, size)) {
        ExerciseMultimediaClocks(varrow);
        varrow.CollapseToSingleLevel();
        ReadEverything(varrow);
        ExerciseMultimediaClocks(varrow);
    }
    return 0;
}

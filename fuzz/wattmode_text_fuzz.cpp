// Feeds text as the power-state table's override file ("wmtable.txt") to tables of format
// revisions 4 and 5 and to a Gorvale table of the variable layout: the voltage checks and the
// override must read it without reaching outside the text or the copy; a refused file leaves the
// copy as it was, an applied one keeps its size and states, and its dump reads back into the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"

namespace {

constexpr const char* kTextFile = "wattmode_text_fuzz.txt";

std::vector<std::uint8_t> Table(std::uint8_t formatRevision)
{
    pravik::sim::WattmodeTableLayout layout;
    layout.formatRevision = formatRevision;
    layout.states = {{0, {0, 1, 2}}, {1, {3, 4, 1}}};
    for (std::uint32_t k = 0; k < 6; ++k) {
        layout.clockInfos.push_back({30000 * (k + 1), 15000 * (k + 1), 900, 800, 0, k});
    }
    layout.nonClockInfos = {{pravik::sim::kWattmodeBootState | 1, 0, 90, 0, 0, 0, 0, 0},
                            {5, 0, 90, 0, 0, 0, 0, 0}};
    return pravik::sim::WattmodeTableBytes(layout);
}

// Boot, performance and a ULV state sharing the performance state's last record.
std::vector<std::uint8_t> GorvaleTable()
{
    pravik::sim::WattmodeTable table;
    table.clockInfoSize = 16;
    table.nonClockSize = 24;
    for (std::uint32_t k = 0; k < 4; ++k) {
        table.clockInfos.push_back(
            pravik::sim::WattmodeTamselClockInfo(30000 * (k + 1), 15000 * (k + 1), 900, 800));
    }
    table.nonClockInfos = {{0x0008 | 1, 0, 90, 0}, {5, 0, 90, 0}, {1, 0, 90, 0, 0, 0x0002}};
    table.states = {{0, {0}}, {1, {1, 2}}, {2, {2}}};
    return pravik::sim::WattmodeTableBytes(table);
}

std::vector<std::uint8_t> Copy(CWattmodeTable& table)
{
    return std::vector<std::uint8_t>(table.GetTableData(),
                                     table.GetTableData() + table.GetTableSize());
}

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void Override(CWattmodeTable& table, const std::vector<std::uint8_t>& bytes, std::uint32_t modes)
{
    Require(table.ImportWattmodeTable(bytes.data()));
    table.ReadOverrideFile(kTextFile);
    table.ReadOverrideFile2(kTextFile);
    if (!table.OverrideWMTable(kTextFile)) {
        Require(Copy(table) == bytes);
        return;
    }
    const std::vector<std::uint8_t> applied = Copy(table);
    Require(applied.size() == bytes.size() && table.GetNumWMModes() == modes);
    Require(table.DumpWMTableForOverride(kTextFile));
    Require(table.OverrideWMTable(kTextFile));
    Require(Copy(table) == applied);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    CToolLog::Instance()->SetVerbosity(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<wattmode::OverrideClockBlock> blocks;
    std::string problem;
    wattmode::ParseOverrideText(text, true, &blocks, &problem);
    std::ofstream(kTextFile, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    for (const std::uint8_t formatRevision : {std::uint8_t{4}, std::uint8_t{5}}) {
        CWattmodeTable table(nullptr);
        Override(table, Table(formatRevision), 2);
    }
    CGVWattmodeTable gorvale(nullptr);
    Override(gorvale, GorvaleTable(), 3);
    return 0;
}

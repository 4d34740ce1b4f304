// Feeds text as the power-state table's override file ("wmtable.txt") to tables of format
// revisions 4 and 5, to a Gorvale table of the variable layout (and the Glent table of the same
// bytes) and to a Varrow table with its dependency tables and blocks: the voltage checks and the
// override must read it without reaching outside the text or the copy; a refused file leaves the
// copy as it was, an applied one keeps its size and states, and its dump reads back into the same
// bytes (on the Varrow table a read-back that the edited table's shape refuses leaves them too).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/glent/glent_wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"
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

// A Gorvale table of the variable layout (format 6): boot (record 0), performance (records 1
// and 2) and a ULV state sharing record 2; record 3 is a spare.
std::vector<std::uint8_t> GorvaleTable()
{
    constexpr std::uint32_t kHeader = 37;
    const std::vector<std::uint8_t> states = {3, 1, 0, 0, 2, 1, 1, 2, 1, 2, 2};
    const std::uint32_t clocks = kHeader + static_cast<std::uint32_t>(states.size());
    const std::uint32_t nonClocks = clocks + 2 + 4 * 16;
    const std::uint32_t size = nonClocks + 2 + 3 * 24;
    std::vector<std::uint8_t> table(size, 0);
    const auto word = [&table](std::uint32_t at, std::uint32_t value) {
        table[at] = static_cast<std::uint8_t>(value);
        table[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    word(0, size);
    table[2] = 6;
    table[3] = 1;
    table[5] = 3;
    table[7] = 16;
    table[8] = 24;
    word(9, kHeader);
    word(11, clocks);
    word(13, nonClocks);
    word(19, kHeader);
    std::copy(states.begin(), states.end(), table.begin() + kHeader);
    table[clocks] = 4;
    table[clocks + 1] = 16;
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::uint32_t record = clocks + 2 + k * 16;
        word(record, 10000 * (k + 1));  // clocks below 64 K
        word(record + 3, 5000 * (k + 1));
        word(record + 6, 900);
        word(record + 8, 800);
    }
    table[nonClocks] = 3;
    table[nonClocks + 1] = 24;
    const std::uint32_t boot = nonClocks + 2;
    word(boot, 0x0008 | 1);
    word(boot + 24, 5);
    word(boot + 48, 1);
    word(boot + 48 + 9, 0x0002);  // ULV
    return table;
}

// A Varrow table (9-byte records): boot (record 0), performance (records 1 and 2) and a ULV
// state on record 1; every dependency table and block lists VDDC 900 and 1000 once. The bytes
// of the sim's table builder, whose header cannot sit beside the fixed-layout one.
std::vector<std::uint8_t> VarrowTable()
{
    return {
        0x25, 0x01, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x00, 0x4D, 0x00, 0x6A, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB4,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x01, 0x0F, 0x01, 0x1A, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x02, 0x01, 0x01, 0x02, 0x01,
        0x02, 0x01, 0x03, 0x09, 0x30, 0x75, 0x00, 0x98, 0x3A, 0x00, 0x01, 0x10, 0x00, 0x30, 0x75,
        0x00, 0x80, 0x38, 0x01, 0x01, 0x10, 0x00, 0x60, 0xEA, 0x00, 0x80, 0x38, 0x01, 0x01, 0x10,
        0x00, 0x03, 0x18, 0x09, 0x00, 0x00, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
        0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0xD7, 0x00, 0xEC,
        0x00, 0x00, 0x00, 0xF8, 0x00, 0x00, 0x01, 0x10, 0x27, 0x00, 0xF8, 0x2A, 0x00, 0x02, 0x84,
        0x03, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x02, 0x40, 0x9C, 0x00, 0x30, 0x75, 0x00, 0x50, 0xC3,
        0x00, 0x40, 0x9C, 0x00, 0x02, 0x84, 0x03, 0x00, 0xE8, 0x03, 0x01, 0x00, 0x02, 0x84, 0x03,
        0x20, 0x4E, 0x00, 0xE8, 0x03, 0x30, 0x75, 0x00, 0x00, 0x02, 0x84, 0x03, 0x30, 0x75, 0x00,
        0xE8, 0x03, 0x40, 0x9C, 0x00, 0x02, 0x30, 0x75, 0x00, 0x84, 0x03, 0x60, 0xEA, 0x00, 0xE8,
        0x03, 0x02, 0x98, 0x3A, 0x00, 0x52, 0x03, 0x80, 0x38, 0x01, 0xE8, 0x03, 0x02, 0x98, 0x3A,
        0x00, 0x84, 0x03, 0x80, 0x38, 0x01, 0xE8, 0x03,
    };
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

void Override(CWattmodeTable& table, const std::vector<std::uint8_t>& bytes, std::uint32_t modes,
              bool readBackApplies = true)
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
    Require(table.OverrideWMTable(kTextFile) || !readBackApplies);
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
    CVarrowWattmodeTable varrow(nullptr);
    Override(varrow, VarrowTable(), 3, false);
    CGlentWattmodeTable glent(nullptr);
    Override(glent, GorvaleTable(), 3);
    return 0;
}

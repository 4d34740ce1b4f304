// The CAC table dumps of the Farvale SMC control.
#include <initializer_list>
#include <string>

#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/smc/smc_table_files.h"

namespace {

constexpr std::size_t kCacTableWord = 5;
using CacTable = std::array<std::uint32_t, CFVSMCControl::kCacTableWords>;

std::string Hex8(std::uint32_t value)
{
    return "0x" + smc_tables::Hex(value, 8);
}

std::string Hex2(std::uint32_t value)
{
    return "0x" + smc_tables::Hex(value & 0xFF, 2);
}

// "name = {" and the words first to first + count - 1, each followed by ", ".
std::string List(const char* name, const CacTable& t, std::size_t first, std::size_t count)
{
    std::string text = std::string(name) + " = {";
    for (std::size_t i = first; i < first + count; ++i) {
        text += Hex8(t[i]) + ", ";
    }
    return text + "}\n";
}

std::string Word(const char* name, std::uint32_t value)
{
    return std::string(name) + " = " + Hex8(value) + "\n";
}

// The bytes of the word from bits 7:0 on, one line each.
std::string Bytes(std::initializer_list<const char*> names, std::uint32_t word)
{
    std::string text;
    unsigned shift = 0;
    for (const char* name : names) {
        text += std::string(name) + " = " + Hex2(word >> shift) + "\n";
        shift += 8;
    }
    return text;
}

std::string CacTableText(const CacTable& t)
{
    constexpr std::size_t kLeakageRows = 16;
    std::string text = List("cac_bif_lut", t, 0, 4) + "cac_lkge_lut = {";
    for (std::size_t row = 0; row < kLeakageRows; ++row) {
        text += "  {";
        for (std::size_t i = 0; i < kLeakageRows; ++i) {
            text += Hex8(t[4 + kLeakageRows * row + i]) + ", ";
        }
        text += "}\n";
    }
    text += "}\n";
    text += Word("pwr_const", t[260]) + Word("dc_cacValue", t[261]) + Word("bif_cacValue", t[262]) +
            Word("lkge_pwr", t[263]);
    text += Bytes({"cac_width", "window_size_p2", "num_drop_lsb"}, t[264]);
    text += Word("last_power", t[265]);
    text += Bytes({"AllowOvrflw", "MCWrWeight", "MCRdWeight"}, t[266]);
    text += Bytes({"enableWinAvg", "numWin_TDP", "l2numWin_TDP", "WinIndex"}, t[269]);
    text += List("dynPwr_TDP", t, 270, 4) + List("lkgePwr_TDP", t, 274, 4) +
            List("power_TDP", t, 278, 4);
    return text + Word("avg_dynPwr_TDP", t[282]) + Word("avg_lkgePwr_TDP", t[283]) +
           Word("avg_power_TDP", t[284]);
}

}  // namespace

// A raw dump that cannot be created leaves the table unread, all zero in the field dump.
void CFVSMCControl::DumpCACTable()
{
    const std::string who = Who("DumpCACTable");
    const std::uint32_t cacTable = ReadHeader()[kCacTableWord];
    CacTable table{};
    pravik::platform::OutputFile raw;
    if (control_files::OpenOutput(who, "cactable_dump_raw.log", &raw)) {
        table = ReadBlock<kCacTableWords>(cacTable & kBlockAddressBits);
        raw.Write(smc_tables::CacRawDump(table));
        raw.Close();
    }
    pravik::platform::OutputFile fields;
    if (control_files::OpenOutput(who, "cactable_dump.log", &fields)) {
        fields.Write(CacTableText(table));
        fields.Close();
    }
}

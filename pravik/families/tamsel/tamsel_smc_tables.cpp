// The CAC and DPM2 tables of the Tamsel SMC control: loading them from their files, the CAC
// weight registers, and the dumps of both tables.
#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/families/shared/smc/smc_table_files.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr std::size_t kCacTableWord = 5;
constexpr std::size_t kDpm2TableWord = 10;
// Words 0 and 4 to 8 of the DPM2 table belong to the firmware.
constexpr std::uint32_t kDpm2FirmwareWords = 0x1F1;
constexpr std::size_t kLongestCacWeightLine = 511;

// Writes the text to the file when it can be created.
void WriteDump(const char* who, const char* file, const std::string& text)
{
    pravik::platform::OutputFile output;
    if (control_files::OpenOutput(who, file, &output)) {
        output.Write(text);
        output.Close();
    }
}

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

bool CTamselSMCControl::WriteTable(const char* who, std::uint32_t address,
                                   const std::vector<std::uint32_t>& values,
                                   std::uint32_t leftAlone)
{
    if (std::uint64_t{address} + 4 * std::uint64_t{values.size()} > kRamBytes) {
        Error() << who << " - the table at 0x" << std::hex << address
                << " does not fit in SMC RAM, nothing written" << std::endl;
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i >= 32 || ((leftAlone >> i) & 1) == 0) {
            WriteSMCRAM(address + 4 * static_cast<std::uint32_t>(i), values[i]);
        }
    }
    return true;
}

bool CTamselSMCControl::program_cac_table()
{
    const char* const who = "CTamselSMCControl::program_cac_table()";
    Debug() << who << std::endl;
    std::string text;
    if (!control_files::ReadInput(who, "cactable.txt", &text)) {
        Error() << who << " - failed to open CAC configuration file - cactable.txt." << std::endl;
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    std::vector<std::uint32_t> values;
    std::string reason;
    if (!smc_tables::ReadCacTableText(text, &values, &reason)) {
        Error() << who << " - cactable.txt refused, nothing written: " << reason << std::endl;
        return false;
    }
    if (values.size() < smc_tables::kCacMinimumValues) {
        Error() << who << " - cactable.txt contains insufficient entries" << std::endl;
        return false;
    }
    return WriteTable(who, header[kCacTableWord], values);
}

bool CTamselSMCControl::program_dpm2_table()
{
    const char* const who = "CTamselSMCControl::program_dpm2_table()";
    Debug() << who << std::endl;
    std::string text;
    if (!control_files::ReadInput(who, "dpm2table.txt", &text)) {
        Error() << who << " - failed to open dpm2table.txt" << std::endl;
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    Debug() << who << " - dpm2tableoffset = 0x" << std::hex << header[kDpm2TableWord] << std::endl;
    std::vector<std::uint32_t> values;
    std::string reason;
    if (!smc_tables::ReadDpm2TableText(text, &values, &reason)) {
        Error() << who << " - dpm2table.txt refused, nothing written: " << reason << std::endl;
        return false;
    }
    if (values.size() < smc_tables::kDpm2Words) {
        Error() << who << " - dpm2table.txt contains insufficient entries" << std::endl;
        return false;
    }
    return WriteTable(who, header[kDpm2TableWord], values, kDpm2FirmwareWords);
}

bool CTamselSMCControl::CacWeightsResolve(const std::vector<std::string>& lines)
{
    CRegCaptureControl* capture = m_pDevice->GetRegCaptureControl();
    for (const std::string& line : lines) {
        std::uint32_t space = 0;
        std::uint32_t offset = 0;
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        if (!IsBlankLine(line) &&
            (capture == nullptr ||
             !capture->RetrieveRegisterDetails(line, &space, &offset, &start, &end))) {
            Warning() << "CTamselSMCControl::program_cac_weights() - cac_config.txt refused, "
                         "no register for : "
                      << line << std::endl;
            return false;
        }
    }
    return true;
}

bool CTamselSMCControl::program_cac_weights()
{
    const char* const who = "CTamselSMCControl::program_cac_weights()";
    Debug() << who << std::endl;
    std::string text;
    if (!control_files::ReadInput(who, "cac_config.txt", &text)) {
        Error() << who << " - failed to open cac_config.txt" << std::endl;
        return false;
    }
    const std::vector<std::string> lines = Lines(text);
    const bool tooLong = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.size() > kLongestCacWeightLine;
    });
    if (tooLong) {
        Error() << who << " - failed to read from cac weights input file." << std::endl;
        return false;
    }
    if (!CacWeightsResolve(lines)) {
        return false;
    }
    for (const std::string& line : lines) {
        if (IsBlankLine(line)) {
            continue;
        }
        Debug() << who << " - register expression : " << line << std::endl;
        EvaluateOrWarn(who, line);
    }
    return true;
}

void CTamselSMCControl::DumpCACTable()
{
    const char* const who = "CTamselSMCControl::DumpCACTable()";
    const FirmwareHeader header = ReadHeader();
    smc_tables::CacTable words{};
    pravik::platform::OutputFile raw;
    if (control_files::OpenOutput(who, "cactable_dump_raw.log", &raw)) {
        words = ReadBlock<smc_tables::kCacWords>(header[kCacTableWord] & kBlockAddressBits);
        raw.Write(smc_tables::CacRawDump(words));
        raw.Close();
    }
    WriteDump(who, "cactable_dump.log", smc_tables::CacDump(words));
}

void CTamselSMCControl::DumpDPM2Table()
{
    const char* const who = "CTamselSMCControl::DumpDPM2Table()";
    const FirmwareHeader header = ReadHeader();
    const smc_tables::Dpm2Table words =
        ReadBlock<smc_tables::kDpm2Words>(header[kDpm2TableWord] & kBlockAddressBits);
    WriteDump(who, "dpm2table_dump_raw.log", smc_tables::Dpm2RawDump(words));
    WriteDump(who, "dpm2table_dump.log", smc_tables::Dpm2Dump(words));
}

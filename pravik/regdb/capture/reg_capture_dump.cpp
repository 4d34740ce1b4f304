// The text dump of a capture log, and the lines of it that the report echoes.
#include <cstdio>
#include <sstream>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/capture/capture_text_output.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

// The dump has rows for three levels whatever the log or the golden file defines; a level they
// lack shows as "N/A".
constexpr std::uint32_t kDumpedLevels = 3;
constexpr const char* kMissing = "N/A";

// "0x" and the value in lower-case hexadecimal digits, zero-filled to the width.
std::string Hex(std::uint32_t value, int width)
{
    char text[16];
    // The width is a minimum: 26 at width 4 gives "0x001a", while a larger value keeps all its
    // digits. For widths up to 8 the text needs at most 11 bytes with its terminator.
    std::snprintf(text, sizeof text, "0x%0*x", width, value);
    return text;
}

std::string ItemDescription(const CaptureItemDef& item)
{
    // Registers are told by space and offset, registry items by the number in their space member.
    // Every other id is taken for a GPU ID item.
    if (item.id == kRegisterItem) {
        return "Register : register space id = " + std::to_string(item.space) +
               " offset = " + Hex(item.offset, 8);
    }
    if (item.id == kRegistryItem) {
        return "Registry : id = " + std::to_string(item.space);
    }
    return "GPU ID : id = " + std::to_string(item.id);
}

// A per-level value, or "N/A" for a level the table does not have.
std::string LevelValue(const std::vector<std::uint32_t>& table, std::uint32_t level)
{
    return level < table.size() ? std::to_string(table[level]) : kMissing;
}

// A voltage kept in units of 0.1 mV, in volts with six significant digits.
std::string Volts(const std::vector<std::uint32_t>& table, std::uint32_t level)
{
    if (level >= table.size()) {
        return kMissing;
    }
    std::ostringstream text;
    // 12500 is written as "1.25" and 0 as "0", since the stream drops trailing zeros.
    text << table[level] * 0.0001;
    return text.str();
}

}  // namespace

std::vector<std::string> CRegCaptureControl::IdentityLines() const
{
    return {
        "[Device Details]",
        "Device ID = " + Hex(m_deviceInfo.deviceId, 4),
        "Vendor ID = " + Hex(m_deviceInfo.vendorId, 4),
        "BN = " + Hex(m_deviceInfo.busNumber, 2),
        "DN = " + Hex(m_deviceInfo.devFn, 2),
        "Board Name = " + m_deviceInfo.boardName.Text(),
    };
}

std::vector<std::string> CRegCaptureControl::RegistryLines() const
{
    std::vector<std::string> lines = {"[Registry ID map]"};
    for (const auto& [id, name] : m_registryMap.Entries()) {
        lines.push_back("Registry map entry, index = " + std::to_string(id) +
                        ", registry name = " + name);
    }
    return lines;
}

// Builds the heading of a data section. Its descriptions follow the order of the list, which is
// also the order of the values in OneTimeDataLine and SampleLine, so column k is item k in both.
std::string CRegCaptureControl::DefinitionLine(const std::vector<CaptureItemDef>& items)
{
    std::string line = "index,";
    for (std::size_t k = 0; k < items.size(); ++k) {
        line += (k == 0 ? "" : ", ") + ItemDescription(items[k]);
    }
    return line;
}

std::string CRegCaptureControl::OneTimeDataLine() const
{
    // The first word of the buffer is the index that the heading names first; an empty buffer
    // shows 0. The loop below reads one word per defined item, so the buffer may be empty only
    // when there are no one-time items.
    std::string line =
        std::to_string(m_oneTimeCaptureItemBuf.empty() ? 0 : m_oneTimeCaptureItemBuf[0]) + ",";
    for (std::size_t k = 0; k < m_oneTimeItemDefs.size(); ++k) {
        // The values start behind the kValueBlockWords words that head the block. One-time values
        // are all written in hexadecimal, whatever their kind.
        line +=
            (k == 0 ? "" : ",") + Hex(m_oneTimeCaptureItemBuf[capturelog::kValueBlockWords + k], 8);
    }
    return line;
}

// Formats the sample now in m_captureItemBuf, so a successful RegCaptureLogReadSample has to come
// first.
std::string CRegCaptureControl::SampleLine() const
{
    std::string line = std::to_string(m_captureItemBuf[0]) + ",";
    for (std::size_t k = 0; k < m_vCaptureItemDef.size(); ++k) {
        const std::uint32_t value = m_captureItemBuf[capturelog::kValueBlockWords + k];
        // Only register values are written in hexadecimal here; registry and GPU values are
        // decimal.
        line += (k == 0 ? "" : ",") +
                (m_vCaptureItemDef[k].id == kRegisterItem ? Hex(value, 8) : std::to_string(value));
    }
    return line;
}

std::vector<std::string> CRegCaptureControl::LevelLines() const
{
    std::vector<std::string> lines = {
        "ZRI filename = " + m_deviceInfo.zriFileName.Text(),
        "ZRG filename = " + m_deviceInfo.zrgFileName.Text(),
        "Wattmode mode = " + std::to_string(m_deviceInfo.wattmodeMode),
    };
    for (std::uint32_t level = 0; level < kDumpedLevels; ++level) {
        lines.push_back("Wattmode DPM state = " + std::to_string(level));
        lines.push_back("Engine Clock = " + LevelValue(m_levelTables.engineClock, level));
        lines.push_back("Memory Clock = " + LevelValue(m_levelTables.memoryClock, level));
        lines.push_back("        VDDC = " + Volts(m_levelTables.vddc, level));
        lines.push_back("       VDDCI = " + Volts(m_levelTables.vddci, level));
    }
    return lines;
}

std::vector<std::string> CRegCaptureControl::FeatureLines() const
{
    std::vector<std::string> lines = {"===--- feature definitions ---==="};
    for (const auto& feature : m_features) {
        std::string line = "Name = " + feature->Name() +
                           ", Type = " + std::to_string(feature->Type()) +
                           ", Full Count = " + std::to_string(feature->FullCount()) +
                           ", DPM levels = " + std::to_string(feature->DpmLevels());
        for (std::uint32_t level = 0; level < kDumpedLevels; ++level) {
            // A feature may have results for fewer levels than are dumped, so the size is checked
            // before the status is read.
            line += ", Val(" + std::to_string(level) + ") = " +
                    (level < feature->Results().size()
                         ? std::to_string(feature->Results()[level].status)
                         : kMissing);
        }
        lines.push_back(line);
        for (const FeatureExpression& expression : feature->Expressions()) {
            lines.push_back("item name = " + expression.item->name +
                            ", op = " + std::to_string(expression.op) +
                            ", ref_val = " + std::to_string(expression.ref_val) +
                            ", result = " + (expression.result ? "1" : "0"));
        }
    }
    return lines;
}

// Writes the sections in a fixed order: the device, the levels, the registry map, both definitions
// with their data, and the features last. Every return before Commit leaves the text file out of
// place, so a log that cannot be opened does not produce a partial dump.
bool CRegCaptureControl::RegCaptureDumpLogFile(const std::string& logFileName,
                                               const std::string& textFileName)
{
    CaptureTextOutput out;
    std::string error;
    // The output is opened first, so an unwritable path is reported before the log is touched.
    if (!out.Open(textFileName, &error)) {
        Error() << "CRegCaptureControl::RegCaptureDumpLogFile() - cannot write the dump : " << error
                << std::endl;
        return false;
    }
    std::string readError;
    if (!RegCaptureLogOpenFile(logFileName, readError)) {
        // The reader is released after a failed open too, as well as after the last sample.
        ReleaseLogReader();
        return false;
    }
    const auto write = [&out](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            out.Line(line);
        }
    };
    write(IdentityLines());
    write(LevelLines());
    write(RegistryLines());
    write({"[One Time Capture Definition]", DefinitionLine(m_oneTimeItemDefs),
           "[One Time Capture Data]", OneTimeDataLine(), "[Periodic Capture Definition]",
           DefinitionLine(m_vCaptureItemDef), "[Periodic Capture Data]"});
    // Each sample replaces the one before it in the shared buffer and is written at once, so the
    // samples need not all fit in memory.
    while (RegCaptureLogReadSample()) {
        out.Line(SampleLine());
    }
    ReleaseLogReader();
    // Features exist only with a loaded golden file; without one the dump ends after the samples.
    if (m_goldenLoaded) {
        write(FeatureLines());
    }
    // Line does not report failures, so a failed write comes to light only here.
    if (!out.Commit(&error)) {
        Error() << "CRegCaptureControl::RegCaptureDumpLogFile() - cannot write the dump : " << error
                << std::endl;
        return false;
    }
    return true;
}

// The capture input file: the one-time and periodic items of a capture.
#include <algorithm>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/capture/capture_text.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr const char* kSeparatorMissing = "Expression is missing a separator \":\"";
// What may stand right after a registry name in an input line.
constexpr const char* kRegistryNameEnds = " \t;";

// The tokens of an entry "<prefix> : <name>"; false with the reason.
bool SplitNamedEntry(const std::string& line, const char* prefix, const char* missingPrefix,
                     std::vector<std::string>& tokens, std::string& error)
{
    tokens = SplitCaptureLine(line);
    if (tokens.empty() || tokens[0] != prefix) {
        error = missingPrefix;
        return false;
    }
    if (tokens.size() < 2 || tokens[1] != ":") {
        error = kSeparatorMissing;
        return false;
    }
    if (tokens.size() < 3) {
        error = std::string("Expression is missing the name after \":\"");
        return false;
    }
    return true;
}

}  // namespace

bool CRegCaptureControl::RegCaptureOpenInputFile(const std::string& fileName, bool /*flag*/,
                                                 std::string& error)
{
    m_vCaptureItemDef.clear();
    m_oneTimeItemDefs.clear();
    CaptureTextReader reader;
    if (!reader.Open(fileName, nullptr)) {
        // The blocks follow the emptied lists, so that a log started now stays readable.
        SizeSampleBlocks();
        error = "Cannot open file : " + fileName;
        return false;
    }
    auto debug = Debug();
    bool result = true;
    std::vector<CaptureItemDef>* current = &m_vCaptureItemDef;
    std::string errorLines;
    std::string line;
    CaptureTextReader::Result next = CaptureTextReader::Result::kLine;
    while (result && (next = reader.Next(line)) == CaptureTextReader::Result::kLine) {
        TrimWhitespace(line);
        debug << "RegCaptureOpenInputFile() - line at : " << std::dec << reader.LineNumber()
              << ", expression : \"" << line << "\"" << std::endl;
        const std::vector<std::string> tokens = SplitCaptureLine(line);
        if (tokens.empty() || tokens[0] == ";") {
            continue;
        }
        if (tokens[0] == "[ONETIME]" || tokens[0] == "[PERIODIC]") {
            current = tokens[0] == "[ONETIME]" ? &m_oneTimeItemDefs : &m_vCaptureItemDef;
            continue;
        }
        result = AddInputEntry(line, tokens, *current, reader.LineNumber(), errorLines);
    }
    if (next == CaptureTextReader::Result::kError) {
        errorLines += "Error reading input file at line : " + std::to_string(reader.LineNumber()) +
                      " - " + reader.ErrorText() + "\n";
        result = false;
    }
    error = errorLines;
    SizeSampleBlocks();
    m_inputLoaded = result;
    debug << "CRegCaptureControl::RegCaptureOpenInputFile - m_nCaptureItemBufSize = " << std::dec
          << m_nCaptureItemBufSize << std::endl;
    debug << "CRegCaptureControl::RegCaptureOpenInputFile - m_nOneTimeCaptureItemBufSize = "
          << m_nOneTimeCaptureItemBufSize << std::endl;
    m_zriFileName = fileName;
    return result;
}

bool CRegCaptureControl::AddInputEntry(const std::string& line,
                                       const std::vector<std::string>& tokens,
                                       std::vector<CaptureItemDef>& list, std::uint32_t lineNumber,
                                       std::string& errorLines)
{
    std::string reason;
    const char* prefix = nullptr;
    bool added = false;
    if (tokens[0] == "GPUINFO") {
        prefix = "Error parsing GPUINFO at line : ";
        added = RegCaptureAddGPUINFO(line, list, reason);
    } else if (tokens[0] == "REGISTRY") {
        prefix = "Error parsing Registry at line : ";
        added = RegCaptureAddREGISTRY(line, list, reason);
    } else {
        prefix = "Error parsing Register Expression at line : ";
        added = RegCaptureAddEntry(line, list, reason);
    }
    if (!added) {
        errorLines += prefix + std::to_string(lineNumber) + " - " + reason + "\n";
    }
    return added;
}

void CRegCaptureControl::SizeSampleBlocks()
{
    m_captureItemBuf.assign(capturelog::kValueBlockWords + m_vCaptureItemDef.size(), 0);
    m_nCaptureItemBufSize = static_cast<std::uint32_t>(4 * m_captureItemBuf.size());
    m_oneTimeCaptureItemBuf.assign(capturelog::kValueBlockWords + m_oneTimeItemDefs.size(), 0);
    m_oneTimeCaptureItemBuf[2] = static_cast<std::uint32_t>(m_oneTimeItemDefs.size());
    m_nOneTimeCaptureItemBufSize = static_cast<std::uint32_t>(4 * m_oneTimeCaptureItemBuf.size());
}

bool CRegCaptureControl::RegCaptureAddGPUINFO(const std::string& line,
                                              std::vector<CaptureItemDef>& list, std::string& error)
{
    std::vector<std::string> tokens;
    if (!SplitNamedEntry(line, "GPUINFO", "Expression is missing prefix \"GPUINFO\"", tokens,
                         error)) {
        return false;
    }
    const std::optional<std::uint32_t> id = GPUInfoIdOf(tokens[2]);
    if (!id) {
        error = "GPUINFO identification of " + tokens[2] + " not recognized";
        return false;
    }
    list.push_back(CaptureItemDef{1, 0, *id, 0, 0});
    Debug() << "CRegCaptureControl::RegCaptureAddGPUINFO() - added new GPU INFO entry : "
            << tokens[2] << std::endl;
    return true;
}

bool CRegCaptureControl::RegCaptureAddREGISTRY(const std::string& line,
                                               std::vector<CaptureItemDef>& list,
                                               std::string& error)
{
    std::vector<std::string> tokens;
    if (!SplitNamedEntry(line, "REGISTRY", "Expression is missing prefix \"REGISTRY\"", tokens,
                         error)) {
        return false;
    }
    const std::string& name = tokens[2];
    if (IsNameCutShort(line, name, kRegistryNameEnds)) {
        error = "Registry name " + name + " is followed by a character that a name cannot hold";
        return false;
    }
    list.push_back(CaptureItemDef{1, 0, kRegistryItem, m_registryMap.Add(name), 0});
    Debug() << "CRegCaptureControl::RegCaptureAddGPUINFO() - added new REGISTRY entry : " << name
            << std::endl;
    return true;
}

bool CRegCaptureControl::RegCaptureAddEntry(const std::string& line,
                                            std::vector<CaptureItemDef>& list, std::string& error)
{
    if (!PrepareEvaluator()) {
        Error() << "CRegCaptureControl::RegCaptureAddEntry - Fatal error : m_pRegExpEval not "
                   "available or could not be initialized"
                << std::endl;
        error =
            "Failure occurred while preparing to parse register expression. Check if appropriate "
            ".TOVREL file "
            "exists or TOVRELPATH is defined correctly.";
        return false;
    }
    std::uint32_t space = 0;
    std::uint32_t offset = 0;
    std::uint32_t fieldStart = 0;
    std::uint32_t fieldEnd = 0;
    if (!m_RegExpEval->access->RetrieveRegisterDetails(line, &space, &offset, &fieldStart,
                                                       &fieldEnd)) {
        error = "Failed to retrieve register details about \"" + line + "\"";
        Error() << error << std::endl;
        return false;
    }
    const bool known = std::any_of(list.begin(), list.end(), [&](const CaptureItemDef& item) {
        return IsSameCaptureValue(kRegisterItem, space, offset, item);
    });
    if (!known) {
        list.push_back(CaptureItemDef{1, 0, kRegisterItem, space, offset});
        Debug()
            << "CRegCaptureControl::RegCaptureAddRegister() - added new register entry, regspace = "
            << std::hex << space << ", offset = 0x" << offset << std::dec << std::endl;
    }
    return true;
}

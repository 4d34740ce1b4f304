// The capture report: the log's samples replayed through the golden features, and its CSV.
#include <cstdio>
#include <sstream>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/capture/capture_text_output.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr const char* kMissing = "N/A";

std::string EnabledCell(std::uint32_t status)
{
    static constexpr const char* kStatusTexts[] = {"YES", "NO", "SOMETIMES", "UNKNOWN"};
    return status < std::size(kStatusTexts) ? kStatusTexts[status] : "ERROR";
}

// "," and the value of each level the table has (N/A for the others), for the level count.
std::string LevelCells(const std::vector<std::uint32_t>& table, std::uint32_t levels)
{
    std::string cells;
    for (std::uint32_t level = 0; level < levels; ++level) {
        cells +=
            "," + (level < table.size() ? std::to_string(table[level]) : std::string(kMissing));
    }
    return cells;
}

template <class Number>
std::string Decimal(Number value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

bool CRegCaptureControl::RegCaptureGenerateReport(const std::string& logFileName,
                                                  std::string& error)
{
    for (const auto& feature : m_features) {
        feature->ResetResults();
    }
    if (!m_inputLoaded || !m_goldenLoaded) {
        error = !m_inputLoaded ? "Capture item definition file has not been loaded successfully."
                               : "Feature definition file has not been loaded successfully.";
        Error() << "CRegCaptureControl::RegCaptureGenerateReport() : " << error << std::endl;
        return false;
    }
    m_levelSampleCounts.assign(m_dpmLevelCount, 0);
    if (!RegCaptureLogOpenFile(logFileName, error)) {
        return false;
    }
    EchoLogToDebug();
    m_processedSampleCount = 0;
    std::uint32_t errorCount = 0;
    while (RegCaptureLogReadSample()) {
        if (Debug()) {
            Debug() << SampleLine() << std::endl;
        }
        std::uint32_t level = 0;
        if (!ProcessSamples(&level)) {
            error =
                "Failure occurred while processing captured data samples, DPM state could not be "
                "identified at "
                "sample no = " +
                std::to_string(m_processedSampleCount);
            Error() << "CRegCaptureControl::RegCaptureGenerateReport() : " << error << std::endl;
            return false;
        }
        if (level < m_levelSampleCounts.size()) {
            ++m_levelSampleCounts[level];
        }
        for (const auto& feature : m_features) {
            errorCount += feature->ApplyVals(level) ? 0 : 1;
        }
        ++m_processedSampleCount;
    }
    Error() << "CRegCaptureControl::RegCaptureGenerateReport - Error count = " << std::dec
            << errorCount << std::endl;
    Debug() << "CRegCaptureControl::RegCaptureGenerateReport - sample count = "
            << m_processedSampleCount << std::endl;
    return true;
}

void CRegCaptureControl::EchoLogToDebug() const
{
    auto debug = Debug();
    std::vector<std::string> lines = IdentityLines();
    for (std::string& line : RegistryLines()) {
        lines.push_back(std::move(line));
    }
    for (std::string line :
         {std::string("[One Time Capture Definition]"), DefinitionLine(m_oneTimeItemDefs),
          std::string("[One Time Capture Data]"), OneTimeDataLine(),
          std::string("[Periodic Capture Definition]"), DefinitionLine(m_vCaptureItemDef),
          std::string("[Periodic Capture Data]")}) {
        lines.push_back(std::move(line));
    }
    for (const std::string& line : lines) {
        debug << line << std::endl;
    }
}

bool CRegCaptureControl::RegCaptureSaveReport(const std::string& reportFileName,
                                              const std::string& /*error*/)
{
    CaptureTextOutput out;
    std::string failure;
    if (out.Open(reportFileName, &failure)) {
        WriteSetupLines(out);
        WriteLevelLines(out);
        for (const auto& feature : m_features) {
            out.Line(FeatureLine(*feature));
        }
        out.Line("");
        out.Line("Processed sample count," + std::to_string(m_processedSampleCount));
        if (out.Commit(&failure)) {
            return true;
        }
    }
    Error() << "CRegCaptureControl::RegCaptureSaveReport() - cannot write the report : " << failure
            << std::endl;
    return false;
}

void CRegCaptureControl::WriteSetupLines(CaptureTextOutput& out) const
{
    const RegCaptureDeviceInfo& info = m_deviceInfo;
    const std::pair<const char*, std::string> lines[] = {
        {"Utility Version", info.appVersion.Text()},
        {"GPU", info.asicType.Text()},
        {"GPU Memory", info.gpuMemory.Text()},
        {"Lot Code", info.lotCode.Text()},
        {"ISR #", info.isrFirst > 0
                      ? std::to_string(info.isrFirst) + "-" + std::to_string(info.isrSecond)
                      : "undefined"},
        {"CPU", info.processorName.Text()},
        {"System Memory",
         info.systemMemoryMB > 0 ? std::to_string(info.systemMemoryMB) + " mb" : kMissing},
        {"Motherboard", info.motherboard.Text()},
        {"OS", info.operatingSystem.Text()},
        {"Display", info.displayMode.Text()},
        {"Tmon Calibrated", info.tmonCalibrated.Text()},
        {"SQ Throttler Enabled", info.sqThrottlerEnabled.Text()},
        {"GFX Power Gating Enabled", info.gfxPowerGatingEnabled.Text()},
        {"Scrambling Enabled", info.scramblingEnabled.Text()},
        {"LPT Enabled", info.lptEnabled.Text()},
        {"LPT Mode", info.lptMode.Text()},
        {"Stutter Mode Enabled", info.stutterModeEnabled.Text()},
        {"TDP Clamping (Loadtrim) Enabled", info.tdpClampingEnabled.Text()},
        {"YClk Gating Enabled", info.yclkGatingEnabled.Text()},
        {"YClk Gating Mode", info.yclkGatingMode.Text()},
        {"Dynamic CKE Enabled", info.dynamicCkeEnabled.Text()},
        {"DRAM SelfRefresh Enabled", info.dramSelfRefreshEnabled.Text()},
        {"FBC Enabled", info.fbcEnabled.Text()},
        {"ZRI Filename", info.zriFileName.Text()},
        {"ZRG Filename", m_zrgFileName},
        {"BIOS Version", info.biosVersion.Text()},
        {"Driver Version", info.driverVersion.Text()},
        {"ASIC SID", info.serialId.Text()},
        {"MC uCODE version", info.mcUcodeVersion.Text()},
        {"SMC uCODE version", info.smcUcodeVersion.Text()},
        {"ASIC Leakage Fusing", Decimal(info.leakageId)},
        {"MAX # CUs available", std::to_string(info.cuCount)},
        {"Wattmode state", std::to_string(info.wattmodeMode)},
    };
    out.Line("Setup Information,Values");
    for (const auto& [label, value] : lines) {
        out.Line(std::string(label) + "," + CsvCell(value));
    }
    out.Line("DPM state,L,M,H");
}

std::string CRegCaptureControl::LevelHeader() const
{
    std::string line;
    for (std::uint32_t level = 0; level < m_dpmLevelCount; ++level) {
        line += ",DPM" + std::to_string(level);
    }
    return line;
}

void CRegCaptureControl::WriteLevelLines(CaptureTextOutput& out) const
{
    out.Line(LevelHeader());
    out.Line("DPM engine clocks" + LevelCells(m_levelTables.engineClock, m_dpmLevelCount));
    out.Line("DPM memory clocks" + LevelCells(m_levelTables.memoryClock, m_dpmLevelCount));
    out.Line("DPM VDDC" + LevelCells(m_levelTables.vddc, m_dpmLevelCount));
    out.Line("DPM VDDCI" + LevelCells(m_levelTables.vddci, m_dpmLevelCount));
    out.Line("");
    out.Line("");
    out.Line("Periodic Captures");
    out.Line(LevelHeader());
    out.Line("No of samples" + LevelCells(m_levelSampleCounts, m_dpmLevelCount));
}

std::string CRegCaptureControl::FeatureLine(const CRegCaptureFeature& feature) const
{
    std::string line = CsvCell(feature.Name());
    for (const DpmLevelResult& result : feature.Results()) {
        std::string cell;
        if (feature.Type() == kFeatureEnabled) {
            cell = EnabledCell(result.status);
        } else if (feature.Type() == kFeatureAverage || feature.Type() == kFeatureValue) {
            cell = result.count == 0 || !result.valid ? "UNKNOWN"
                   : feature.Type() == kFeatureAverage
                       ? std::to_string(result.accumulator / result.count)
                       : ValueCell(feature, result);
        } else {
            cell = "ERR";
        }
        line += "," + CsvCell(cell);
    }
    return line;
}

std::string CRegCaptureControl::ValueCell(const CRegCaptureFeature& feature,
                                          const DpmLevelResult& result) const
{
    std::string cell = std::to_string(result.accumulator);
    const std::vector<FeatureExpression>& expressions = feature.Expressions();
    if (expressions.size() == 1 && expressions[0].item->id == kRegisterItem && m_RegExpEval) {
        auto debug = Debug();
        const std::string& name = expressions[0].item->name;
        char hex[24];
        std::snprintf(hex, sizeof hex, "%08llx",
                      static_cast<unsigned long long>(result.accumulator));
        debug << "RegCaptureSaveReport() - attempting to retrieve ALPHA value of register "
                 "expression : "
              << name << ", value = 0x" << hex << std::endl;
        std::uint32_t value = 0;
        std::string valueName;
        if (m_RegExpEval->access->LookupFieldValueName(
                name, static_cast<std::uint32_t>(result.accumulator), &value, valueName)) {
            debug << "RegCaptureSaveReport() - successfully retrieved alpha = " << valueName
                  << ", numeric value = " << std::dec << value << std::endl;
            std::snprintf(hex, sizeof hex, "0x%08x", value);
            cell = valueName.empty() ? std::string(hex) : valueName;
        }
    }
    if (result.changeCount != 0) {
        cell += " (*" + std::to_string(result.changeCount) + ")";
    }
    return cell;
}

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "pravik/regdb/capture/capture_device_info.h"
#include "pravik/regdb/capture/capture_item.h"
#include "pravik/regdb/capture/capture_log_format.h"
#include "pravik/regdb/capture/reg_capture_feature.h"
#include "pravik/regdb/capture/registry_map.h"
#include "pravik/regdb/register_evaluator.h"

class CGraphicsDevice;
class CaptureTextOutput;

// The register-capture engine of a device. It evaluates single register expressions on the
// device through the register database of the device's PCI ids, with the memory-mapped,
// configuration and I/O accessors it builds over the device on first use; and it captures the
// items of an input file (registers, registry values, GPU information) into a binary capture
// log, reads such a log back, dumps it as text and judges its samples against the features of
// a golden file in a CSV report. Its sources are this directory's reg_capture_control.cpp and
// the reg_capture_*.cpp files of capture/. Building it may throw a std::exception, which the
// device's getter catches.
class CRegCaptureControl {
public:
    // The device is not owned; it owns the control.
    explicit CRegCaptureControl(CGraphicsDevice* device);
    CRegCaptureControl(const CRegCaptureControl&) = delete;
    CRegCaptureControl& operator=(const CRegCaptureControl&) = delete;
    virtual ~CRegCaptureControl();

    // ---- Register expressions (reg_capture_control.cpp) ----
    // Space kind, byte offset and bit range of the expression (taken in upper case), without
    // touching the hardware. False without a register database.
    virtual bool RetrieveRegisterDetails(const std::string& expression, std::uint32_t* spaceKind,
                                         std::uint32_t* offset, std::uint32_t* fieldStart,
                                         std::uint32_t* fieldEnd);

    // Reads or writes the register the expression names. The evaluator is prepared once: after
    // a failed preparation here every call fails without trying again.
    bool EvaluateRegisterExpression(const std::string& expression, std::uint32_t* offset,
                                    std::uint32_t* value, std::string& valueName, bool* isRead);

    // Makes sure the evaluator exists; a failed preparation here is tried again next time.
    bool PrepareEvaluator();

    // ---- Small operations of a capture (reg_capture_control.cpp) ----
    // A new name closes an open log; the log is opened when a capture starts. Always true.
    bool SetOutputFileName(const std::string& fileName);
    // True when no log is open, else whether the log is still good afterwards.
    bool FlushLog();
    bool CloseLog();
    bool IsLogOpen() const { return m_logWriter.IsOpen(); }
    // The GPU memory text of the device information: the size as "<n> mb". Always true.
    bool SetGPUMemoryInfo(std::uint32_t vendorCode, std::uint32_t typeCode, std::uint32_t sizeMB);
    // The caller's version text (its first 15 characters) for the reports. Always true.
    bool RegCaptureConfigAppVersion(const std::string& version);

    // ---- Capture input file (capture/reg_capture_input.cpp) ----
    // Replaces both item lists by the entries of the file and sizes the sample blocks; true
    // when every entry was accepted. The error text gets the error lines (empty without).
    bool RegCaptureOpenInputFile(const std::string& fileName, bool flag, std::string& error);
    // Line handlers: one entry of the trimmed line into the list; false with the reason.
    virtual bool RegCaptureAddGPUINFO(const std::string& line, std::vector<CaptureItemDef>& list,
                                      std::string& error);
    virtual bool RegCaptureAddEntry(const std::string& line, std::vector<CaptureItemDef>& list,
                                    std::string& error);
    virtual bool RegCaptureAddREGISTRY(const std::string& line, std::vector<CaptureItemDef>& list,
                                       std::string& error);

    // ---- Sampling (capture/reg_capture_sampling.cpp) ----
    // One register of a space kind; the failure value for a space the capture cannot read.
    std::uint32_t ReadRegister(std::uint32_t spaceKind, std::uint32_t offset);
    // The value of a GPU-information or registry item; the failure value when it fails.
    bool GetGPUInfo(const CaptureItemDef& item, std::uint32_t* value);
    bool GetRegistry(const CaptureItemDef& item, std::uint32_t* value);
    // Fills the one-time block; false when a GPU-information item failed.
    bool RegCaptureTakeOneTimeSample();
    // Takes one periodic sample, again while the DPM level moves, and appends it to the log;
    // false when the level never held still, no good log is open or the write failed.
    bool RegCaptureTakeSample();
    bool RegCaptureWriteRegistryMap();

    // ---- Golden file (capture/reg_capture_golden.cpp) ----
    // Adds the file's features; true when every line was accepted. Error lines are appended to
    // the error text.
    bool RegCaptureOpenGoldenFile(const std::string& fileName, std::string& error);
    // A feature from a header "name : TYPE", or null.
    CRegCaptureFeature* AddFeature(const std::string& header);
    bool AddExpression(CRegCaptureFeature* feature, const std::string& line);
    bool AddRegisterExpression(FeatureItemDef& item, const std::string& line);
    // The text before the first "==", else before the first "!=", else all of it.
    static std::string GetExpressionLeftSide(const std::string& text);
    // 0 "ENABLED", 1 "AVERAGE", 2 "VALUE", else 3.
    static std::uint32_t ParseFeatureType(const std::string& text);

    // ---- Feature evaluation (capture/reg_capture_evaluation.cpp) ----
    // Loads the sample just read into the golden items; true with the sample's DPM level when
    // the sample carries one below the level count.
    bool ProcessSamples(std::uint32_t* level);

    // ---- Capture log (capture/reg_capture_log.cpp) ----
    // Starts a log at the output file name and writes its fixed part; a failed start closes it.
    bool RegCaptureReset();
    bool RegCaptureWriteHeader();
    bool RegCaptureWriteOneTimeCaptureItemDefinition();
    bool RegCaptureWriteOneTimeCaptureItemData();
    bool RegCaptureWritePeriodicCaptureItemDefinition();
    // Reads the fixed part of a log into the control; false with the reason in the error text.
    bool RegCaptureLogOpenFile(const std::string& fileName, std::string& error);
    // The next sample of the log read back into the periodic block.
    bool RegCaptureLogReadSample();

    // ---- Device information (capture/reg_capture_device_info.cpp) ----
    // Gathers the device information and writes its record.
    bool RegCaptureWriteDeviceInfo();

    // ---- Dump and reports (capture/reg_capture_dump.cpp, capture/reg_capture_report.cpp) ----
    // The log as text; false when the log cannot be read up to its periodic definitions or
    // the text file cannot be written.
    bool RegCaptureDumpLogFile(const std::string& logFileName, const std::string& textFileName);
    // Replays the log's samples through the golden features.
    bool RegCaptureGenerateReport(const std::string& logFileName, std::string& error);
    // The CSV report of the last generation; false when the file cannot be written.
    bool RegCaptureSaveReport(const std::string& reportFileName, const std::string& error);

private:
    // Per DPM level, as the power-state description states them (voltages in 0.1 mV).
    struct LevelTables {
        std::vector<std::uint32_t> engineClock;
        std::vector<std::uint32_t> memoryClock;
        std::vector<std::uint32_t> vddc;
        std::vector<std::uint32_t> vddci;
    };

    // Builds the device accessors and the evaluator over the register database.
    void RunPreparation();

    // Input file: hands an entry line to its handler; false with the error line appended.
    bool AddInputEntry(const std::string& line, const std::vector<std::string>& tokens,
                       std::vector<CaptureItemDef>& list, std::uint32_t lineNumber,
                       std::string& errorLines);
    void SizeSampleBlocks();

    // Sampling: a value that a control's exception or a failure leaves as the failure value.
    std::uint32_t SampleItem(const CaptureItemDef& item, bool& gpuInfoFailed);
    std::uint32_t GpuInfoValue(const CaptureItemDef& item, bool& ok);
    std::uint32_t ThermalValue(std::uint32_t sensorId, bool& ok);
    std::uint32_t SimdCount(bool& ok);
    std::uint32_t PcieStatus(std::uint32_t selector, const char* what, bool& ok);
    // The device's current DPM level, if it has a power-state control.
    std::optional<std::uint32_t> CurrentDpmLevel();
    bool AppendSampleRecord();

    // Golden file: the item of a GPU-information or registry expression.
    bool AddNamedItem(const std::vector<std::string>& tokens, const std::string& line,
                      FeatureItemDef& item);
    // The comparison of an ENABLED feature's expression; false without one or its value.
    bool AddComparison(CRegCaptureFeature* feature, FeatureItemDef* item,
                       const std::vector<std::string>& tokens, const std::string& line);

    // Evaluation: the logged value of a golden item, or null.
    const std::uint32_t* LoggedValue(const FeatureItemDef& item) const;

    // Log: one record to the open log; false when it is not open or the write failed.
    bool WriteLogRecord(const std::vector<std::uint8_t>& record);
    bool ReadLogFixedPart(std::string& error);
    void ReleaseLogReader();

    // Device information (capture/reg_capture_device_info.cpp).
    void GatherComputeUnits();
    void GatherBoardIdentity();
    void GatherSerialId();
    void GatherDeviceFlags();
    void GatherMemoryControllerFlags();
    void GatherSystemTexts();
    void GatherPowerState();
    void ParsePowerStateDescription(const std::string& description);
    void GatherMicrocodeVersions();

    // Lines of the dump, which the report echoes in part (capture/reg_capture_dump.cpp).
    std::vector<std::string> IdentityLines() const;
    std::vector<std::string> LevelLines() const;
    std::vector<std::string> RegistryLines() const;
    static std::string DefinitionLine(const std::vector<CaptureItemDef>& items);
    std::string OneTimeDataLine() const;
    // The sample just read.
    std::string SampleLine() const;
    std::vector<std::string> FeatureLines() const;
    // Report (capture/reg_capture_report.cpp).
    void EchoLogToDebug() const;
    void WriteSetupLines(CaptureTextOutput& out) const;
    std::string LevelHeader() const;
    void WriteLevelLines(CaptureTextOutput& out) const;
    std::string FeatureLine(const CRegCaptureFeature& feature) const;
    std::string ValueCell(const CRegCaptureFeature& feature, const DpmLevelResult& result) const;

    CGraphicsDevice* m_pDevice;
    bool m_inputLoaded = false;
    bool m_goldenLoaded = false;
    // The evaluator with the accessors it was built over; empty until prepared and after a
    // failed preparation.
    std::optional<PreparedEvaluator> m_RegExpEval;
    bool m_bEvaluatorPrepared = false;
    RegCaptureDeviceInfo m_deviceInfo;
    LevelTables m_levelTables;
    std::vector<CaptureItemDef> m_vCaptureItemDef;
    // One periodic sample: sample index, 0, item count, one value per periodic item; empty
    // until an input file or a log sized it.
    std::vector<std::uint32_t> m_captureItemBuf;
    std::uint32_t m_nCaptureItemBufSize = 0;
    std::vector<CaptureItemDef> m_oneTimeItemDefs;
    std::vector<std::uint32_t> m_oneTimeCaptureItemBuf;
    std::uint32_t m_nOneTimeCaptureItemBufSize = 0;
    std::uint32_t m_dpmLevelCount = 3;
    std::vector<std::uint32_t> m_levelSampleCounts;
    std::uint32_t m_processedSampleCount = 0;
    std::string m_logFileName;
    pravik::platform::OutputFile m_logWriter;
    std::unique_ptr<capturelog::Reader> m_logReader;
    // A sample record's bytes, kept between samples.
    std::vector<std::uint8_t> m_sampleRecord;
    std::string m_zriFileName = "<none>";
    std::string m_zrgFileName = "<none>";
    std::uint32_t m_sampleCounter = 0;
    RegistryMap m_registryMap;
    std::vector<std::unique_ptr<CRegCaptureFeature>> m_features;
    std::vector<std::unique_ptr<FeatureItemDef>> m_goldenItems;
};

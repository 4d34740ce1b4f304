// The capture log: its fixed part written when a capture starts, and the log read back.
#include <iomanip>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/reg_capture_control.h"

bool CRegCaptureControl::WriteLogRecord(const std::vector<std::uint8_t>& record)
{
    return m_logWriter.IsOpen() && m_logWriter.Write(record);
}

bool CRegCaptureControl::RegCaptureReset()
{
    struct Step {
        const char* name;
        bool (CRegCaptureControl::*run)();
    };
    static constexpr Step kSteps[] = {
        {"RegCaptureWriteHeader()", &CRegCaptureControl::RegCaptureWriteHeader},
        {"RegCaptureWriteDeviceInfo()", &CRegCaptureControl::RegCaptureWriteDeviceInfo},
        {"RegCaptureWriteRegistryMap()", &CRegCaptureControl::RegCaptureWriteRegistryMap},
        {"RegCaptureWriteOneTimeCaptureItemDefinition()",
         &CRegCaptureControl::RegCaptureWriteOneTimeCaptureItemDefinition},
        {"RegCaptureTakeOneTimeSample()", &CRegCaptureControl::RegCaptureTakeOneTimeSample},
        {"RegCaptureWriteOneTimeCaptureItemData()",
         &CRegCaptureControl::RegCaptureWriteOneTimeCaptureItemData},
        {"RegCaptureWritePeriodicCaptureItemDefinition()",
         &CRegCaptureControl::RegCaptureWritePeriodicCaptureItemDefinition},
    };
    Debug() << "CRegCaptureControl::RegCaptureReset()" << std::endl;
    m_sampleCounter = 0;
    m_logWriter.Close();
    if (!m_logWriter.Open(m_logFileName, nullptr)) {
        Debug() << "done" << std::endl;
        return false;
    }
    for (const Step& step : kSteps) {
        Debug() << step.name << std::endl;
        if (!(this->*step.run)()) {
            // A log without its fixed part cannot be read back: no samples go into it.
            Error() << "CRegCaptureControl::RegCaptureReset() - " << step.name
                    << " failed, the capture log is closed" << std::endl;
            m_logWriter.Close();
            return false;
        }
    }
    return true;
}

bool CRegCaptureControl::RegCaptureWriteHeader()
{
    return WriteLogRecord(capturelog::HeaderRecord());
}

bool CRegCaptureControl::RegCaptureWriteOneTimeCaptureItemDefinition()
{
    return WriteLogRecord(capturelog::DefinitionRecord(m_oneTimeItemDefs));
}

bool CRegCaptureControl::RegCaptureWriteOneTimeCaptureItemData()
{
    if (!m_oneTimeItemDefs.empty() &&
        m_oneTimeCaptureItemBuf.size() != capturelog::kValueBlockWords + m_oneTimeItemDefs.size()) {
        return false;
    }
    std::vector<std::uint8_t> record;
    capturelog::AppendValueRecord(m_oneTimeCaptureItemBuf, record);
    return WriteLogRecord(record);
}

bool CRegCaptureControl::RegCaptureWritePeriodicCaptureItemDefinition()
{
    Debug() << "RegCaptureWritePeriodicCaptureItemDefinition() - m_vCaptureItemDef size = "
            << std::dec << m_vCaptureItemDef.size() << std::endl;
    return WriteLogRecord(capturelog::DefinitionRecord(m_vCaptureItemDef));
}

void CRegCaptureControl::ReleaseLogReader()
{
    m_logReader.reset();
}

bool CRegCaptureControl::RegCaptureLogOpenFile(const std::string& fileName, std::string& error)
{
    m_sampleCounter = 0;
    ReleaseLogReader();
    m_logReader = std::make_unique<capturelog::Reader>();
    if (!m_logReader->Open(fileName, nullptr)) {
        error = "Cannot open file : " + fileName +
                ", is_open() = 0, is_fail() = 1, is_eof() = 0, is_bad() = 0";
        Error() << error << std::endl;
        return false;
    }
    try {
        if (ReadLogFixedPart(error)) {
            return true;
        }
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    Error() << "RegCaptureLogOpenFile() - " << error << std::endl;
    return false;
}

bool CRegCaptureControl::ReadLogFixedPart(std::string& error)
{
    auto debug = Debug();
    capturelog::Reader& reader = *m_logReader;
    if (!capturelog::ReadHeader(reader, error) ||
        !capturelog::ReadDeviceInfo(reader, m_deviceInfo, error)) {
        return false;
    }
    debug << "RegCaptureLogOpenFile() - successfully read device info, board ID = "
          << m_deviceInfo.boardName.Text() << std::endl;
    debug << std::hex << std::setfill('0') << "RegCaptureLogOpenFile() Device ID = 0x"
          << std::setw(4) << m_deviceInfo.deviceId << std::endl;
    debug << "RegCaptureLogOpenFile() Vendor ID = 0x" << std::setw(4) << m_deviceInfo.vendorId
          << std::endl;
    debug << "RegCaptureLogOpenFile() BN = 0x" << std::setw(2) << m_deviceInfo.busNumber
          << std::endl;
    debug << "RegCaptureLogOpenFile() DN = 0x" << std::setw(2) << m_deviceInfo.devFn << std::dec
          << std::setfill(' ') << std::endl;
    std::uint32_t count = 0;
    if (!capturelog::ReadRegistryMap(reader, m_registryMap, count, error)) {
        return false;
    }
    debug << "RegCaptureLogOpenFile() - successfully read registry map, count = " << count
          << std::endl;
    if (!capturelog::ReadDefinitions(reader, "one time capture definition", m_oneTimeItemDefs,
                                     error)) {
        return false;
    }
    debug << "RegCaptureLogOpenFile() - successfully read one time capture definitions, count = "
          << m_oneTimeItemDefs.size() << std::endl;
    std::uint32_t length = 0;
    if (!capturelog::ReadOneTimeValues(reader, m_oneTimeItemDefs.size(), length,
                                       m_oneTimeCaptureItemBuf, error)) {
        return false;
    }
    debug << "loaded m_nOneTimeCaptureItemBufSize = " << length << std::endl;
    m_nOneTimeCaptureItemBufSize =
        static_cast<std::uint32_t>(4 * (capturelog::kValueBlockWords + m_oneTimeItemDefs.size()));
    debug << "RegCaptureLogOpenFile() - successfully read one time capture data, size = " << length
          << std::endl;
    if (!capturelog::ReadDefinitions(reader, "periodic capture definition", m_vCaptureItemDef,
                                     error)) {
        return false;
    }
    // The samples that follow are as long as the log's own definitions make them.
    m_captureItemBuf.assign(capturelog::kValueBlockWords + m_vCaptureItemDef.size(), 0);
    m_nCaptureItemBufSize = static_cast<std::uint32_t>(4 * m_captureItemBuf.size());
    debug << "RegCaptureLogOpenFile() - successfully read periodc capture definitions, count = "
          << m_vCaptureItemDef.size() << std::endl;
    return true;
}

bool CRegCaptureControl::RegCaptureLogReadSample()
{
    if (!m_logReader) {
        return false;
    }
    capturelog::Reader& reader = *m_logReader;
    if (reader.HitEnd()) {
        Debug() << "RegCaptureLogReadSample() - EOF" << std::endl;
        return false;
    }
    std::uint32_t length = 0;
    if (!reader.ReadWord(length)) {
        return false;
    }
    if (length != m_nCaptureItemBufSize) {
        Error() << "RegCaptureLogReadSample() - "
                << (length > m_nCaptureItemBufSize ? "target read size too large = "
                                                   : "target read size too small = ")
                << std::dec << length << ", m_pCaptureItemBufSize = " << m_nCaptureItemBufSize
                << std::endl;
        // What follows is no record boundary any more.
        ReleaseLogReader();
        return false;
    }
    if (!reader.ReadWords(m_captureItemBuf)) {
        Debug() << "RegCaptureLogReadSample() - EOF at current file pointer = -1" << std::endl;
        Error() << "RegCaptureLogReadSample() - read failure occurred" << std::endl;
        return false;
    }
    return true;
}

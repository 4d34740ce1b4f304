#include "pravik/regdb/reg_capture_control.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/regdb/regrw_cfg.h"
#include "pravik/regdb/regrw_io.h"
#include "pravik/regdb/regrw_mm.h"

namespace {

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

CRegCaptureControl::CRegCaptureControl(CGraphicsDevice* device) : m_pDevice(device)
{
    if (CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl()) {
        m_dpmLevelCount = wattmode->GetMaxNumDPMStates(0);
    }
}

CRegCaptureControl::~CRegCaptureControl() = default;

void CRegCaptureControl::RunPreparation()
{
    std::vector<std::unique_ptr<CREGRW>> accessors;
    accessors.push_back(std::make_unique<CREGRW_MM>(m_pDevice));
    accessors.push_back(std::make_unique<CREGRW_CFG>(m_pDevice));
    accessors.push_back(std::make_unique<CREGRW_IO>(m_pDevice));
    m_RegExpEval = PrepareRegisterEvaluator(m_pDevice->GetVendorID(), m_pDevice->GetDeviceID(),
                                            std::move(accessors));
}

bool CRegCaptureControl::PrepareEvaluator()
{
    if (!m_bEvaluatorPrepared) {
        RunPreparation();
        m_bEvaluatorPrepared = m_RegExpEval.has_value();
    }
    return m_RegExpEval.has_value();
}

bool CRegCaptureControl::EvaluateRegisterExpression(const std::string& expression, std::uint32_t* offset,
                                                    std::uint32_t* value, std::string& valueName,
                                                    bool* isRead)
{
    if (!m_bEvaluatorPrepared) {
        RunPreparation();
        m_bEvaluatorPrepared = true;
    }
    if (!m_RegExpEval) {
        return false;
    }
    return m_RegExpEval->access->EvaluateExpression(expression, offset, value, valueName, isRead);
}

bool CRegCaptureControl::RetrieveRegisterDetails(const std::string& expression, std::uint32_t* spaceKind,
                                                 std::uint32_t* offset, std::uint32_t* fieldStart,
                                                 std::uint32_t* fieldEnd)
{
    const std::string upper = UpperCase(expression);
    if (!PrepareEvaluator()) {
        return false;
    }
    if (!m_RegExpEval->access->RetrieveRegisterDetails(upper, spaceKind, offset, fieldStart, fieldEnd)) {
        return false;
    }
    Debug()
        << "CRegCaptureControl::RetrieveRegisterDetails() - retrieve register details, regspace = "
        << std::hex << *spaceKind << ", offset = 0x" << *offset << std::dec
        << ", field_start = " << *fieldStart << ", field_end = " << *fieldEnd << std::endl;
    return true;
}

bool CRegCaptureControl::SetOutputFileName(const std::string& fileName)
{
    if (fileName != m_logFileName) {
        m_logFileName = fileName;
        m_logWriter.Close();
    }
    return true;
}

bool CRegCaptureControl::FlushLog()
{
    return !m_logWriter.IsOpen() || m_logWriter.Flush();
}

bool CRegCaptureControl::CloseLog()
{
    return !m_logWriter.IsOpen() || m_logWriter.Close();
}

bool CRegCaptureControl::SetGPUMemoryInfo(std::uint32_t /*vendorCode*/, std::uint32_t /*typeCode*/,
                                          std::uint32_t sizeMB)
{
    m_deviceInfo.gpuMemory.Set(std::to_string(sizeMB) + " mb");
    return true;
}

bool CRegCaptureControl::RegCaptureConfigAppVersion(const std::string& version)
{
    m_deviceInfo.appVersion.Set(version);
    Debug() << "CRegCaptureFeature::RegCaptureConfigAppVersion() : version = "
            << m_deviceInfo.appVersion.Text() << std::endl;
    return true;
}

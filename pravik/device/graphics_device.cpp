#include "pravik/device/graphics_device.h"

#include "pravik/asicinit/host/nexil_control.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_log.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/dc_counter_control.h"
#include "pravik/device/controls/display_control.h"
#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/efuse_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/controls/qvn_control.h"
#include "pravik/device/controls/qvx_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/reset_control.h"
#include "pravik/device/controls/rom_control.h"
#include "pravik/device/controls/sdma_control.h"
#include "pravik/device/controls/sid_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/device/controls/vantabios_voltage_control.h"
#include "pravik/device/controls/vip_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/controls/vtmm_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/regdb/reg_capture_control.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

template <class... Slots>
void ResetInOrder(Slots&... slots)
{
    (slots.reset(), ...);
}

// The logger's settings while a device initialises, restored on every way out.
class InitializationLogSettings {
public:
    InitializationLogSettings()
    {
        CToolLog* log = CToolLog::Instance();
        log->PushSettings();
        log->SetTimestamp(true);
        log->SetReopenEachLine(true);
        log->SetPrefix("CGraphicsDevice() : ");
    }
    ~InitializationLogSettings() { CToolLog::Instance()->PopSettings(); }

    InitializationLogSettings(const InitializationLogSettings&) = delete;
    InitializationLogSettings& operator=(const InitializationLogSettings&) = delete;
};

}  // namespace

CGraphicsDevice::CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                 std::uint64_t registerAperture, std::uint64_t memoryAperture,
                                 std::uint16_t ioBase)
    : CDevice(bus, devfn, registerAperture, memoryAperture, ioBase)
{
}

CGraphicsDevice::CGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                 std::uint32_t registerApertureLow,
                                 std::uint32_t registerApertureHigh,
                                 std::uint32_t memoryApertureLow, std::uint32_t memoryApertureHigh,
                                 std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, (std::uint64_t{registerApertureHigh} << 32) | registerApertureLow,
                      (std::uint64_t{memoryApertureHigh} << 32) | memoryApertureLow, ioBase)
{
}

CGraphicsDevice::~CGraphicsDevice()
{
    DeleteControls();
}

bool CGraphicsDevice::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    pravik::toolroot::SetActiveDevice(this);
    const InitializationLogSettings logSettings;
    if (!DetectRegisterAperture()) {
        Error() << "register aperture not available (MM/IO mapped), device not available"
                << std::endl;
        return false;
    }
    if (!ReadImageAndReferenceClock()) {
        return false;
    }
    m_bInitialized = true;
    return true;
}

// In storage order, the display control last.
void CGraphicsDevice::DeleteControls()
{
    ResetInOrder(
        m_pClockControl, m_pWattmodeClockControl, m_pVoltageControl, m_pWattmodeVoltageControl,
        m_pThermalControl, m_pCurrentControl, m_pI2CControl, m_pQVXPLLControl, m_pWattmodeControl,
        m_pMCControl, m_pRomControl, m_pPCIEControl, m_pQVXControl, m_pQVNControl,
        m_pVIDVoltageControl, m_pVIPControl, m_pClockObservationControl, m_pBoardIDControl,
        m_pEfuseControl, m_pHWIDControl, m_pResetControl, m_pDCCounterControl, m_pSIDControl,
        m_pEDCControl, m_pI2CFlashControl, m_pSMCControl, m_pBacoControl, m_pGNBDPMControl,
        m_pRegCaptureControl, m_pROCaptureControl, m_pWattmodeTable, m_pPowerManagementControl,
        m_pQVNPLLControl, m_pNexilControl, m_pVTMMControl, m_pSDMAControl, m_pDisplayControl);
}

const CGraphicsDevice::ControlCreation CGraphicsDevice::kWattmodeClockCreation{
    kWattmodeClockControl, "== Wattmode Clock Control ==", &Error,
    "Exception occurred while setting up WattmodeClockControl : "};

bool CGraphicsDevice::BeginControlCreation(const ControlCreation& creation, bool stored)
{
    if (m_ControlFirstUse[creation.kind] || stored) {
        return false;
    }
    m_ControlFirstUse[creation.kind] = true;
    if (creation.banner != nullptr) {
        Debug() << creation.banner << std::endl;
    }
    return true;
}

void CGraphicsDevice::ReportControlCreationError(const ControlCreation& creation,
                                                 const std::exception& error)
{
    creation.errorStream() << creation.errorText << error.what() << std::endl;
}

void CGraphicsDevice::LogBuildFailure(const char* text)
{
    if (text != nullptr) {
        Debug() << text << std::endl;
    }
}

void CGraphicsDevice::RunConstructionOrder(const std::function<void()>& steps,
                                           const char* fatalText)
{
    try {
        steps();
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
    } catch (...) {
        Debug() << fatalText << std::endl;
    }
}

CClockControl* CGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Debug,
                                          "CGraphicsDevice::GetClockControl() - Error : "};
    return CreateControlOnce(m_pClockControl, creation, [this]() -> std::unique_ptr<CClockControl> {
        if (!m_bROMImageValid) {
            return nullptr;
        }
        return std::make_unique<CVANTABIOSClockControl>(this);
    });
}

CVoltageControl* CGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl, nullptr, &Debug,
                                          "CGraphicsDevice::GetVoltageControl() - Error : "};
    return CreateControlOnce(m_pVoltageControl, creation,
                             [this] { return std::make_unique<CVANTABIOSVoltageControl>(this); });
}

CRegCaptureControl* CGraphicsDevice::GetRegCaptureControl()
{
    static const ControlCreation creation{kRegCaptureControl, "== Reg Capture Control ==", &Debug,
                                          "CGraphicsDevice::GetRegCaptureControl() - Error : "};
    return CreateControlOnce(m_pRegCaptureControl, creation,
                             [this] { return std::make_unique<CRegCaptureControl>(this); });
}

CBoardIDControl* CGraphicsDevice::GetBoardIDControl()
{
    static const ControlCreation creation{kBoardIDControl, "== BoardID Control ==", &Error,
                                          "failed to process Board ID via CBoardIDControl() : "};
    return CreateControlOnce(
        m_pBoardIDControl, creation, [this]() -> std::unique_ptr<CBoardIDControl> {
            if (!IsROMImageAvailable()) {
                return nullptr;
            }
            auto board =
                std::make_unique<CBoardIDControl>(GetVBIOSImage(), &pravik::GetBoardIdOverride());
            if (board->IsValid()) {
                m_DeviceIDString += "(" + board->GetBoardName() + "-" + board->GetASICType() + ")";
            }
            return board;
        });
}

CNexilControl* CGraphicsDevice::GetNexilControl()
{
    static const ControlCreation creation{kNexilControl, "== Nexil Control ==", &Debug,
                                          "CGraphicsDevice::GetNexilControl() - Error : "};
    return CreateControlOnce(m_pNexilControl, creation,
                             [this] { return std::make_unique<CNexilControl>(this); });
}

CVTMMControl* CGraphicsDevice::GetVTMMControl()
{
    static const ControlCreation creation{kVTMMControl, "== VTMM Control ==", &Debug,
                                          "CGraphicsDevice::GetVTMMControl() - Error : "};
    return CreateControlOnce(m_pVTMMControl, creation,
                             [this] { return std::make_unique<CVTMMControl>(this); });
}

CClockControl* CGraphicsDevice::GetWattmodeClockControl()
{
    return m_pWattmodeClockControl.get();
}

CVoltageControl* CGraphicsDevice::GetWattmodeVoltageControl()
{
    return m_pWattmodeVoltageControl.get();
}

CThermalControl* CGraphicsDevice::GetThermalControl()
{
    return m_pThermalControl.get();
}

CCurrentControl* CGraphicsDevice::GetCurrentControl()
{
    return m_pCurrentControl.get();
}

CQVXPLLControl* CGraphicsDevice::GetQVXPLLControl()
{
    return m_pQVXPLLControl.get();
}

CWattmodeControl* CGraphicsDevice::GetWattmodeControl()
{
    return m_pWattmodeControl.get();
}

CMcControl* CGraphicsDevice::GetMCControl()
{
    return m_pMCControl.get();
}

CRomControl* CGraphicsDevice::GetRomControl()
{
    return m_pRomControl.get();
}

CPCIEControl* CGraphicsDevice::GetPCIEControl()
{
    return m_pPCIEControl.get();
}

CDisplayControl* CGraphicsDevice::GetDisplayControl()
{
    return m_pDisplayControl.get();
}

CQVXControl* CGraphicsDevice::GetQVXControl()
{
    return m_pQVXControl.get();
}

CQVNControl* CGraphicsDevice::GetQVNControl()
{
    return m_pQVNControl.get();
}

CVoltageControl* CGraphicsDevice::GetVIDVoltageControl()
{
    return m_pVIDVoltageControl.get();
}

CVIPControl* CGraphicsDevice::GetVIPControl()
{
    return m_pVIPControl.get();
}

CClockObservationControl* CGraphicsDevice::GetClockObservationControl()
{
    return m_pClockObservationControl.get();
}

CResetControl* CGraphicsDevice::GetResetControl()
{
    return m_pResetControl.get();
}

CDCCounterControl* CGraphicsDevice::GetDCCounterControl()
{
    return m_pDCCounterControl.get();
}

CSIDControl* CGraphicsDevice::GetSIDControl()
{
    return m_pSIDControl.get();
}

CEDCControl* CGraphicsDevice::GetEDCControl()
{
    return m_pEDCControl.get();
}

CEfuseControl* CGraphicsDevice::GetEfuseControl()
{
    return m_pEfuseControl.get();
}

CHWIDControl* CGraphicsDevice::GetHWIDControl()
{
    return m_pHWIDControl.get();
}

CGenericI2CFlashControl* CGraphicsDevice::GetI2CFlashControl()
{
    return m_pI2CFlashControl.get();
}

CSMCControl* CGraphicsDevice::GetSMCControl()
{
    return m_pSMCControl.get();
}

CI2CControl* CGraphicsDevice::GetI2CControl()
{
    return m_pI2CControl.get();
}

CBacoControl* CGraphicsDevice::GetBacoControl()
{
    return m_pBacoControl.get();
}

CGNBDPMControl* CGraphicsDevice::GetGNBDPMControl()
{
    return m_pGNBDPMControl.get();
}

CROCaptureControl* CGraphicsDevice::GetROCaptureControl()
{
    return m_pROCaptureControl.get();
}

CWattmodeTable* CGraphicsDevice::GetWattmodeTable()
{
    return m_pWattmodeTable.get();
}

bool CGraphicsDevice::StoreWattmodeTable(std::unique_ptr<CWattmodeTable> table)
{
    if (table == nullptr || !table->Initialize()) {
        return false;
    }
    table->GetVDDCList(GetVDDCList());
    m_pWattmodeTable = std::move(table);
    return true;
}

CPowerManagementControl* CGraphicsDevice::GetPowerManagementControl()
{
    return m_pPowerManagementControl.get();
}

CQVXPLLControl* CGraphicsDevice::GetQVNPLLControl()
{
    return m_pQVNPLLControl.get();
}

CSDMAControl* CGraphicsDevice::GetSDMAControl()
{
    return m_pSDMAControl.get();
}

bool CGraphicsDevice::IsInBaco(bool* inBaco)
{
    CBacoControl* baco = GetBacoControl();
    if (baco == nullptr) {
        return false;
    }
    *inBaco = baco->Status();
    return true;
}

bool CGraphicsDevice::EnsureMCUcodeLoaded()
{
    CWattmodeControl* wattmode = GetWattmodeControl();
    if (wattmode == nullptr || wattmode->MCUcodeInUse()) {
        return true;
    }
    return wattmode->LoadWMLibMcUcode();
}

bool CGraphicsDevice::LoadUcode(char* versionText, std::uint32_t size)
{
    auto debug = Debug();
    debug << "CGraphicsDevice::LoadUcode() enter." << std::endl;
    bool loaded = false;
    if (CSDMAControl* sdma = GetSDMAControl()) {
        loaded = sdma->LoadUcode(versionText, size);
    } else {
        debug << "CGraphicsDevice::LoadUcode() - SDMAControl does not exist." << std::endl;
    }
    debug << "CGraphicsDevice::LoadUcode() exit." << std::endl;
    return loaded;
}

#include "pravik/families/ravo/ulmar_wattmode_control.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/ravo/ravo_wattmode_control.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/host/device_host.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr std::uint32_t kModeArgumentBits = 0xFFFF;

// Power management registers.
constexpr std::uint32_t kGeneralPowerManagement = 390;
constexpr std::uint32_t kEngineClockPowerManagement = 392;
constexpr std::uint32_t kMemoryClockPowerManagement = 393;
constexpr std::uint32_t kHighState = 448;
constexpr std::uint32_t kMedState = 449;
constexpr std::uint32_t kLowState = 450;
constexpr std::uint32_t kStateEnable = 1u << 10;
constexpr std::uint32_t kDPMStatus = 451;
constexpr std::uint32_t kCurrentStateMask = 0xC;
constexpr unsigned kCurrentStateShift = 2;
constexpr std::uint32_t kStateWaitRetries = 100;
constexpr std::uint32_t kForceTriggers[] = {484, 485};
constexpr std::uint32_t kGpioPad = 1513;
constexpr std::uint32_t kFirstEngineEntry = 402;
constexpr std::uint32_t kEngineEntries = 20;
constexpr std::uint32_t kFirstMemoryEntry = 442;
constexpr std::uint32_t kMemoryEntries = 4;
constexpr std::uint32_t kVoltageResponse = 446;
constexpr std::uint32_t kVIDMask = 452;
constexpr std::uint32_t kVIDRegister = 457;
constexpr std::uint32_t kVIDEntries = 4;

// RLC.
constexpr std::uint32_t kRLCControl = 4032;
constexpr std::uint32_t kRLCRun = 0x1;
constexpr std::uint32_t kRLCClockRegister = 12361;
constexpr std::uint32_t kRLCClockClear = (1u << 1) | (1u << 19) | (1u << 20);
constexpr std::uint32_t kRLCClockSet = (1u << 19) | (1u << 20);
constexpr std::uint32_t kRLCAddress = 4043;
constexpr std::uint32_t kRLCData = 4044;
constexpr std::uint32_t kRLCStatus = 496;

const char* const kReportStateNames[] = {"LOW", "MEDIUM", "HIGH", "CTXSW"};

constexpr DomainZeroDPMLayout kDPMLayout = {kGeneralPowerManagement, kDPMStatus, 2, 2};

constexpr std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

bool Bit(std::uint32_t value, unsigned bit)
{
    return ((value >> bit) & 1u) != 0;
}

}  // namespace

CUlmarWattmodeControl::CUlmarWattmodeControl(CGraphicsDevice* device)
    : CDomainZeroWattmodeControl(device, kDPMLayout),
      m_pInstance(std::make_shared<WM_Instance>()),
      m_referenceMultiplier(device->IsLaterRavoChip() && !pravik::IsLorvikDevice(device) &&
                                    !pravik::IsLorvikAltDevice(device)
                                ? 4
                                : 2)
{
    m_modeFlags = 1;
    Debug() << "CUlmarWattmodeControl::CUlmarWattmodeControl() - loading RLC ucode" << std::endl;
}

CUlmarWattmodeControl::~CUlmarWattmodeControl() = default;

CUlmarWattmodeControl::CUlmarWattmodeControl(CloneOf clone)
    : CDomainZeroWattmodeControl(clone.original.m_pDevice, kDPMLayout),
      m_pInstance(clone.original.m_pInstance),
      m_bInitialized(clone.original.m_bInitialized),
      m_referenceMultiplier(clone.original.m_referenceMultiplier)
{
    m_modeFlags = clone.original.m_modeFlags;
}

std::unique_ptr<CUlmarWattmodeControl> CUlmarWattmodeControl::Clone() const
{
    return std::unique_ptr<CUlmarWattmodeControl>(new CUlmarWattmodeControl(CloneOf{*this}));
}

void CUlmarWattmodeControl::LoadRLCMicroCode()
{
    m_pDevice->MMRegWrite32(kRLCControl, 0);
    const std::uint32_t clocks = m_pDevice->MMRegRead32(kRLCClockRegister) & ~kRLCClockClear;
    m_pDevice->MMRegWrite32(kRLCClockRegister, clocks);
    m_pDevice->MMRegWrite32(kRLCAddress, 0);
    for (std::uint32_t i = 0; i < kRLCImageWords; ++i) {
        m_pDevice->MMRegWrite32(kRLCAddress, i);
        m_pDevice->MMRegWrite32(kRLCData, RLCImageWord(i));
    }
    m_pDevice->MMRegWrite32(kRLCAddress, 0);
    m_pDevice->MMRegWrite32(kRLCControl, kRLCRun);
    m_pDevice->MMRegWrite32(kRLCClockRegister, clocks | kRLCClockSet);
    Debug() << "CG_RLC_GFX_STATUS = 0x" << std::hex << m_pDevice->MMRegRead32(kRLCStatus)
            << std::endl;
    m_pDevice->MMRegWrite32(kRLCStatus, 0);
}

bool CUlmarWattmodeControl::InitializeHardwareManager()
{
    if ((m_pDevice->MMRegRead32(kRLCControl) & kRLCRun) == 0) {
        LoadRLCMicroCode();
    }
    if (!m_bInitialized) {
        // The manager reaches the device through the host over the device its instance names.
        pravik::powerstate::InstallDeviceHost();
        pravik::powerstate::BindDevice(m_pInstance->hostContext, m_pDevice);
        const std::uint32_t result = WM_Initialize(m_pInstance.get(), 0);
        Debug() << "CUlmarWattmodeControl::InitializeHardwareManager() - WM_Initialize() = "
                << result << std::endl;
        m_bInitialized = result == 1;
    }
    return m_bInitialized;
}

bool CUlmarWattmodeControl::GetWMMode(std::uint32_t* mode)
{
    return InitializeHardwareManager() && ReadScratchMode(*m_pDevice, mode);
}

bool CUlmarWattmodeControl::SetWMMode(std::uint32_t mode)
{
    if (!InitializeHardwareManager()) {
        return false;
    }
    ZYM_HwMgr* manager = m_pInstance->hwMgr;
    if (manager == nullptr) {
        // The manager stands without a back end for the family.
        Error() << "CUlmarWattmodeControl::SetWMMode() - wminstance->hwMgr is NULL." << std::endl;
        return false;
    }
    pravik::power_manager::PowerStateRecords records(manager);
    const std::uint32_t target = mode & kModeArgumentBits;
    if (target >= records.Count()) {
        return false;
    }
    Debug() << "CUlmarWattmodeControl::SetWMMode() WM mode = " << target << " is valid !!"
            << std::endl;
    if (CClockControl* clocks = m_pDevice->GetClockControl()) {
        std::uint32_t engine = 0;
        std::uint32_t memory = 0;
        clocks->GetDefaultClocks(&engine, &memory);
        Debug() << "Setting clocks to default boot state clocks" << std::endl;
        std::uint32_t engineOut = 0;
        std::uint32_t memoryOut = 0;
        clocks->SetClocks(engine, &engineOut, memory, &memoryOut, ClockFlags{});
    }
    ZYM_PowerState* current = records.At(0);
    ZYM_PowerState* next = records.At(target);
    WM_Result ready = WM_Result_OK;
    if (!IsDPMEnabled(kDPMDomain)) {
        ready = ZYM_EnableDynamicStateManagement(manager, current);
        Debug() << "ZYM_EnableDynamicStateManagement : " << ready << std::endl;
    } else {
        Debug() << "ZYM_DisableDynamicStateManagement : " << std::endl;
        Debug() << "GPIOPAD_Y = 0x" << std::hex << m_pDevice->MMRegRead32(kGpioPad) << std::endl;
        const WM_Result disabled = ZYM_DisableDynamicStateManagement(manager, current);
        Debug() << "GPIOPAD_Y = 0x" << std::hex << m_pDevice->MMRegRead32(kGpioPad) << std::endl;
        Debug() << "ZYM_DisableDynamicStateManagement : " << disabled << std::endl;
        ready = ZYM_EnableDynamicStateManagement(manager, current);
    }
    Debug() << "CURRENT WM MODE = " << 0 << std::endl;
    if (ready != WM_Result_OK) {
        Debug() << "PRAVIK_ERROR : CUlmarWattmodeControl::SetWMMode - not ready to set new WM "
                   "mode!!"
                << std::endl;
        return false;
    }
    Debug() << "ZYM_SetPowerState : from = " << 0 << ", to = " << target << std::endl;
    const WM_Result set = ZYM_SetPowerState(manager, current, next);
    Debug() << "ZYM_SetPowerState : result = " << set << std::endl;
    bool result = false;
    if (set != WM_Result_OK) {
        Debug() << "PRAVIK_ERROR : CUlmarWattmodeControl::SetWMMode - error during setting new "
                   "WM mode!!"
                << std::endl;
    } else {
        result = pravik::power_manager::StoreScratchMode(*m_pDevice, target,
                                                         "CUlmarWattmodeControl::SetWMMode() - ");
    }
    // The target's lanes as the table gives them.
    result = pravik::power_manager::ChangePCIeLanes(manager, next->pcieLanes) && result;
    if (next->classification == pravik::power_manager::kDisablesDPMClassification) {
        result = pravik::power_manager::DisableDynamicStates(manager, current) && result;
    }
    return result;
}

void CUlmarWattmodeControl::SetStateBits(
    std::initializer_list<std::pair<std::uint32_t, bool>> writes)
{
    for (const auto& [reg, set] : writes) {
        const std::uint32_t value = m_pDevice->MMRegRead32(reg);
        m_pDevice->MMRegWrite32(reg, set ? value | kStateEnable : value & ~kStateEnable);
    }
}

bool CUlmarWattmodeControl::WaitForState(std::uint32_t state)
{
    return m_pDevice->WaitForRegister(kDPMStatus, state << kCurrentStateShift, kCurrentStateMask,
                                      kStateWaitRetries, CGraphicsDevice::kWaitEqual);
}

std::uint32_t CUlmarWattmodeControl::ForceDomainState(std::uint32_t state)
{
    if (!IsDPMEnabled(kDPMDomain)) {
        Debug() << "CUlmarWattmodeControl::ForceDPMState() - DPM not enabled" << std::endl;
        return 1;
    }
    const char* const lowTimeout =
        "CUlmarWattmodeControl::ForceDPMState() - timeout waiting for DPM to transition to LOW "
        "state";
    for (const std::uint32_t trigger : kForceTriggers) {
        m_pDevice->MMRegWrite32(trigger, 0xFFFFFFFF);
    }
    SetStateBits({{kLowState, true}});
    if (!WaitForState(0)) {
        Debug() << lowTimeout << std::endl;
        return 1;
    }
    const char* timeout = nullptr;
    switch (state) {
    case 2:
        m_pDevice->MMRegRead32(kLowState);
        m_pDevice->MMRegRead32(kMedState);
        SetStateBits({{kHighState, true}, {kLowState, false}, {kMedState, false}});
        timeout =
            "CUlmarWattmodeControl::ForceDPMState() - timeout waiting for DPM to force "
            "transition to HIGH state";
        break;
    case 1:
        m_pDevice->MMRegRead32(kLowState);
        m_pDevice->MMRegRead32(kMedState);
        m_pDevice->MMRegRead32(kHighState);
        SetStateBits({{kMedState, true}, {kLowState, false}, {kHighState, false}});
        timeout =
            "CUlmarWattmodeControl::ForceDPMState() - timeout waiting for DPM to force "
            "transition to MED state";
        break;
    case 0:
        m_pDevice->MMRegRead32(kLowState);
        m_pDevice->MMRegRead32(kMedState);
        m_pDevice->MMRegRead32(kHighState);
        SetStateBits({{kMedState, false}, {kLowState, true}, {kHighState, false}});
        timeout = lowTimeout;
        break;
    default:
        Debug() << std::dec << "CUlmarWattmodeControl::ForceDPMState() - unknown state = " << state
                << std::endl;
        return 1;
    }
    if (!WaitForState(state)) {
        Debug() << timeout << std::endl;
        return 1;
    }
    return 0;
}

std::uint32_t CUlmarWattmodeControl::UnForceDomainState()
{
    if (!IsDPMEnabled(kDPMDomain)) {
        Debug() << "CUlmarWattmodeControl::UnForceDPMState() - DPM not enabled" << std::endl;
        return 1;
    }
    for (const std::uint32_t trigger : kForceTriggers) {
        m_pDevice->MMRegWrite32(trigger, 0xFFFFFFFF);
    }
    m_pDevice->MMRegRead32(kLowState);
    m_pDevice->MMRegRead32(kMedState);
    SetStateBits({{kHighState, true}, {kLowState, true}, {kMedState, true}});
    return 0;
}

std::uint32_t CUlmarWattmodeControl::IsDomainStateForced()
{
    if (!IsDPMEnabled(kDPMDomain)) {
        Debug() << "CUlmarWattmodeControl::IsForcedDPMState() - DPM not enabled" << std::endl;
        return 1;
    }
    std::uint32_t enabled = 0;
    for (const std::uint32_t reg : {kLowState, kMedState, kHighState}) {
        enabled += (m_pDevice->MMRegRead32(reg) & kStateEnable) != 0 ? 1 : 0;
    }
    return enabled < 2 ? 0 : 1;
}

std::uint32_t CUlmarWattmodeControl::DomainStatus()
{
    return IsDPMEnabled(kDPMDomain) ? 0 : 1;
}

bool CUlmarWattmodeControl::QueryDPMStatusReport(char* buffer, std::uint32_t size,
                                                 std::uint32_t /*detail*/)
{
    return buffer != nullptr && pravik::CopyTextToBuffer(DPMStatusReport(), buffer, size);
}

std::uint32_t CUlmarWattmodeControl::Vco(std::uint32_t reference, std::uint32_t feedback)
{
    return m_pDevice->GetReferenceClock() * feedback * m_referenceMultiplier / (reference + 1);
}

std::uint32_t CUlmarWattmodeControl::EngineClockMHz(std::uint32_t entry)
{
    const std::uint32_t first = m_pDevice->MMRegRead32(kFirstEngineEntry + 2 * entry);
    const std::uint32_t second = m_pDevice->MMRegRead32(kFirstEngineEntry + 2 * entry + 1);
    const std::uint32_t divider = Bit(second, 9) ? Bits(first, 7, 4) + Bits(first, 3, 0) + 2 : 1;
    return Vco(Bits(first, 18, 16), Bits(first, 15, 9)) / divider / 100;
}

std::uint32_t CUlmarWattmodeControl::MemoryClockMHz(std::uint32_t entry)
{
    const std::uint32_t level = m_pDevice->MMRegRead32(kFirstMemoryEntry + entry);
    std::uint32_t divider = 1;
    if (Bit(level, 8)) {
        divider = Bit(level, 28) ? Bits(level, 7, 4) + Bits(level, 3, 0) + 2 : 2;
    }
    return Vco(Bits(level, 25, 20), Bits(level, 19, 9)) / divider / 200;
}

std::uint32_t CUlmarWattmodeControl::VIDValue(std::uint32_t entry)
{
    return PackMaskedBits(m_pDevice->MMRegRead32(kVIDRegister - entry),
                          m_pDevice->MMRegRead32(kVIDMask));
}

// A step time of an entry whose clock decodes to 0 is written as 0.
std::string CUlmarWattmodeControl::EngineStepText(std::uint32_t entry)
{
    const std::uint32_t first = m_pDevice->MMRegRead32(kFirstEngineEntry + 2 * entry);
    const std::uint32_t second = m_pDevice->MMRegRead32(kFirstEngineEntry + 2 * entry + 1);
    if (!Bit(second, 31)) {
        return "Not Valid";
    }
    const std::uint32_t vco = Vco(Bits(first, 18, 16), Bits(first, 15, 9));
    const std::uint32_t lengths = Bits(first, 7, 4) + Bits(first, 3, 0);
    const std::uint32_t clock = vco / (Bit(second, 9) ? lengths + 2 : 1) / 100;
    const std::uint32_t steps = Bits(first, 31, 19);
    const unsigned exponent = Bits(m_pDevice->MMRegRead32(kVoltageResponse), 18, 16);
    const double stepTime = clock == 0 ? 0.0 : double(1u << (2 * exponent)) * steps / clock;
    std::ostringstream text;
    text << "VCO = " << vco / 100 << ", PD = " << lengths << ", STEP_TIME = " << steps << " ("
         << stepTime << " usec)";
    return text.str();
}

std::string CUlmarWattmodeControl::DPMStatusReport()
{
    const std::uint32_t general = m_pDevice->MMRegRead32(kGeneralPowerManagement);
    const std::uint32_t engine = m_pDevice->MMRegRead32(kEngineClockPowerManagement);
    const std::uint32_t memory = m_pDevice->MMRegRead32(kMemoryClockPowerManagement);
    std::ostringstream report;
    if (!Bit(general, 0)) {
        report << "        Power Management Disabled.\n";
        return report.str();
    }
    WriteGlobalPowerControl(report,
                            {Bit(general, 1), !Bit(general, 3), Bit(general, 5), Bit(general, 21),
                             Bit(general, 18), Bit(general, 12), Bit(general, 13), !Bit(engine, 0),
                             !Bit(memory, 0), Bit(general, 10), Bit(engine, 10)});
    for (std::uint32_t state = 0; state < std::size(kReportStateNames); ++state) {
        const std::uint32_t control = m_pDevice->MMRegRead32(kLowState - state);
        if (!Bit(control, 10)) {
            continue;
        }
        const std::uint32_t sclk = Bits(control, 8, 4);
        const std::uint32_t mclk = Bits(control, 3, 2);
        const std::uint32_t vid = Bits(control, 1, 0);
        report << "         [DPM STATE " << kReportStateNames[state] << " ENABLED]\n";
        report << "             SCLK = " << EngineClockMHz(sclk) << " Mhz (" << sclk << ")\n";
        report << "             MCLK = " << MemoryClockMHz(mclk) << " Mhz (" << mclk << ")\n";
        report << "              VID = " << VIDValue(vid) << " (" << vid << ")\n";
        report << "         GEN2PCIE = " << (Bit(control, 12) ? "COMPATIBLE" : "NOT COMPATIBLE")
               << "\n";
        report << "       SPLL RESET = " << (Bit(control, 9) ? "ENABLED" : "DISABLED") << "\n";
        report << "DISPLAY WATERMARK = " << (Bit(control, 11) ? "HIGH" : "LOW")
               << " PERFORMANCE STATE\n\n";
    }
    const std::uint32_t status = m_pDevice->MMRegRead32(kDPMStatus);
    report << "        [CURRENT STATUS]\n\n";
    report << "         CURRENT STATE : " << kReportStateNames[Bits(status, 3, 2)] << "\n";
    report << "          TARGET STATE : " << kReportStateNames[Bits(status, 1, 0)] << "\n";
    report << "       DPM ENTRY STATE : " << kReportStateNames[Bits(status, 5, 4)] << "\n";
    report << "    CURRENT SCLK INDEX : " << Bits(status, 12, 8) << "\n";
    report << "    CURRENT MCLK INDEX : " << Bits(status, 7, 6) << "\n";
    report << "     CURRENT VID INDEX : " << Bits(status, 14, 13) << "\n";
    report << "      CURRENT ACTIVITY : " << Bits(status, 31, 16) << "\n\n";
    for (std::uint32_t i = 0; i < kEngineEntries; ++i) {
        report << "          SCLK [" << i << "] = " << EngineClockMHz(i)
               << " Mhz : " << EngineStepText(i) << "\n";
    }
    report << "\n";
    for (std::uint32_t j = 0; j < kMemoryEntries; ++j) {
        report << "          MCLK [" << j << "] = " << MemoryClockMHz(j) << " Mhz\n";
    }
    report << "\n";
    for (std::uint32_t k = 0; k < kVIDEntries; ++k) {
        report << "          VID [" << k << "] = " << VIDValue(k) << "\n";
    }
    report << "\n";
    return report.str();
}

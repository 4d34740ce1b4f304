#include "pravik/families/calvik/calvik_gnb_dpm_control.h"

#include <exception>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/families/calvik/calvik_graphics_device.h"

namespace {

constexpr std::uint32_t kByte = 0xFF;
constexpr std::uint32_t kValidShift = 0;
constexpr std::uint32_t kDidShift = 8;
constexpr std::uint32_t kVidShift = 16;
constexpr std::uint32_t kValid = 1;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOrbMode = 1;
constexpr const char* kClass = "CCalvikGNBDPMControl::";
// The DID and VID accessors share the DID getter's line.
constexpr const char* kEntryOperation = "GetFstateLCLKDID";

std::uint32_t ByteOf(std::uint32_t word, std::uint32_t shift)
{
    return (word >> shift) & kByte;
}

std::uint32_t WithByte(std::uint32_t word, std::uint32_t shift, std::uint32_t value)
{
    return (word & ~(kByte << shift)) | ((value & kByte) << shift);
}

std::uint32_t StateAddress(std::uint32_t state)
{
    return CCalvikGNBDPMControl::kFirstState + CCalvikGNBDPMControl::kStateStride * state;
}

}  // namespace

CCalvikGNBDPMControl::CCalvikGNBDPMControl(CCalvikGraphicsDevice* device)
    : CGlentGNBDPMControl(device), m_pCalvikDevice(device)
{
}

bool CCalvikGNBDPMControl::NotImplemented(const char* operation)
{
    Error() << kClass << operation << "() - not impemented." << std::endl;
    return false;
}

std::uint32_t* CCalvikGNBDPMControl::StateEntry(const char* operation, std::uint32_t state)
{
    if (state >= kLclkStates) {
        Error() << kClass << operation << "() - invalid state specified." << std::endl;
        return nullptr;
    }
    return &m_stateEntries[state];
}

bool CCalvikGNBDPMControl::GetEntryByte(const char* operation, std::uint32_t state,
                                        std::uint32_t shift, std::uint32_t* value)
{
    const std::uint32_t* entry = StateEntry(operation, state);
    if (entry == nullptr) {
        return false;
    }
    *value = ByteOf(*entry, shift);
    return true;
}

bool CCalvikGNBDPMControl::SetEntryByte(const char* operation, std::uint32_t state,
                                        std::uint32_t shift, std::uint32_t value)
{
    std::uint32_t* entry = StateEntry(operation, state);
    if (entry == nullptr) {
        return false;
    }
    *entry = WithByte(*entry, shift, value);
    return true;
}

bool CCalvikGNBDPMControl::GetFstateValidFlag(std::uint32_t state, std::uint32_t* value)
{
    std::uint32_t flag = 0;
    if (!GetEntryByte("GetFstateValidFlag", state, kValidShift, &flag)) {
        return false;
    }
    *value = flag == kValid ? 1 : 0;
    return true;
}

bool CCalvikGNBDPMControl::SetFstateValidFlag(std::uint32_t state, std::uint32_t value)
{
    if (value > kValid) {
        Error() << kClass << "SetFstateValidFlag() - invalid flag specified." << std::endl;
        return false;
    }
    return SetEntryByte("SetFstateValidFlag", state, kValidShift, value);
}

bool CCalvikGNBDPMControl::GetFstateLCLKDID(std::uint32_t state, std::uint32_t* value)
{
    return GetEntryByte(kEntryOperation, state, kDidShift, value);
}

bool CCalvikGNBDPMControl::SetFstateLCLKDID(std::uint32_t state, std::uint32_t value)
{
    return SetEntryByte(kEntryOperation, state, kDidShift, value);
}

bool CCalvikGNBDPMControl::GetFstateVID(std::uint32_t state, std::uint32_t* value)
{
    return GetEntryByte(kEntryOperation, state, kVidShift, value);
}

bool CCalvikGNBDPMControl::SetFstateVID(std::uint32_t state, std::uint32_t value)
{
    return SetEntryByte(kEntryOperation, state, kVidShift, value);
}

bool CCalvikGNBDPMControl::GetFstateVoltage(std::uint32_t state, double* volts)
{
    std::uint32_t vid = 0;
    if (!GetFstateVID(state, &vid)) {
        return false;
    }
    CVoltageControl* voltage = m_pCalvikDevice->GetVoltageControl();
    return voltage != nullptr && voltage->GetGNBVoltageFromID(vid, volts);
}

#define CALVIK_NOT_IMPLEMENTED_PAIR(NAME, LINE)                         \
    bool CCalvikGNBDPMControl::Get##NAME(std::uint32_t, std::uint32_t*) \
    {                                                                   \
        return NotImplemented("Get" LINE);                              \
    }                                                                   \
    bool CCalvikGNBDPMControl::Set##NAME(std::uint32_t, std::uint32_t)  \
    {                                                                   \
        return NotImplemented("Set" LINE);                              \
    }

CALVIK_NOT_IMPLEMENTED_PAIR(ActivityThresholdRaising, "FstateActivityThresholdRaising")
CALVIK_NOT_IMPLEMENTED_PAIR(ActivityThresholdLowering, "FstateActivityThresholdLowering")
CALVIK_NOT_IMPLEMENTED_PAIR(FstateScalingPeriod, "FstateScalingPeriod")
CALVIK_NOT_IMPLEMENTED_PAIR(FstateCACCredits, "FstateCACCredits")
CALVIK_NOT_IMPLEMENTED_PAIR(PcieFstateLCLKDID, "PcieFstateLCLKDID")
CALVIK_NOT_IMPLEMENTED_PAIR(PcieFstateVIDAlt, "PcieFstateVIDAlt")
CALVIK_NOT_IMPLEMENTED_PAIR(PcieFstateVoltageTolerance, "PcieFstateVoltageTolerance")
CALVIK_NOT_IMPLEMENTED_PAIR(PcieFstateDownHysteresis, "PcieFstateDownHysteresis")
CALVIK_NOT_IMPLEMENTED_PAIR(PcieFstateUpHysteresis, "PcieFstateUpHysteresis")
CALVIK_NOT_IMPLEMENTED_PAIR(PcieFstateCACCredits, "PcieFstateCACCredits")
CALVIK_NOT_IMPLEMENTED_PAIR(ActMonUptrendCoeff, "ActMonUptrendCoeff")
CALVIK_NOT_IMPLEMENTED_PAIR(ActMonDowntrendCoeff, "ActMonDowntrendCoeff")
CALVIK_NOT_IMPLEMENTED_PAIR(PCIELaneCounterThreshold, "PCIELaneCounterThreshold")

#undef CALVIK_NOT_IMPLEMENTED_PAIR

bool CCalvikGNBDPMControl::GetAMTimePeriod(std::uint32_t*)
{
    return NotImplemented("GetAMTimePeriod");
}

bool CCalvikGNBDPMControl::SetAMTimePeriod(std::uint32_t)
{
    return NotImplemented("SetAMTimePeriod");
}

bool CCalvikGNBDPMControl::GetAMTimeUnit(std::uint32_t*)
{
    return NotImplemented("GetAMTimeUnit");
}

bool CCalvikGNBDPMControl::SetAMTimeUnit(std::uint32_t)
{
    return NotImplemented("SetAMTimeUnit");
}

std::uint32_t CCalvikGNBDPMControl::ReadLCLKDPMControl()
{
    m_smuControlImage = m_pCalvikDevice->SMUINDConfigRegRead32_SMC_IND1(kControl);
    m_controlCached = true;
    return m_smuControlImage;
}

bool CCalvikGNBDPMControl::ReadFromHardware()
{
    try {
        for (std::uint32_t state = 0; state < kLclkStates; ++state) {
            m_stateEntries[state] =
                m_pCalvikDevice->SMUINDConfigRegRead32_SMC_IND1(StateAddress(state));
        }
        ReadLCLKDPMControl();
        return true;
    } catch (const std::exception& error) {
        Error() << kClass << "ReadFromHardware() - unexpected exception : " << error.what()
                << std::endl;
        return false;
    }
}

bool CCalvikGNBDPMControl::WriteToHardware()
{
    try {
        for (std::uint32_t state = 0; state < kLclkStates; ++state) {
            m_pCalvikDevice->SMUINDConfigRegWrite32_SMC_IND1(StateAddress(state),
                                                             m_stateEntries[state]);
        }
        m_pCalvikDevice->SMUINDConfigRegWrite32_SMC_IND1(kControl, m_smuControlImage);
        return true;
    } catch (const std::exception& error) {
        Error() << kClass << "WriteToHardware() - unexpected exception : " << error.what()
                << std::endl;
        return false;
    }
}

std::uint32_t CCalvikGNBDPMControl::ReadSmuLogged(const char* operation, std::uint32_t address)
{
    try {
        return m_pCalvikDevice->SMUINDConfigRegRead32_SMC_IND1(address);
    } catch (const std::exception& error) {
        Error() << kClass << operation << "() - unexpected exception : " << error.what()
                << std::endl;
        throw;
    }
}

std::uint32_t CCalvikGNBDPMControl::GetLCLKDPMStatus()
{
    return ByteOf(ReadSmuLogged("GetCurrentFstate", kCurrentState), 0);
}

std::uint32_t CCalvikGNBDPMControl::GetCurrentBifFstate()
{
    Error() << kClass << "GetCurrentBifFstate() - Not implemented." << std::endl;
    return 0;
}

bool CCalvikGNBDPMControl::IsLCLKDPMEnabled()
{
    return ByteOf(ReadSmuLogged("CurrentLCLKDPMStatus", kControl), 0) == kOn;
}

void CCalvikGNBDPMControl::WriteLCLKDPMEnable(bool on)
{
    m_smuControlImage = WithByte(m_smuControlImage, 0, on ? kOn : 0);
    m_pCalvikDevice->SMUINDConfigRegWrite32_SMC_IND1(kControl, m_smuControlImage);
}

std::uint32_t CCalvikGNBDPMControl::ApplyService() const
{
    return kApplyService;
}

bool CCalvikGNBDPMControl::ForceLCLKDPMState(std::uint32_t state, bool force)
{
    if (state >= kLclkStates) {
        return false;
    }
    if (force) {
        SetDPMControl(0);
    }
    m_pCalvikDevice->SMUINDConfigRegWrite32_SMC_IND1(kForcedState, state);
    if (!m_pCalvikDevice->SMU_BIOS_ServiceRequest(force ? kForceService : kReleaseService)) {
        Debug() << kClass << "ForceLCLKDPMState() : Failure in send_cmd()" << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CCalvikGNBDPMControl::GetLCLKDPMMode()
{
    return kOrbMode;
}

bool CCalvikGNBDPMControl::SetLCLKDPMMode(std::uint32_t mode)
{
    if (mode != kOrbMode) {
        Error() << kClass << "SetLCLKDPMMode() - only LCLK_DPM_MODE_ORB supported." << std::endl;
        return false;
    }
    return true;
}

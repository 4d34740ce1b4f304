/*
 * Holds an image of the LCLK F-state words and of the DPM control word, and moves it between
 * memory and the SMU. The F-state accessors work on the image alone, so a change to the table
 * takes three steps: ReadFromHardware, the setters, then WriteToHardware. Status queries, the
 * enable switch and state forcing reach the SMU's registers directly. Addresses and field
 * positions come from a Layout, which lets a derived class reuse the same code for another
 * register arrangement.
 */
#include "pravik/families/calvik/calvik_gnb_dpm_control.h"

#include <exception>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/families/calvik/calvik_graphics_device.h"

namespace {

constexpr std::uint32_t kByte = 0xFF;
constexpr std::uint32_t kValid = 1;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOrbMode = 1;

// Objects keep a reference to this layout rather than a copy, so it has to have static lifetime.
constexpr CCalvikGNBDPMControl::Layout kCalvikLayout{
    .classPrefix = "CCalvikGNBDPMControl::",
    .firstState = CCalvikGNBDPMControl::kFirstState,
    .stateStride = CCalvikGNBDPMControl::kStateStride,
    .control = CCalvikGNBDPMControl::kControl,
    .currentState = CCalvikGNBDPMControl::kCurrentState,
    .forcedState = CCalvikGNBDPMControl::kForcedState,
    .validShift = 0,
    .didShift = 8,
    .vidShift = 16,
    .enableShift = 0,
    // The DID and VID accessors share the DID getter's line.
    .entryOperation = "GetFstateLCLKDID"};

// With the word 0x00421801, a shift of 8 gives the DID 0x18 and a shift of 16 the VID 0x42.
std::uint32_t ByteOf(std::uint32_t word, std::uint32_t shift)
{
    return (word >> shift) & kByte;
}

// The value is masked before it is merged, so an oversized one cannot spill into the neighbouring
// field: 0x1FF is stored as 0xFF.
std::uint32_t WithByte(std::uint32_t word, std::uint32_t shift, std::uint32_t value)
{
    return (word & ~(kByte << shift)) | ((value & kByte) << shift);
}

}  // namespace

CCalvikGNBDPMControl::CCalvikGNBDPMControl(CCalvikGraphicsDevice* device)
    : CCalvikGNBDPMControl(device, kCalvikLayout)
{
}

// The layout passed in must outlive the object, because only a reference is stored. The device
// pointer is kept a second time under its Calvik type for the calls made here.
CCalvikGNBDPMControl::CCalvikGNBDPMControl(CCalvikGraphicsDevice* device, const Layout& layout)
    : CGlentGNBDPMControl(device), m_pCalvikDevice(device), m_layout(layout)
{
}

// A layout may give one shared name for the log lines. With the Calvik layout even a bad state
// passed to SetFstateVID is logged as GetFstateLCLKDID.
const char* CCalvikGNBDPMControl::EntryOperation(const char* own) const
{
    return m_layout.entryOperation != nullptr ? m_layout.entryOperation : own;
}

// Does no range check of its own; the loops that call it stop at kLclkStates. State 7 lies at
// 0x1F200 + 7 x 0x20 = 0x1F2E0.
std::uint32_t CCalvikGNBDPMControl::StateAddress(std::uint32_t state) const
{
    return m_layout.firstState + m_layout.stateStride * state;
}

// The callers' output arguments stay unwritten, so the false answer must be checked before a value
// is used.
bool CCalvikGNBDPMControl::NotImplemented(const char* operation) const
{
    Error() << m_layout.classPrefix << operation << "() - not impemented." << std::endl;
    return false;
}

// This is the one bounds check for the F-state accessors. The pointer refers into the member array
// and is valid only as long as the object.
std::uint32_t* CCalvikGNBDPMControl::StateEntry(const char* operation, std::uint32_t state)
{
    if (state >= kLclkStates) {
        Error() << m_layout.classPrefix << operation << "() - invalid state specified."
                << std::endl;
        return nullptr;
    }
    return &m_stateEntries[state];
}

// On a bad state the value is left untouched.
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

// Changes only the image; the SMU sees the new byte after WriteToHardware. The word's other three
// bytes are kept.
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
    // The whole byte is compared with 1, so a stored 0x03 reads as not valid.
    if (!GetEntryByte("GetFstateValidFlag", state, m_layout.validShift, &flag)) {
        return false;
    }
    *value = flag == kValid ? 1 : 0;
    return true;
}

bool CCalvikGNBDPMControl::SetFstateValidFlag(std::uint32_t state, std::uint32_t value)
{
    // Unlike the DID and VID, which are cut to a byte, a flag above 1 is refused.
    if (value > kValid) {
        Error() << m_layout.classPrefix << "SetFstateValidFlag() - invalid flag specified."
                << std::endl;
        return false;
    }
    return SetEntryByte("SetFstateValidFlag", state, m_layout.validShift, value);
}

bool CCalvikGNBDPMControl::GetFstateLCLKDID(std::uint32_t state, std::uint32_t* value)
{
    return GetEntryByte(EntryOperation("GetFstateLCLKDID"), state, m_layout.didShift, value);
}

bool CCalvikGNBDPMControl::SetFstateLCLKDID(std::uint32_t state, std::uint32_t value)
{
    return SetEntryByte(EntryOperation("SetFstateLCLKDID"), state, m_layout.didShift, value);
}

bool CCalvikGNBDPMControl::GetFstateVID(std::uint32_t state, std::uint32_t* value)
{
    return GetEntryByte(EntryOperation("GetFstateVID"), state, m_layout.vidShift, value);
}

bool CCalvikGNBDPMControl::SetFstateVID(std::uint32_t state, std::uint32_t value)
{
    return SetEntryByte(EntryOperation("SetFstateVID"), state, m_layout.vidShift, value);
}

// Converts the VID held in the image, so it reflects the last read or set value, not necessarily
// what the SMU holds now. Without a voltage control the answer is false.
bool CCalvikGNBDPMControl::GetFstateVoltage(std::uint32_t state, double* volts)
{
    std::uint32_t vid = 0;
    if (!GetFstateVID(state, &vid)) {
        return false;
    }
    CVoltageControl* voltage = m_pCalvikDevice->GetVoltageControl();
    return voltage != nullptr && voltage->GetGNBVoltageFromID(vid, volts);
}

// The logged name is a separate argument because it can differ from the accessor's:
// GetActivityThresholdRaising logs GetFstateActivityThresholdRaising.
#define CALVIK_NOT_IMPLEMENTED_INDEXED_PAIR(NAME, LINE)                 \
    bool CCalvikGNBDPMControl::Get##NAME(std::uint32_t, std::uint32_t*) \
    {                                                                   \
        return NotImplemented("Get" LINE);                              \
    }                                                                   \
    bool CCalvikGNBDPMControl::Set##NAME(std::uint32_t, std::uint32_t)  \
    {                                                                   \
        return NotImplemented("Set" LINE);                              \
    }
#define CALVIK_NOT_IMPLEMENTED_PAIR(NAME)                \
    bool CCalvikGNBDPMControl::Get##NAME(std::uint32_t*) \
    {                                                    \
        return NotImplemented("Get" #NAME);              \
    }                                                    \
    bool CCalvikGNBDPMControl::Set##NAME(std::uint32_t)  \
    {                                                    \
        return NotImplemented("Set" #NAME);              \
    }

// The header expands the same lists for its declarations, so a name added to or removed from a
// list changes declaration and definition together.
CALVIK_GNB_DPM_NOT_IMPLEMENTED_INDEXED(CALVIK_NOT_IMPLEMENTED_INDEXED_PAIR)
CALVIK_GNB_DPM_NOT_IMPLEMENTED(CALVIK_NOT_IMPLEMENTED_PAIR)

#undef CALVIK_NOT_IMPLEMENTED_INDEXED_PAIR
#undef CALVIK_NOT_IMPLEMENTED_PAIR

std::uint32_t CCalvikGNBDPMControl::ReadLCLKDPMControl()
{
    // A read that throws leaves both the former image and the cached flag as they were. This image
    // is also what WriteLCLKDPMEnable edits and WriteToHardware sends.
    m_smuControlImage = m_pCalvikDevice->SMUINDConfigRegRead32(m_layout.control);
    m_controlCached = true;
    return m_smuControlImage;
}

bool CCalvikGNBDPMControl::ReadFromHardware()
{
    try {
        // If a read throws midway, the states before it already hold new words while the later
        // ones keep their old content.
        for (std::uint32_t state = 0; state < kLclkStates; ++state) {
            m_stateEntries[state] = m_pCalvikDevice->SMUINDConfigRegRead32(StateAddress(state));
        }
        ReadLCLKDPMControl();
        return true;
    } catch (const std::exception& error) {
        Error() << m_layout.classPrefix
                << "ReadFromHardware() - unexpected exception : " << error.what() << std::endl;
        return false;
    }
}

// Sends whatever the image holds, without checking that it was ever read: a word neither read nor
// set goes out as 0.
bool CCalvikGNBDPMControl::WriteToHardware()
{
    try {
        for (std::uint32_t state = 0; state < kLclkStates; ++state) {
            m_pCalvikDevice->SMUINDConfigRegWrite32(StateAddress(state), m_stateEntries[state]);
        }
        // The control word goes last, so its enable byte arrives after the table it applies to.
        m_pCalvikDevice->SMUINDConfigRegWrite32(m_layout.control, m_smuControlImage);
        return true;
    } catch (const std::exception& error) {
        Error() << m_layout.classPrefix
                << "WriteToHardware() - unexpected exception : " << error.what() << std::endl;
        return false;
    }
}

std::uint32_t CCalvikGNBDPMControl::ReadSmuLogged(const char* operation, std::uint32_t address)
{
    try {
        return m_pCalvikDevice->SMUINDConfigRegRead32(address);
    } catch (const std::exception& error) {
        Error() << m_layout.classPrefix << operation
                << "() - unexpected exception : " << error.what() << std::endl;
        // Logged and passed on, because the callers return a plain number or flag with no value
        // left to signal a failed read.
        throw;
    }
}

std::uint32_t CCalvikGNBDPMControl::GetLCLKDPMStatus()
{
    return ByteOf(ReadSmuLogged("GetCurrentFstate", m_layout.currentState), 0);
}

std::uint32_t CCalvikGNBDPMControl::GetCurrentBifFstate()
{
    Error() << m_layout.classPrefix << "GetCurrentBifFstate() - Not implemented." << std::endl;
    return 0;
}

// Asks the SMU rather than the image, which may be out of date. Only a byte of exactly 1 counts as
// on.
bool CCalvikGNBDPMControl::IsLCLKDPMEnabled()
{
    return ByteOf(ReadSmuLogged("CurrentLCLKDPMStatus", m_layout.control), m_layout.enableShift) ==
           kOn;
}

// Needs an image read beforehand, since the bytes outside the enable field are written back from
// it. Turning DPM off changes 0x00020301 to 0x00020300.
void CCalvikGNBDPMControl::WriteLCLKDPMEnable(bool on)
{
    m_smuControlImage = WithByte(m_smuControlImage, m_layout.enableShift, on ? kOn : 0);
    m_pCalvikDevice->SMUINDConfigRegWrite32(m_layout.control, m_smuControlImage);
}

// The same service serves switching on and off here; the argument exists for overrides that tell
// them apart.
std::uint32_t CCalvikGNBDPMControl::ApplyService(bool /*on*/) const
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
    // The state number must be in its register before the service request that acts on it. Forcing
    // state 3 writes 3, then requests 0x1C.
    m_pCalvikDevice->SMUINDConfigRegWrite32(m_layout.forcedState, state);
    if (!m_pCalvikDevice->SMU_BIOS_ServiceRequest(force ? kForceService : kReleaseService)) {
        Debug() << m_layout.classPrefix << "ForceLCLKDPMState() : Failure in send_cmd()"
                << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CCalvikGNBDPMControl::GetLCLKDPMMode()
{
    return kOrbMode;
}

// The mode is fixed, so asking for it succeeds without writing anything.
bool CCalvikGNBDPMControl::SetLCLKDPMMode(std::uint32_t mode)
{
    if (mode != kOrbMode) {
        Error() << m_layout.classPrefix << "SetLCLKDPMMode() - only LCLK_DPM_MODE_ORB supported."
                << std::endl;
        return false;
    }
    return true;
}

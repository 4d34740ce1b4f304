#include "pravik/families/glent/glent_gnb_dpm_control.h"

#include <exception>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/families/glent/glent_clock_control.h"
#include "pravik/families/glent/glent_graphics_device.h"

namespace {

// The register blocks of the image: a run of registers 4 apart (RCU) or 2 apart (SMU
// configuration, two 16-bit cells each), one image word each.
enum class Space { kRcu, kSmu };
struct Block {
    std::uint32_t word;
    std::uint32_t count;
    Space space;
    std::uint32_t first;
    std::uint32_t stride;
};

constexpr Block kValid{0, 1, Space::kRcu, 0x490, 4};
constexpr Block kLclkDid{1, 2, Space::kRcu, 0x488, 4};
constexpr Block kVid{3, 3, Space::kRcu, 0x494, 4};
constexpr Block kThresholds{6, 8, Space::kRcu, 0x460, 4};
constexpr Block kScalingPeriods{14, 5, Space::kRcu, 0x438, 4};
constexpr Block kCacCredits{19, 4, Space::kRcu, 0x4AC, 4};
constexpr Block kPcieDid{23, 3, Space::kRcu, 0x4D8, 4};
constexpr Block kTolerance{26, 3, Space::kRcu, 0x4CC, 4};
constexpr Block kUpHysteresis{29, 3, Space::kRcu, 0x44C, 4};
constexpr Block kDownHysteresis{32, 2, Space::kRcu, 0x4C4, 4};
constexpr std::uint32_t kPcieCacCredits = 34;  // five words, in memory only
constexpr Block kActivityMonitor{39, 15, Space::kSmu, 0x35, 2};
constexpr Block kTimer{54, 1, Space::kSmu, 0x33, 2};
constexpr Block kLaneCounters{55, 5, Space::kSmu, 0x55, 2};

constexpr const Block* kReadOrder[] = {
    &kValid,           &kLclkDid, &kVid,          &kThresholds,   &kScalingPeriods,
    &kCacCredits,      &kPcieDid, &kTolerance,    &kUpHysteresis, &kDownHysteresis,
    &kActivityMonitor, &kTimer,   &kLaneCounters,
};
constexpr const Block* kWriteOrder[] = {
    &kActivityMonitor, &kTimer,        &kValid,          &kThresholds, &kLaneCounters, &kVid,
    &kTolerance,       &kUpHysteresis, &kDownHysteresis, &kLclkDid,    &kPcieDid,      &kCacCredits,
    &kScalingPeriods,
};

constexpr std::uint32_t kLclkDpmOn = 1u << 0;
constexpr std::uint32_t kOrbActivityMode = 1u << 1;
constexpr std::uint32_t kOrbMode = 1;
constexpr std::uint32_t kPcieMode = 2;
constexpr std::uint32_t kCurrentFstate = 0x27C;
constexpr std::uint32_t kCurrentBifFstate = 0x304;
constexpr std::uint32_t kBifFstateShift = 16;
constexpr std::uint32_t kByteBits = 0xFF;
constexpr std::uint32_t kVidAltShift = 2;
constexpr std::uint32_t kVidAltWidth = 2;
constexpr std::uint32_t kTimeUnitWidth = 4;
// The tolerance bytes of states 0 and 1 follow the down hysteresis of states 8 and 9.
constexpr std::uint32_t kToleranceFirstByte = 2;
constexpr std::uint32_t kToleranceBytes = 12;

using Field = std::optional<CGlentGNBDPMControl::Field>;

// Byte state of a block, the lowest state in the highest byte of the first word.
Field PackedByte(const Block& block, std::uint32_t states, std::uint32_t state)
{
    if (state >= states) {
        return std::nullopt;
    }
    return CGlentGNBDPMControl::Field{block.word + state / 4, 24 - 8 * (state % 4), 8};
}

// Half state of a block: the even state in the high half (highFirst) or the low half.
Field PackedHalf(std::uint32_t word, std::uint32_t states, std::uint32_t state, bool highFirst)
{
    if (state >= states) {
        return std::nullopt;
    }
    const bool high = (state % 2 == 0) == highFirst;
    return CGlentGNBDPMControl::Field{word + state / 2, high ? 16u : 0u, 16};
}

// A half of the block's word n.
Field WordHalf(const Block& block, std::uint32_t entry, bool high)
{
    if (entry >= block.count) {
        return std::nullopt;
    }
    return CGlentGNBDPMControl::Field{block.word + entry, high ? 16u : 0u, 16};
}

Field VidAlt(std::uint32_t state)
{
    Field vid = PackedByte(kVid, CGlentGNBDPMControl::kPcieStates, state);
    if (vid) {
        *vid = {vid->word, vid->shift + kVidAltShift, kVidAltWidth};
    }
    return vid;
}

Field DownHysteresis(std::uint32_t state)
{
    constexpr std::uint32_t kInOwnWords = 8;
    if (state < kInOwnWords) {
        return PackedByte(kDownHysteresis, kInOwnWords, state);
    }
    return state < CGlentGNBDPMControl::kPcieStates
               ? PackedByte(kTolerance, kToleranceFirstByte, state - kInOwnWords)
               : std::nullopt;
}

Field Tolerance(std::uint32_t state)
{
    return state < CGlentGNBDPMControl::kPcieStates
               ? PackedByte(kTolerance, kToleranceBytes, state + kToleranceFirstByte)
               : std::nullopt;
}

std::uint32_t Mask(std::uint32_t width)
{
    return width >= 32 ? ~0u : (1u << width) - 1;
}

std::uint32_t RegisterOffset(const Block& block, std::uint32_t word)
{
    return block.first + word * block.stride;
}

std::uint32_t ReadRegister(CGlentGraphicsDevice& device, const Block& block, std::uint32_t word)
{
    const std::uint32_t offset = RegisterOffset(block, word);
    return block.space == Space::kRcu ? device.RCUINDRegRead32(offset)
                                      : device.SMUINDConfigRegRead32(offset);
}

void WriteRegister(CGlentGraphicsDevice& device, const Block& block, std::uint32_t word,
                   std::uint32_t value)
{
    const std::uint32_t offset = RegisterOffset(block, word);
    if (block.space == Space::kRcu) {
        device.RCUINDRegWrite32(offset, value);
    } else {
        device.SMUINDConfigRegWrite32(offset, value);
    }
}

}  // namespace

CGlentGNBDPMControl::CGlentGNBDPMControl(CGlentGraphicsDevice* device)
    : CGNBDPMControl(device), m_pGlentDevice(device)
{
}

void CGlentGNBDPMControl::LogInvalidState(const char* operation)
{
    Error() << "CGlentGNBDPMControl::" << operation << "() - unexpected exception : invalid state"
            << std::endl;
}

bool CGlentGNBDPMControl::GetFieldQuietly(std::optional<Field> field, std::uint32_t* value)
{
    if (!field) {
        return false;
    }
    *value = (m_image[field->word] >> field->shift) & Mask(field->width);
    return true;
}

bool CGlentGNBDPMControl::SetFieldQuietly(std::optional<Field> field, std::uint32_t value)
{
    if (!field) {
        return false;
    }
    const std::uint32_t mask = Mask(field->width) << field->shift;
    std::uint32_t& word = m_image[field->word];
    word = (word & ~mask) | ((value << field->shift) & mask);
    return true;
}

bool CGlentGNBDPMControl::GetField(const char* operation, std::optional<Field> field,
                                   std::uint32_t* value)
{
    if (!GetFieldQuietly(field, value)) {
        LogInvalidState(operation);
        return false;
    }
    return true;
}

bool CGlentGNBDPMControl::SetField(const char* operation, std::optional<Field> field,
                                   std::uint32_t value)
{
    if (!SetFieldQuietly(field, value)) {
        LogInvalidState(operation);
        return false;
    }
    return true;
}

bool CGlentGNBDPMControl::GetFstateValidFlag(std::uint32_t state, std::uint32_t* value)
{
    if (state >= kLclkStates) {
        *value = 0;
        return true;
    }
    return GetFieldQuietly(Field{kValid.word, state, 1}, value);
}

bool CGlentGNBDPMControl::SetFstateValidFlag(std::uint32_t state, std::uint32_t value)
{
    return state >= kLclkStates || SetFieldQuietly(Field{kValid.word, state, 1}, value);
}

bool CGlentGNBDPMControl::GetFstateLCLKDID(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetFstateLCLKDID", PackedByte(kLclkDid, kLclkStates, state), value);
}

bool CGlentGNBDPMControl::SetFstateLCLKDID(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetFstateLCLKDID", PackedByte(kLclkDid, kLclkStates, state), value);
}

bool CGlentGNBDPMControl::GetFstateLCLK(std::uint32_t state, std::uint32_t* clock)
{
    std::uint32_t did = 0;
    return GetFstateLCLKDID(state, &did) && DividedMainPll(did, clock);
}

bool CGlentGNBDPMControl::DividedMainPll(std::uint32_t did, std::uint32_t* clock)
{
    auto* control = dynamic_cast<CGlentClockControl*>(m_pGlentDevice->GetClockControl());
    std::uint32_t pll = 0;
    double divisor = 0.0;
    if (control == nullptr || !control->GetMAINPLLCLK(&pll) ||
        !control->DecodeDivider(did, &divisor) || divisor <= 0.0) {
        return false;
    }
    *clock = static_cast<std::uint32_t>(pll / divisor);
    return true;
}

bool CGlentGNBDPMControl::GetFstateVID(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetFstateVID", PackedByte(kVid, kPcieStates, state), value);
}

bool CGlentGNBDPMControl::SetFstateVID(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetFstateVID", PackedByte(kVid, kPcieStates, state), value);
}

bool CGlentGNBDPMControl::GetFstateVoltage(std::uint32_t state, double* volts)
{
    std::uint32_t vid = 0;
    if (!GetFstateVID(state, &vid)) {
        return false;
    }
    CVoltageControl* voltage = m_pGlentDevice->GetVoltageControl();
    return voltage != nullptr && voltage->GetGNBVoltageLevel(vid, volts);
}

bool CGlentGNBDPMControl::GetActivityThresholdRaising(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetFstateActivityThresholdRaising", WordHalf(kThresholds, state, false),
                    value);
}

bool CGlentGNBDPMControl::SetActivityThresholdRaising(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetFstateActivityThresholdRaising", WordHalf(kThresholds, state, false),
                    value);
}

bool CGlentGNBDPMControl::GetActivityThresholdLowering(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetFstateActivityThresholdLowering", WordHalf(kThresholds, state, true),
                    value);
}

bool CGlentGNBDPMControl::SetActivityThresholdLowering(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetFstateActivityThresholdLowering", WordHalf(kThresholds, state, true),
                    value);
}

bool CGlentGNBDPMControl::GetFstateScalingPeriod(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetFstateScalingPeriod",
                    PackedHalf(kScalingPeriods.word, kPcieStates, state, true), value);
}

bool CGlentGNBDPMControl::SetFstateScalingPeriod(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetFstateScalingPeriod",
                    PackedHalf(kScalingPeriods.word, kPcieStates, state, true), value);
}

bool CGlentGNBDPMControl::GetFstateCACCredits(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetFstateCACCredits", PackedHalf(kCacCredits.word, kLclkStates, state, true),
                    value);
}

bool CGlentGNBDPMControl::SetFstateCACCredits(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetFstateCACCredits", PackedHalf(kCacCredits.word, kLclkStates, state, true),
                    value);
}

bool CGlentGNBDPMControl::GetPcieFstateLCLKDID(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetPcieFstateLCLKDID", PackedByte(kPcieDid, kPcieStates, state), value);
}

bool CGlentGNBDPMControl::SetPcieFstateLCLKDID(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetPcieFstateLCLKDID", PackedByte(kPcieDid, kPcieStates, state), value);
}

bool CGlentGNBDPMControl::GetPcieFstateVID(std::uint32_t state, std::uint32_t* value)
{
    return GetFstateVID(state, value);
}

bool CGlentGNBDPMControl::SetPcieFstateVID(std::uint32_t state, std::uint32_t value)
{
    return SetFstateVID(state, value);
}

bool CGlentGNBDPMControl::GetPcieFstateVIDAlt(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetPcieFstateVIDAlt", VidAlt(state), value);
}

bool CGlentGNBDPMControl::SetPcieFstateVIDAlt(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetPcieFstateVIDAlt", VidAlt(state), value);
}

bool CGlentGNBDPMControl::GetPcieFstateVoltageTolerance(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetPcieFstateVoltageTolerance", Tolerance(state), value);
}

bool CGlentGNBDPMControl::SetPcieFstateVoltageTolerance(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetPcieFstateVoltageTolerance", Tolerance(state), value);
}

bool CGlentGNBDPMControl::GetPcieFstateDownHysteresis(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetPcieFstateDownHysteresis", DownHysteresis(state), value);
}

bool CGlentGNBDPMControl::SetPcieFstateDownHysteresis(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetPcieFstateDownHysteresis", DownHysteresis(state), value);
}

bool CGlentGNBDPMControl::GetPcieFstateUpHysteresis(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetPcieFstateUpHysteresis", PackedByte(kUpHysteresis, kPcieStates, state),
                    value);
}

bool CGlentGNBDPMControl::SetPcieFstateUpHysteresis(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetPcieFstateUpHysteresis", PackedByte(kUpHysteresis, kPcieStates, state),
                    value);
}

bool CGlentGNBDPMControl::GetPcieFstateScalingPeriod(std::uint32_t state, std::uint32_t* value)
{
    return GetFstateScalingPeriod(state, value);
}

bool CGlentGNBDPMControl::SetPcieFstateScalingPeriod(std::uint32_t state, std::uint32_t value)
{
    return SetFstateScalingPeriod(state, value);
}

bool CGlentGNBDPMControl::GetPcieFstateCACCredits(std::uint32_t state, std::uint32_t* value)
{
    return GetField("GetPcieFstateCACCredits",
                    PackedHalf(kPcieCacCredits, kPcieStates, state, false), value);
}

bool CGlentGNBDPMControl::SetPcieFstateCACCredits(std::uint32_t state, std::uint32_t value)
{
    return SetField("SetPcieFstateCACCredits",
                    PackedHalf(kPcieCacCredits, kPcieStates, state, false), value);
}

bool CGlentGNBDPMControl::GetActMonUptrendCoeff(std::uint32_t entry, std::uint32_t* value)
{
    return GetFieldQuietly(WordHalf(kActivityMonitor, entry, false), value);
}

bool CGlentGNBDPMControl::SetActMonUptrendCoeff(std::uint32_t entry, std::uint32_t value)
{
    return SetFieldQuietly(WordHalf(kActivityMonitor, entry, false), value);
}

bool CGlentGNBDPMControl::GetActMonDowntrendCoeff(std::uint32_t entry, std::uint32_t* value)
{
    return GetFieldQuietly(WordHalf(kActivityMonitor, entry, true), value);
}

bool CGlentGNBDPMControl::SetActMonDowntrendCoeff(std::uint32_t entry, std::uint32_t value)
{
    return SetFieldQuietly(WordHalf(kActivityMonitor, entry, true), value);
}

bool CGlentGNBDPMControl::GetAMTimePeriod(std::uint32_t* value)
{
    return GetFieldQuietly(WordHalf(kTimer, 0, false), value);
}

bool CGlentGNBDPMControl::SetAMTimePeriod(std::uint32_t value)
{
    return SetFieldQuietly(WordHalf(kTimer, 0, false), value);
}

bool CGlentGNBDPMControl::GetAMTimeUnit(std::uint32_t* value)
{
    return GetFieldQuietly(Field{kTimer.word, 16, kTimeUnitWidth}, value);
}

bool CGlentGNBDPMControl::SetAMTimeUnit(std::uint32_t value)
{
    return SetFieldQuietly(Field{kTimer.word, 16, kTimeUnitWidth}, value);
}

bool CGlentGNBDPMControl::GetPCIELaneCounterThreshold(std::uint32_t index, std::uint32_t* value)
{
    return GetFieldQuietly(PackedHalf(kLaneCounters.word, kPcieStates, index, false), value);
}

bool CGlentGNBDPMControl::SetPCIELaneCounterThreshold(std::uint32_t index, std::uint32_t value)
{
    return SetFieldQuietly(PackedHalf(kLaneCounters.word, kPcieStates, index, false), value);
}

std::uint32_t CGlentGNBDPMControl::ReadLCLKDPMControl()
{
    m_controlImage = m_pGlentDevice->RCUINDRegRead32(kControlRegister);
    m_controlCached = true;
    return m_controlImage;
}

bool CGlentGNBDPMControl::ReadFromHardware()
{
    try {
        ReadLCLKDPMControl();
        for (const Block* block : kReadOrder) {
            for (std::uint32_t word = 0; word < block->count; ++word) {
                m_image[block->word + word] = ReadRegister(*m_pGlentDevice, *block, word);
            }
        }
        m_tablesRead = true;
        return true;
    } catch (const std::exception& error) {
        Error() << "CGlentGNBDPMControl::ReadFromHardware() - unexpected exception : "
                << error.what() << std::endl;
        return false;
    }
}

bool CGlentGNBDPMControl::WriteToHardware()
{
    if (!m_tablesRead) {
        return false;
    }
    try {
        for (const Block* block : kWriteOrder) {
            for (std::uint32_t word = 0; word < block->count; ++word) {
                WriteRegister(*m_pGlentDevice, *block, word, m_image[block->word + word]);
            }
        }
        return true;
    } catch (const std::exception& error) {
        Error() << "CGlentGNBDPMControl::WriteToHardware() - unexpected exception : "
                << error.what() << std::endl;
        return false;
    }
}

std::uint32_t CGlentGNBDPMControl::ReadRcuLogged(const char* operation, std::uint32_t offset)
{
    try {
        return m_pGlentDevice->RCUINDRegRead32(offset);
    } catch (const std::exception& error) {
        Error() << "CGlentGNBDPMControl::" << operation
                << "() - unexpected exception : " << error.what() << std::endl;
        throw;
    }
}

std::uint32_t CGlentGNBDPMControl::GetLCLKDPMStatus()
{
    return ReadRcuLogged("GetCurrentFstate", kCurrentFstate) & kByteBits;
}

std::uint32_t CGlentGNBDPMControl::GetCurrentBifFstate()
{
    return (ReadRcuLogged("GetCurrentBifFstate", kCurrentBifFstate) >> kBifFstateShift) & kByteBits;
}

bool CGlentGNBDPMControl::IsLCLKDPMEnabled()
{
    return (ReadRcuLogged("CurrentLCLKDPMStatus", kControlRegister) & kLclkDpmOn) != 0;
}

bool CGlentGNBDPMControl::SetDPMControl(std::uint32_t control)
{
    if (!m_controlCached) {
        ReadLCLKDPMControl();
    }
    const bool on = IsLCLKDPMEnabled();
    if (control != 0) {
        if (on || !WriteToHardware()) {
            return false;
        }
        WriteLCLKDPMEnable(true);
        return m_pGlentDevice->SMU_BIOS_ServiceRequest(ApplyService(true));
    }
    if (!on) {
        return false;
    }
    WriteLCLKDPMEnable(false);
    const bool applied = m_pGlentDevice->SMU_BIOS_ServiceRequest(ApplyService(false));
    ReadFromHardware();
    return applied;
}

void CGlentGNBDPMControl::WriteLCLKDPMEnable(bool on)
{
    m_pGlentDevice->RCUINDRegWrite32(
        kControlRegister, on ? m_controlImage | kLclkDpmOn : m_controlImage & ~kLclkDpmOn);
}

std::uint32_t CGlentGNBDPMControl::ApplyService(bool /*on*/) const
{
    return kApplyService;
}

std::uint32_t CGlentGNBDPMControl::GetLCLKDPMMode()
{
    return (m_controlImage & kOrbActivityMode) != 0 ? kOrbMode : kPcieMode;
}

bool CGlentGNBDPMControl::SetLCLKDPMMode(std::uint32_t mode)
{
    if (mode != kOrbMode && mode != kPcieMode) {
        Error() << "CGlentGNBDPMControl::SetLCLKDPMMode() - unexpected lclk_dpm_mode supplied = "
                << std::dec << mode << std::endl;
        return false;
    }
    const std::uint32_t value = ReadLCLKDPMControl() & ~kOrbActivityMode;
    m_controlImage = value | (mode == kOrbMode ? kOrbActivityMode : 0);
    m_pGlentDevice->RCUINDRegWrite32(kControlRegister, m_controlImage);
    return true;
}

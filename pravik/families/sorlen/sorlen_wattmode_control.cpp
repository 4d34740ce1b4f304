/*
 * Switches the GPU between the entries of its watt mode table, forces or releases DPM states
 * through the SMC, and prints a power status report. A mode change first loads the RLC microcode
 * and brings up the power manager, then applies the state, records the new mode on the device and
 * sets the PCIe lanes. That recorded mode outlives the object: a later process compares it with
 * the boot mode to learn whether a manager is still in charge. The report decodes live registers.
 */
#include "pravik/families/sorlen/sorlen_wattmode_control.h"

#include <sstream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/power/pooled_power_manager.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/wattmode.h"

namespace {

// SetWMMode looks at the low 16 bits of its argument alone: 0x10002 selects entry 2.
constexpr std::uint32_t kModeArgumentBits = 0xFFFF;
constexpr const char* kOwner = "CSorlenWattmodeControl";

// Power management registers.
constexpr std::uint32_t kGeneralPowerManagement = 399;
constexpr std::uint32_t kDPMEnable = 0x1;
constexpr std::uint32_t kEngineClockPowerManagement = 401;
constexpr std::uint32_t kMemoryClockPowerManagement = 402;
constexpr std::uint32_t kTargetAndCurrentState = 411;
constexpr std::uint32_t kVIDMask = 412;
constexpr std::uint32_t kVIDRegister = 414;
constexpr std::uint32_t kEnginePLLControl = 384;
constexpr std::uint32_t kEnginePLLFeedback = 386;
constexpr std::uint32_t kMemoryPLLControl = 395;
constexpr std::uint32_t kMemoryPLLDivider = 391;
constexpr std::uint32_t kMemoryPLLReference = 389;
constexpr std::uint32_t kExtraMessages = 562;
constexpr std::uint32_t kSMCMessage = 131;
constexpr std::uint32_t kModeChangedMessage = 0x13;

// SMC messages.
constexpr std::uint32_t kStepDown = 0x19;
constexpr std::uint32_t kStepUp = 0x18;
constexpr std::uint32_t kBeforeFirstStepUp = 0x63;
constexpr std::uint32_t kAfterFirstStepUp = 0x62;

// RLC.
constexpr std::uint32_t kRLCControl = 4032;
constexpr std::uint32_t kRLCRun = 0x1;
constexpr std::uint32_t kRLCResetRegister = 920;
constexpr std::uint32_t kRLCResetBit = 1u << 13;
constexpr std::uint32_t kRLCClockClear = (1u << 1) | (1u << 19) | (1u << 20);
constexpr std::uint32_t kRLCCleared[] = {4036, 4035, 4040, 4039, 4037, 4038, 4049, 4050, 4043};
constexpr std::uint32_t kRLCAddress = 4043;
constexpr std::uint32_t kRLCData = 4044;
constexpr std::uint32_t kRLCStatus = 448;

const char* const kReportStateNames[] = {"LOW", "MEDIUM", "HIGH", "CTXSW"};

constexpr DomainZeroDPMLayout kDPMLayout = {kGeneralPowerManagement, kTargetAndCurrentState, 4, 4};

std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

bool IsFarvaleChip(CGraphicsDevice* device)
{
    return pravik::IsQuistDevice(device) || pravik::IsFelvoDevice(device) ||
           pravik::IsNambreDevice(device) || pravik::IsSaquelDevice(device);
}

// A 4-bit state field of register 411; the names stop at 3.
std::string ReportStateName(std::uint32_t state)
{
    return state < std::size(kReportStateNames) ? kReportStateNames[state] : std::to_string(state);
}

}  // namespace

CSorlenWattmodeControl::CSorlenWattmodeControl(CGraphicsDevice* device)
    : CDomainZeroWattmodeControl(device, kDPMLayout)
{
    m_modeFlags = 1;
    // The boot mode is copied so that the destructor can compare it without fetching the table
    // again.
    if (CWattmodeTable* table = device->GetWattmodeTable()) {
        m_BootMode = table->GetBootWMMode();
    } else {
        Error() << "CSorlenWattmodeControl::CGlentWattmodeControl() - failed to obtain valid "
                   "CWattmodeTable instance. Assuming boot mode = 0"
                << std::endl;
    }
}

// The manager's pool keeps a mode other than the boot mode for the next process; a process
// that did not start the manager leaves mode and pool alone.
CSorlenWattmodeControl::~CSorlenWattmodeControl()
{
    if (!m_bInitialized ||
        pravik::toolroot::Environment()->isDriverWattmodeControlSupported(m_pDevice)) {
        return;
    }
    std::uint32_t mode = 0;
    CSorlenWattmodeControl::GetWMMode(&mode);
    Debug() << "CSorlenWattmodeControl::~CSorlenWattmodeControl() current_mode = " << mode
            << std::endl;
    if (m_modeFlags != 0) {
        pravik::power_manager::KeepPoolForNextProcess(*m_pDevice, mode == m_BootMode);
    }
}

// Reads back what ApplyState stored on the device, so the value can come from another process.
bool CSorlenWattmodeControl::GetWMMode(std::uint32_t* mode)
{
    return pravik::power_manager::ReadScratchMode(*m_pDevice, kOwner, mode);
}

CWattmodeTable* CSorlenWattmodeControl::TableFor(const char* operation)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << "CSorlenWattmodeControl::" << operation
                << "() - cannot obtain valid CWattmodeTable instance." << std::endl;
    }
    return table;
}

bool CSorlenWattmodeControl::InitializeHardwareManager()
{
    CWattmodeTable* table = TableFor("InitializeHardwareManager");
    if (table == nullptr) {
        return false;
    }
    // This runs even with the manager already up, because a running RLC makes it return at once. A
    // failed load is logged but does not stop the manager from coming up.
    if (!LoadRLCMicroCode(false)) {
        Error() << "CSorlenWattmodeControl::InitializeHardwareManager() - RLC microcode load "
                   "failed, the RLC stays stopped."
                << std::endl;
    }
    if (m_bInitialized) {
        return true;
    }
    // A mode other than the boot mode: an earlier process's manager is still in charge.
    const auto restoreWanted = [this, table] {
        std::uint32_t mode = 0;
        return GetWMMode(&mode) && mode != table->GetBootWMMode() && GetWattmodeModeFlags() != 0;
    };
    m_bInitialized =
        pravik::power_manager::BringUpManager(*m_pDevice, restoreWanted, kOwner, &m_pInstance) !=
        pravik::power_manager::BringUp::kFailed;
    return m_bInitialized;
}

// A mode that cannot be read counts as one other than the boot mode: the manager stays up.
bool CSorlenWattmodeControl::DeinitializeHardwareManager()
{
    CWattmodeTable* table = TableFor("DeinitializeHardwareManager");
    if (table == nullptr) {
        return false;
    }
    const pravik::power_manager::ShutDown done = pravik::power_manager::ShutDownManager(
        *m_pDevice, *table, m_pInstance, m_bInitialized, GetWattmodeModeFlags() != 0,
        [this](std::uint32_t* mode) { return GetWMMode(mode); }, kOwner,
        "failed to uninitialize watt mode via WM_UnInitialize().");
    // kDone alone clears the flag and kRefused alone returns false; with another outcome the call
    // returns true and the flag stays as it is.
    if (done == pravik::power_manager::ShutDown::kDone) {
        m_bInitialized = false;
    }
    return done != pravik::power_manager::ShutDown::kRefused;
}

// Works in a fixed order: bring up the manager, check the target, find the starting entry, enable
// dynamic states if needed, apply the state, set the lanes, send the message, set the decoder
// clocks. Later steps rely on earlier ones: the records need a manager, and the entries passed to
// At() must first be known to lie below Count().
bool CSorlenWattmodeControl::SetWMMode(std::uint32_t mode)
{
    if (!InitializeHardwareManager()) {
        return false;
    }
    CWattmodeTable* table = nullptr;
    ZYM_HwMgr* manager =
        pravik::power_manager::ModeChangeManager(*m_pDevice, m_pInstance, kOwner, &table);
    if (manager == nullptr) {
        return false;
    }
    pravik::power_manager::PowerStateRecords records(manager);
    const std::uint32_t target = mode & kModeArgumentBits;
    // The check also covers an empty table: with 0 entries every target is refused. The pool is
    // saved before this early exit.
    if (target >= records.Count()) {
        if (CStaticMemoryPoolManager* pool = pravik::power_manager::DevicePool(*m_pDevice)) {
            pool->BlockSave();
        }
        return false;
    }
    Debug() << "CSorlenWattmodeControl::SetWMMode() WM mode = " << target << " is valid !!"
            << std::endl;
    std::uint32_t current = 0;
    if (!CurrentEntry(*table, records.Count(), &current)) {
        return false;
    }
    WM_Result ready = WM_Result_OK;
    // Just a start from the boot mode needs dynamic state management switched on; from another
    // mode, ready keeps its OK value.
    if (current == table->GetBootWMMode()) {
        Debug() << "DPM OFF in mmGENERAL_PWRMGT" << 1 << std::endl;
        ready = ZYM_EnableDynamicStateManagement(manager, records.At(current));
        Debug() << "ZYM_EnableDynamicStateManagement : result = " << ready << std::endl;
    }
    Debug() << "CURRENT WM MODE = " << current << std::endl;
    bool result = false;
    if (ready != WM_Result_OK) {
        Debug() << "PRAVIK_ERROR : CSorlenWattmodeControl::SetWMMode - not ready to set new WM "
                   "mode!!"
                << std::endl;
    } else {
        // A failed state change does not end the call: the lane step still follows, and the
        // failure is kept in result.
        result = ApplyState(manager, records, current, target);
        const std::optional<std::uint32_t> maxWidth =
            pravik::power_manager::MaxLinkWidthAbove(*m_pDevice, kOwner);
        if (!maxWidth) {
            return false;
        }
        std::uint32_t lanes = records.At(target)->pcieLanes;
        if (static_cast<std::int32_t>(lanes) > static_cast<std::int32_t>(*maxWidth)) {
            lanes = *maxWidth;
        }
        // The lane change stands on the left of && so that it runs even when result is already
        // false.
        result = pravik::power_manager::ChangePCIeLanes(manager, lanes) && result;
    }
    // Written after a failed state change too, directly to the register and not through SendSMC.
    m_pDevice->MMRegWrite32(kSMCMessage, kModeChangedMessage);
    const ZYM_PowerState& next = *records.At(target);
    if (pravik::power_manager::IsVideoDecoderState(next) &&
        !pravik::power_manager::SetDecoderClocks(*m_pDevice, next, kOwner,
                                                 "Failed to set QVC clocks!!")) {
        return false;
    }
    return result;
}

// The mode byte can name no entry of this table (left by another table or tool): the change
// then starts from the boot mode.
bool CSorlenWattmodeControl::CurrentEntry(CWattmodeTable& table, std::uint32_t count,
                                          std::uint32_t* entry)
{
    std::uint32_t mode = 0;
    // With 5 entries, a stored mode of 7 is rejected and the boot mode is used; if that is 5 or
    // more as well, the change is given up. The caller passes the entry straight to records.At(),
    // so it must be below count.
    if (GetWMMode(&mode) && mode < count) {
        *entry = mode;
        return true;
    }
    *entry = table.GetBootWMMode();
    if (*entry >= count) {
        Error() << std::dec
                << "CSorlenWattmodeControl::SetWMMode() - neither the current mode nor "
                   "the boot mode "
                << *entry << " names one of the " << count << " table entries." << std::endl;
        return false;
    }
    Error() << std::dec
            << "CSorlenWattmodeControl::SetWMMode() - the current mode names none of "
               "the "
            << count << " table entries, the boot mode " << *entry << " is taken." << std::endl;
    return true;
}

// The mode is stored last, once the manager has accepted the state, so a failure on the way leaves
// the earlier mode on record.
bool CSorlenWattmodeControl::ApplyState(ZYM_HwMgr* manager,
                                        pravik::power_manager::PowerStateRecords& records,
                                        std::uint32_t current, std::uint32_t target)
{
    ZYM_PowerState* next = records.At(target);
    Debug() << "ZYM_SetPowerState : from = " << current << ", to = " << target << std::endl;
    const WM_Result set = ZYM_SetPowerState(manager, records.At(current), next);
    Debug() << "ZYM_SetPowerState : result = " << set << std::endl;
    if (set != WM_Result_OK) {
        Debug() << "PRAVIK_ERROR : CSorlenWattmodeControl::SetWMMode - error during setting new "
                   "WM mode!!"
                << std::endl;
        return false;
    }
    // A state of this classification also needs dynamic states switched off, for which entry 0 is
    // passed and not the target.
    if (next->classification == pravik::power_manager::kDisablesDPMClassification &&
        !pravik::power_manager::DisableDynamicStates(manager, records.At(0))) {
        Debug() << "PRAVIK_ERROR : CTamselWattmodeControl::SetWMMode - error during setting new "
                   "WM mode!!"
                << std::endl;
        return false;
    }
    return pravik::power_manager::StoreScratchMode(*m_pDevice, target,
                                                   "CSorlenWattmodeControl::SetWMMode() - ");
}

// With force set, the image is loaded even over a running RLC. A mismatch reported by the write
// ends the call before StartRLC; on success the clock value filled in by the write is handed on to
// it.
bool CSorlenWattmodeControl::LoadRLCMicroCode(bool force)
{
    if ((m_pDevice->MMRegRead32(RLCLayout().control) & kRLCRun) != 0 && !force) {
        return true;
    }
    std::uint32_t clocks = 0;
    if (const std::optional<RLCMismatch> bad =
            WriteRLCImage(GeneratedRLCImage(kRLCImageWords), &clocks)) {
        Debug() << std::hex << "CSorlenWattmodeControl: RLC load error at offset = 0x"
                << bad->offset << ", expected = 0x" << RLCImageWord(bad->offset) << ", got = 0x"
                << bad->read << std::endl;
        return false;
    }
    StartRLC(clocks);
    return true;
}

std::vector<std::uint32_t> CSorlenWattmodeControl::GeneratedRLCImage(std::uint32_t words)
{
    std::vector<std::uint32_t> image(words);
    for (std::uint32_t i = 0; i < words; ++i) {
        image[i] = RLCImageWord(i);
    }
    return image;
}

// The reference stays valid after the call because the record is static. Its initializers are
// positional, so their order must match RLCRegisters.
const CSorlenWattmodeControl::RLCRegisters& CSorlenWattmodeControl::RLCLayout() const
{
    static const RLCRegisters kSorlen = {kRLCControl,    kRLCResetRegister, kRLCResetBit,
                                         kRLCClockClear, kRLCCleared,       kRLCAddress,
                                         kRLCData,       kRLCStatus};
    return kSorlen;
}

std::optional<CSorlenWattmodeControl::RLCMismatch> CSorlenWattmodeControl::WriteRLCImage(
    std::span<const std::uint32_t> image, std::uint32_t* clocks)
{
    return pravik::rlc::WriteImage(*m_pDevice, RLCLayout(), image, clocks);
}

void CSorlenWattmodeControl::StartRLC(std::uint32_t clocks)
{
    pravik::rlc::Start(*m_pDevice, RLCLayout(), clocks);
}

bool CSorlenWattmodeControl::IsSMCRunning()
{
    // A device without an SMC control counts as not running, so callers need no null test of their
    // own.
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc != nullptr && smc->IsSMCRunning();
}

bool CSorlenWattmodeControl::SendSMC(std::uint32_t message)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc != nullptr && smc->send_cmd(message);
}

// Returns 0 for success and 1 for failure. The state is not set directly: with DPM off, it is
// reached by stepping down to the lowest state and then up by the wanted count. With four states,
// forcing state 2 sends 0x19 three times and 0x18 twice.
std::uint32_t CSorlenWattmodeControl::ForceDomainState(std::uint32_t state)
{
    if (state >= GetMaxNumDPMStates(kDPMDomain)) {
        Debug() << "CSorlenWattmodeControl::ForceDPMState() : state is out of range." << std::endl;
        return 1;
    }
    if (!IsSMCRunning()) {
        Debug() << "CSorlenWattmodeControl::ForceDPMState() : SMC not active" << std::endl;
        return 1;
    }
    Debug() << std::dec << "CSorlenWattmodeControl::ForceDPMState() : forcing to state " << state
            << std::endl;
    EnableDPM(kDPMDomain, false);
    // One step less than the number of states reaches the bottom from anywhere, so the current
    // state need not be known.
    for (std::uint32_t step = 1; step < GetMaxNumDPMStates(kDPMDomain); ++step) {
        if (!SendSMC(kStepDown)) {
            Debug() << std::dec
                    << "CSorlenWattmodeControl::ForceDPMState() : failed to send smc msg 0x19"
                    << state << std::endl;
            return 1;
        }
    }
    // The order of the tests matters: 0x63 goes out only when the chip, the register bit and a
    // state above 0 all call for it, and a follow-up is due only if that message was accepted.
    bool followUpPending = IsFarvaleChip(m_pDevice) &&
                           (m_pDevice->MMRegRead32(kExtraMessages) & 0x1) != 0 && state > 0 &&
                           SendSMC(kBeforeFirstStepUp);
    for (std::uint32_t step = 0; step < state; ++step) {
        if (!SendSMC(kStepUp)) {
            Debug() << std::dec
                    << "CSorlenWattmodeControl::ForceDPMState() : failed to send smc msg 0x18"
                    << state << std::endl;
            return 1;
        }
        // Sent after the first step up; if it fails it is tried again after the next step, and the
        // call does not fail for it.
        if (followUpPending && SendSMC(kAfterFirstStepUp)) {
            followUpPending = false;
        }
    }
    return 0;
}

std::uint32_t CSorlenWattmodeControl::UnForceDomainState()
{
    if (!IsSMCRunning()) {
        Debug() << "CSorlenWattmodeControl::UnForceDPMState() : SMC not active" << std::endl;
        return 1;
    }
    EnableDPM(kDPMDomain, true);
    return 0;
}

std::uint32_t CSorlenWattmodeControl::IsDomainStateForced()
{
    if (!IsSMCRunning()) {
        Debug() << "CSorlenWattmodeControl::IsForcedDPMState() : SMC not active" << std::endl;
        return 1;
    }
    return IsDPMEnabled(kDPMDomain) ? 1 : 0;
}

std::uint32_t CSorlenWattmodeControl::DomainStatus()
{
    return IsSMCRunning() ? 0 : 1;
}

bool CSorlenWattmodeControl::QueryDPMStatusReport(char* buffer, std::uint32_t size,
                                                  std::uint32_t /*detail*/)
{
    return buffer != nullptr && pravik::CopyTerminatedText(DPMStatusReport(), buffer, size);
}

std::string CSorlenWattmodeControl::DPMStatusReport()
{
    const std::uint32_t general = m_pDevice->MMRegRead32(kGeneralPowerManagement);
    const std::uint32_t engine = m_pDevice->MMRegRead32(kEngineClockPowerManagement);
    const std::uint32_t memory = m_pDevice->MMRegRead32(kMemoryClockPowerManagement);
    std::ostringstream report;
    // With DPM off the report is this one line, and the state fields below are not decoded.
    if ((general & kDPMEnable) == 0) {
        report << "        Power Management Disabled.\n";
        return report.str();
    }
    // The flags are positional. Bit 2 of general, bit 0 of engine and bit 5 of memory are
    // inverted, so a clear bit is passed as true.
    WriteGlobalPowerControl(
        report,
        {(general & (1u << 1)) != 0, (general & (1u << 2)) == 0, (general & (1u << 4)) != 0,
         (general & (1u << 23)) != 0, (general & (1u << 20)) != 0, (general & (1u << 12)) != 0,
         (general & (1u << 13)) != 0, (engine & 0x1) == 0, (memory & (1u << 5)) == 0,
         (general & (1u << 10)) != 0, (engine & (1u << 7)) != 0});
    // One read serves the state and index lines, so they show the same moment. A low byte of 0x21
    // prints HIGH as the current state and MEDIUM as the target.
    const std::uint32_t state = m_pDevice->MMRegRead32(kTargetAndCurrentState);
    report << "        [CURRENT STATUS]\n\n";
    report << "         CURRENT STATE : " << ReportStateName(Bits(state, 7, 4)) << "\n";
    report << "          TARGET STATE : " << ReportStateName(Bits(state, 3, 0)) << "\n";
    report << "    CURRENT SCLK INDEX : " << Bits(state, 20, 16) << "\n";
    report << "    CURRENT MCLK INDEX : " << Bits(state, 11, 8) << "\n";
    report << "     CURRENT VID INDEX : " << Bits(state, 29, 28) << "\n\n";
    // Computed once from the PLL registers, so the 20 rows show one and the same clock and not a
    // table of levels.
    const std::uint32_t engineClock = EngineClockMHz();
    for (int i = 0; i < 20; ++i) {
        report << "          SCLK [" << i << "] = " << engineClock
               << " MHz : Not available for Sorlen yet\n";
    }
    report << "\n";
    const std::uint32_t memoryClock = MemoryClockMHz();
    for (int j = 0; j < 4; ++j) {
        report << "          MCLK [" << j << "] = " << memoryClock << " MHz\n";
    }
    report << "\n";
    for (std::uint32_t k = 0; k < 4; ++k) {
        report << "          VID [" << k << "] = " << VIDValue(k) << "\n";
    }
    report << "\n";
    return report.str();
}

// Gives whole MHz, taking the reference in 10 kHz units. With a reference of 2700, a feedback of
// 1638400 (100 * 16384) and a reference divider field of 1, the VCO is 27 * 100 / 2 = 1350; post
// divider fields of 0 and 0 make a divider of 2, so the result is 675.
std::uint32_t CSorlenWattmodeControl::EngineClockMHz()
{
    const std::uint32_t reference = m_pDevice->GetReferenceClock() / 100;
    const std::uint32_t control = m_pDevice->MMRegRead32(kEnginePLLControl);
    const std::uint32_t feedback = Bits(m_pDevice->MMRegRead32(kEnginePLLFeedback), 25, 0);
    // The feedback has 14 fraction bits, hence 16384; floating point keeps them until the cast
    // truncates.
    const auto vco =
        static_cast<std::uint32_t>(reference * (feedback / 16384.0) / (Bits(control, 9, 4) + 1));
    // The sum of both fields plus 2 is at least 2, and an unused divider counts as 1, so the
    // division below never meets 0.
    const std::uint32_t divider =
        (control & (1u << 2)) != 0 ? Bits(control, 15, 12) + Bits(control, 19, 16) + 2 : 1;
    return vco / divider;
}

std::uint32_t CSorlenWattmodeControl::MemoryClockMHz()
{
    const std::uint32_t reference = Bits(m_pDevice->MMRegRead32(kMemoryPLLReference), 15, 8) == 2
                                        ? 10000
                                        : m_pDevice->GetReferenceClock() / 100;
    const std::uint32_t control = m_pDevice->MMRegRead32(kMemoryPLLControl);
    // Feedback is scaled by 8, which the division by 8 below takes out again: a whole part of 100
    // gives 800.
    const std::uint32_t feedback = Bits(control, 6, 0) * 8 + Bits(control, 16, 12);
    std::uint32_t first = 1;
    // The field is a code and not a number: 16, 17, 20 and 21 stand for 2, 3, 4 and 5, and other
    // codes divide by 1.
    switch (Bits(control, 11, 7)) {
    case 16:
        first = 2;
        break;
    case 17:
        first = 3;
        break;
    case 20:
        first = 4;
        break;
    case 21:
        first = 5;
        break;
    default:
        break;
    }
    const std::uint32_t secondCode = Bits(control, 19, 17);
    // Codes 1 to 4 give 2, 4, 8 and 16; 0 and 5 to 7 give 1.
    const std::uint32_t second = secondCode >= 1 && secondCode <= 4 ? 1u << secondCode : 1;
    const std::uint32_t finalDivider =
        (m_pDevice->MMRegRead32(kMemoryPLLDivider) & (1u << 13)) != 0 ? 8 : 4;
    // Multiplying first lets the integer divisions lose less: with a feedback of 800 and a
    // reference of 27 the product is 21600, / 8 is 2700, and with first and second at 1 and a
    // final divider of 4 the result is 675.
    return feedback * reference / first / 8 / second / finalDivider;
}

std::uint32_t CSorlenWattmodeControl::VIDValue(std::uint32_t index)
{
    return PackMaskedBits(m_pDevice->MMRegRead32(kVIDRegister - index),
                          m_pDevice->MMRegRead32(kVIDMask));
}

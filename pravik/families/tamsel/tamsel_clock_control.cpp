/*
 * Sends a clock change down one of three paths, chosen from one DPM reading and the flags: the
 * driver's clock control, the base class's video BIOS path, or an edit of the power-state table.
 * The table path leaves the current mode, edits the states, then selects the mode again and reads
 * the clocks back. Families that differ share this code and steer it through m_departures. The DPM
 * monitor methods stand apart from this and pass through the SMC control, looked up on each call.
 */
#include "pravik/families/tamsel/tamsel_clock_control.h"

#include <limits>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/smc/smc_mailbox_control.h"

namespace {

constexpr std::uint32_t kDPMDomain = 0;
constexpr std::uint32_t kEnginePLLControl = 384;
constexpr std::uint32_t kEnginePLLFeedback = 386;
// 26 bits: 12 of whole multiplier above 14 of fraction, which kFeedbackScale (2^-14) turns back
// into a real number.
constexpr std::uint32_t kFeedbackBits = 0x3FFFFFF;
constexpr double kFeedbackScale = 1.0 / 16384.0;
constexpr std::uint32_t kUniformClockInfoFlag = 0x1;
constexpr std::uint32_t kDPMMonitorRestart = 0x1A;

std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    // Bits high down to low, moved to bit 0: Bits(control, 26, 20) shifts by 20 and keeps seven
    // bits (0x7F). The field must be narrower than 32 bits, as a shift by 32 is undefined.
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

// The device's SMC control, which the Tamsel and Farvale devices build on the shared SMC mailbox.
CSMCMailboxControl* TamselSmc(CGraphicsDevice* device)
{
    // The cast yields null both for a device without an SMC control and for a control of another
    // type, so callers test the result before use.
    return dynamic_cast<CSMCMailboxControl*>(device->GetSMCControl());
}

// Sets every state's voltage to the table's highest; false when that voltage does not fit.
bool RaiseVoltages(CWattmodeTable& table)
{
    const std::uint32_t vddc = table.GetMaxVDDC(false);
    const std::uint32_t vddci = table.GetMaxVDDCI(false);
    constexpr std::uint32_t kLargest = std::numeric_limits<std::uint16_t>::max();
    // Tested before either setter runs, so the narrowing casts lose nothing (65536 would become 0)
    // and a refusal here leaves the table as it was.
    if (vddc > kLargest || vddci > kLargest) {
        return false;
    }
    // Both setters run before their results are joined, so a failure on VDDC does not keep VDDCI
    // from being set.
    const bool vddcSet = table.SetVDDCAll(static_cast<std::uint16_t>(vddc));
    const bool vddciSet = table.SetVDDCIAll(static_cast<std::uint16_t>(vddci));
    return vddcSet && vddciSet;
}

}  // namespace

CTamselClockControl::CTamselClockControl(CGraphicsDevice* device)
    : CTamselClockControl(device, "CTamselClockControl", Departures{})
{
}

CTamselClockControl::CTamselClockControl(CGraphicsDevice* device, const char* className,
                                         const Departures& path)
    : CPllFallbackClockControl(device, className), m_departures(path)
{
}

bool CTamselClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                    std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                    ClockFlags flags)
{
    // Read once and passed on, so that every choice below rests on the same DPM state.
    const bool dpmOn = IsDPMEnabled();
    CClockControl* driverControl = m_pDevice->GetWattmodeClockControl();
    // With DPM on, the driver's control takes precedence whatever UseDriverClocks says; the flag
    // matters only when there is none or DPM is off.
    if (driverControl != nullptr && dpmOn) {
        return driverControl->SetClocks(engineClock, engineClockOut, memoryClock, memoryClockOut,
                                        flags);
    }
    if (flags.UseDriverClocks == 0 && dpmOn && m_departures.dpmOnNeedsDriverClocks) {
        return false;
    }
    if (flags.UseDriverClocks == 0 && !dpmOn) {
        return CVANTABIOSClockControl::SetClocks(engineClock, engineClockOut, memoryClock,
                                                 memoryClockOut, flags);
    }
    return SetClocksThroughTable(engineClock, engineClockOut, memoryClock, memoryClockOut, flags,
                                 dpmOn);
}

// The edits of the table are not undone when a later step fails.
bool CTamselClockControl::SetClocksThroughTable(std::uint32_t engineClock,
                                                std::uint32_t* engineClockOut,
                                                std::uint32_t memoryClock,
                                                std::uint32_t* memoryClockOut, ClockFlags flags,
                                                bool dpmOn)
{
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    std::uint32_t mode = 0;
    if (wattmode == nullptr || !wattmode->GetWMMode(&mode)) {
        return false;
    }
    if (!dpmOn) {
        // With DPM off the table path first has to start it, by selecting mode 1. A saved mode of
        // 0 becomes 1 too, so that the last switch does not return to mode 0.
        if (mode == 0) {
            mode = 1;
        }
        wattmode->SetWMMode(1);
        // The result of the switch is not tested; the control is fetched again and must report DPM
        // as enabled, which decides whether to go on.
        wattmode = m_pDevice->GetWattmodeControl();
        if (wattmode == nullptr || !wattmode->IsDPMEnabled(kDPMDomain)) {
            return false;
        }
    }
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    // Only boot-mode editing needs the table this early, to learn which mode that is. Otherwise a
    // null table is tolerated until the fetch after the switch.
    if (m_departures.editInBootMode && table == nullptr) {
        return false;
    }
    if (!wattmode->SetWMMode(m_departures.editInBootMode ? table->GetBootWMMode() : 0)) {
        return false;
    }
    // Fetched again after the mode change, so the edits work on the table the device holds now and
    // not on the earlier pointer.
    table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        return false;
    }
    // EditTable stands on the left of the || so that it runs in any case; with editsDecide off
    // only its result is disregarded.
    const bool edited =
        EditTable(*table, engineClock, memoryClock, flags) || !m_departures.editsDecide;
    // The PCIe generation is set while the editing mode is still selected; the switch back to the
    // saved mode comes last, after all edits.
    if (!KeepPCIEGen(*table, mode, flags) || !wattmode->SetWMMode(mode)) {
        return false;
    }
    // The clocks are read back even when an edit failed, so the out values can be filled although
    // the result is false.
    CClockControl* clocks = m_pDevice->GetClockControl();
    const bool read =
        clocks != nullptr && clocks->GetClocks(engineClockOut, memoryClockOut, ClockGetFlags{1});
    return read && edited;
}

bool CTamselClockControl::EditTable(CWattmodeTable& table, std::uint32_t engineClock,
                                    std::uint32_t memoryClock, ClockFlags flags)
{
    // FamilyFlag2 short-circuits the call, which leaves the voltages alone and counts as success.
    bool edited = flags.FamilyFlag2 != 0 || RaiseVoltages(table);
    bool anyFlagSet = false;
    // One clock info with the flag set spreads it to all of them; with none set, it is written as
    // clear. Neither call affects the result.
    if (table.GetFlagSetInAnyClockInfo(kUniformClockInfoFlag, &anyFlagSet)) {
        table.SetFlagInAllClockInfo(kUniformClockInfoFlag, anyFlagSet);
    }
    if (engineClock != 0) {
        // A clock of 0 means leave it unchanged. The setter comes before && so that it runs even
        // after an earlier edit failed.
        edited = table.SetEngineClockAll(engineClock) && edited;
    }
    if (memoryClock != 0) {
        edited = table.SetMemoryClockAll(memoryClock) && edited;
    }
    return edited;
}

bool CTamselClockControl::KeepPCIEGen(CWattmodeTable& table, std::uint32_t mode, ClockFlags flags)
{
    std::uint8_t gen = 0;
    // Evaluated left to right: without the departure, or with FamilyFlag3, the table is not
    // touched. A generation that cannot be read also counts as success, so only a failing
    // SetPCIEGen gives false.
    return !m_departures.keepPCIEGen || flags.FamilyFlag3 != 0 ||
           !table.GetMaxPCIEGen(mode, &gen) || table.SetPCIEGen(mode, gen);
}

std::uint32_t CTamselClockControl::EngineClockFromPLL()
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kEnginePLLControl);
    const std::uint32_t feedback = m_pDevice->MMRegRead32(kEnginePLLFeedback) & kFeedbackBits;
    // The reference divider field holds one less than the divisor. Feedback 0x100000 is a
    // multiplier of 64; with a reference of 10000 and a field of 1 the vco is 64 x 10000 / 2 =
    // 320000, and a post divider of 4 gives 80000.
    const auto vco = static_cast<std::uint32_t>(feedback * kFeedbackScale * m_ReferenceClock /
                                                (Bits(control, 9, 4) + 1));
    const std::uint32_t postDivider = Bits(control, 26, 20);
    if (postDivider == 0) {
        Debug() << "CTamselClockControl::GetClocks - calculation EngClock from vco failed"
                << std::endl;
        return 0;
    }
    return vco / postDivider;
}

// A device whose initialisation built no SMC control answers false.
bool CTamselClockControl::SetDPMMonitorControl(std::uint32_t id, std::uint32_t value)
{
    CSMCMailboxControl* smc = TamselSmc(m_pDevice);
    if (smc == nullptr) {
        return false;
    }
    switch (id) {
    case 0:
        Debug() << ClassName() << "::SetDPMMonitorControl()" << std::endl;
        // Comes before the DPM test, so with DPM off the restart has still been requested when the
        // answer is false; only the message is withheld.
        smc->RestartDPMMonitor();
        if (!IsDPMEnabled()) {
            return false;
        }
        smc->send_cmd(kDPMMonitorRestart);
        return true;
    case 1:
        // The accessor serves both directions: true writes from the pointer, here to the local
        // parameter, and GetDPMMonitorStatus passes false to read.
        return smc->AccessDPMMonitorParam1(&value, true);
    case 2:
        return smc->AccessDPMMonitorParam2(&value, true);
    default:
        return false;
    }
}

bool CTamselClockControl::GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* value)
{
    CSMCMailboxControl* smc = TamselSmc(m_pDevice);
    if (smc == nullptr) {
        return false;
    }
    // Tested before the switch, so a family with more status fields takes those ids from the cases
    // below. With the default of 3, ids 3, 4 and 7 end at the warning.
    if (id < m_departures.dpmStatusFields) {
        smc->GetDPMStatusField(id, value);
        return true;
    }
    switch (id) {
    case 5:
        *value = smc->IsSMCRunning() ? 1 : 0;
        return true;
    case 6:
        return smc->AccessDPMMonitorParam1(value, false);
    case 8:
        return smc->GetDPMMonitorValue(value);
    case 9:
        return smc->get_time_in_ulv(value);
    default:
        break;
    }
    Warning() << ClassName() << "::GetDPMMonitorStatus() - id not recognized" << std::endl;
    return false;
}

void CTamselClockControl::DumpRegs(const char* fileName)
{
    const std::string operation = std::string(ClassName()) + "::DumpRegs()";
    pravik::platform::OutputFile file;
    if (control_files::OpenOutput(operation, fileName, &file)) {
        file.Write("FIXME: " + operation + " not implemented\n");
        file.Close();
    }
}

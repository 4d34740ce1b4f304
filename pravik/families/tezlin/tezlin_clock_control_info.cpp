// The Tezlin clock control's engine-clock change of SetClocks and its clock information: the
// north bridge's performance counters, P-state and memory clock fields, the cores' P-states
// and time-stamp counters.
#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/families/shared/apu/nb_pstate_info.h"
#include "pravik/families/tezlin/tezlin_clock_control.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"
#include "pravik/hwaccess/hw_service_functions.h"

namespace {

constexpr std::uint8_t kF2 = 2;
constexpr std::uint8_t kF4 = 4;
constexpr std::uint8_t kF5 = 5;
constexpr std::uint32_t kCounters = 4;
constexpr std::uint32_t kCounterStride = 16;
constexpr std::uint32_t kCorePstates = 8;
constexpr std::uint32_t kNbPstates = 4;
constexpr std::uint32_t kPstateStatusMsr = 0xC0010061;
constexpr std::uint32_t kTimeStampMsr = 0x10;
constexpr std::uint32_t kBapmWord = 0x0003FF70;
constexpr std::uint32_t kFixed8_8 = 1;
constexpr std::uint32_t kFlagOne = 1;

// The DRAM clocks of the memory clock codes (MHz); codes 28 and 30 have none.
constexpr std::array<std::uint32_t, 32> kMemoryClocks = {
    50,  100, 200, 300, 333, 366, 400, 433, 466,  500,  533,  566,  600, 633,  667, 700,
    733, 766, 800, 833, 866, 900, 933, 966, 1000, 1050, 1066, 1100, 0,   1150, 0,   1200};

enum ClockInfo : std::uint32_t {
    kProgramCounter = 2,
    kReadCounter = 3,
    kCorePstateClock = 4,
    kCurrentCorePstate = 5,
    kBapmValue = 6,
    kCoreBoostInfo = 7,
    kNbPstateClock = 10,
    kMemoryClock = 14,
    kTimeStamp = 17,
    kNbFrequencyId = 18,
};

// The low nibble of the index for the per-state kinds; none past state 3.
bool SmallIndex(std::uint32_t indexLow, std::uint32_t* state)
{
    *state = indexLow & 0xF;
    return *state < kNbPstates;
}

bool ReadMsr64(std::uint32_t msr, std::uint32_t processor, std::uint64_t* value)
{
    std::uint32_t record[4] = {};
    if (!ReadMSR(msr, record, processor, false)) {
        return false;
    }
    *value = (static_cast<std::uint64_t>(record[1]) << 32) | record[0];
    return true;
}

}  // namespace

bool CTezlinClockControl::QueryClockInfo(std::uint32_t kind)
{
    return (kind >= kProgramCounter && kind <= kCoreBoostInfo) ||
           (kind >= kNbPstateClock && kind <= kMemoryClock) || kind == kTimeStamp ||
           kind == kNbFrequencyId;
}

bool CTezlinClockControl::MemoryClockOfCode(std::uint32_t state, double* value)
{
    const bool alternate = Bits(ReadFunction(kF5, 0x160 + 4 * state), 18, 18) != 0 &&
                           Bits(ReadFunction(kF5, 0x170), 31, 31) == 0;
    const std::uint32_t code =
        alternate ? Bits(ReadFunction(kF2, 0x2E0), 28, 24) : Bits(ReadFunction(kF2, 0x94), 4, 0);
    if (kMemoryClocks[code] == 0) {
        Error() << "CTezlinClockControl::GetClockInfo() - memory clock code " << std::dec << code
                << " has no clock" << std::endl;
        *value = 0.0;
        return false;
    }
    *value = kMemoryClocks[code];
    return true;
}

bool CTezlinClockControl::GetClockInfo(std::uint32_t kind, double* value, std::uint32_t indexLow,
                                       std::uint32_t indexHigh)
{
    const std::uint64_t index = (static_cast<std::uint64_t>(indexHigh) << 32) | indexLow;
    std::uint32_t state = 0;
    std::uint64_t wide = 0;
    switch (kind) {
    case kProgramCounter: {
        const std::uint32_t counter =
            Bits(indexHigh, 16, 9) < kCounters ? Bits(indexHigh, 16, 9) : 0;
        const std::uint32_t base = 0x40 + kCounterStride * counter;
        WriteFunction(kF5, base, indexLow);
        WriteFunction(kF5, base + 4, Bits(indexHigh, 8, 0));
        WriteFunction(kF5, base + 8, 0);
        WriteFunction(kF5, base + 12, 0);
        return true;
    }
    case kReadCounter: {
        const std::uint32_t base = 0x48 + kCounterStride * (index < kCounters ? indexLow : 0);
        wide = (static_cast<std::uint64_t>(ReadFunction(kF5, base + 4)) << 32) |
               ReadFunction(kF5, base);
        *value = static_cast<double>(wide);
        return true;
    }
    case kCorePstateClock: {
        if (index >= kCorePstates) {
            return false;
        }
        const std::uint32_t pstate = ReadFunction(kF4, 0x1E0 + 4 * indexLow);
        *value = (Bits(pstate, 5, 0) + 16) * 100.0 / (1u << Bits(pstate, 8, 6));
        return true;
    }
    case kCurrentCorePstate:
        if (!ReadMsr64(kPstateStatusMsr, indexLow, &wide)) {
            return false;
        }
        *value = static_cast<double>(wide & 0x7);
        return true;
    case kBapmValue:
        *value = ConvertSMUReg(kFixed8_8, m_pDevice->SMUINDConfigRegRead32(kBapmWord));
        return true;
    case kCoreBoostInfo:
        if (!SmallIndex(indexLow, &state)) {
            return false;
        }
        *value = ReadFunction(kF4, 0x260 + 4 * state);
        return true;
    case kNbPstateClock: {
        *value = 0.0;
        if (!SmallIndex(indexLow, &state)) {
            return false;
        }
        const std::uint32_t pstate = ReadFunction(kF5, 0x160 + 4 * state);
        *value = ((Bits(pstate, 6, 1) + 4) * 100) >> Bits(pstate, 7, 7);
        return true;
    }
    case kMemoryClock:
        *value = 0.0;
        return SmallIndex(indexLow, &state) && MemoryClockOfCode(state, value);
    case kTimeStamp:
        *value = 0.0;
        if (!SmallIndex(indexLow, &state) || !ReadMsr64(kTimeStampMsr, state, &wide)) {
            return false;
        }
        *value = static_cast<double>(wide);
        return true;
    case kNbFrequencyId:
        *value = Bits(ReadFunction(kF4, 0x15C), 4, 2);
        return true;
    default:
        return pravik::apu::ReadNbPstateInfo(
            kind, [this](std::uint32_t reg) { return ReadFunction(kF5, reg); }, value);
    }
}

// A failure after the switch to the boot mode leaves the control in it.
bool CTezlinClockControl::OverrideTableClocks(std::uint32_t engineClock, ClockFlags flags)
{
    const auto fail = [](const char* text) {
        Error() << "CTezlinClockControl:SetClocks - " << text << std::endl;
        return false;
    };
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    if (wattmode == nullptr) {
        return fail("Valid WattmodeControl instance required when overriding clocks via WMTable.");
    }
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        return fail("Cannot obtain Wattmode Failed to obtain current Wattmode mode.");
    }
    std::uint32_t mode = 0;
    if (!wattmode->GetWMMode(&mode)) {
        return fail("Failed to obtain current Wattmode mode.");
    }
    if (!IsDPMEnabled()) {
        wattmode->SetWMMode(1);
        if (mode == table->GetBootWMMode()) {
            mode = 1;
        }
    }
    if (!IsDPMEnabled()) {
        return true;
    }
    if (!wattmode->SetWMMode(table->GetBootWMMode())) {
        return fail("Failed to disable Wattmode.");
    }
    auto* varrowTable = dynamic_cast<CVarrowWattmodeTable*>(table);
    if (varrowTable == nullptr || !varrowTable->CollapseToSingleLevel()) {
        return false;
    }
    if (flags.FamilyFlag2 == 0) {
        table->SetVDDCAll(static_cast<std::uint16_t>(table->GetMaxVDDC(false)));
    }
    bool flagSet = false;
    if (table->GetFlagSetInAnyClockInfo(kFlagOne, &flagSet)) {
        table->SetFlagInAllClockInfo(kFlagOne, flagSet);
    }
    if (engineClock != 0) {
        table->SetEngineClockAll(engineClock);
    }
    if (!wattmode->SetWMMode(mode)) {
        return fail("Failed to restart Wattmode after updating WMTable entries.");
    }
    return true;
}

bool CTezlinClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                    std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                    ClockFlags flags)
{
    if (flags.UseDriverClocks != 0) {
        return OverrideTableClocks(engineClock, flags) && ReadBackSCLK(engineClockOut);
    }
    CClockControl* driver = m_pDevice->GetWattmodeClockControl();
    if (flags.FamilyFlag4 != 0 || flags.RestoreClocks == 0) {
        return CApuMainPllClockControl::SetClocks(engineClock, engineClockOut, memoryClock,
                                                  memoryClockOut, flags);
    }
    // RestoreClocks: the display driver's clock control, the video BIOS without one.
    const bool set = driver != nullptr
                         ? Noted(driver->SetClocks(engineClock, engineClockOut, memoryClock,
                                                   memoryClockOut, flags),
                                 "GetWattmodeClockControl()->SetClocks() failed.")
                         : Noted(SetSCLKDirect(engineClock, flags), "SetSCLKDirect() failed.");
    return ReadBackSCLK(engineClockOut) && set;
}

// The pad and timing tuning of the Ravo memory controller: read adjust, write delays, automatic
// calibration, receiver and driver duty, driver impedance, buffer strength and termination.
#include "pravik/families/ravo/ravo_mc_control.h"

#include <initializer_list>
#include <utility>

#include "pravik/device/controls/mc_control_fields.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/ravo/ravo_mc_registers.h"

using namespace ravo_mc;
using pravik::mc::AllAtMost;
using pravik::mc::AnyGiven;
using pravik::mc::Bits;
using pravik::mc::Put;
using pravik::mc::WithBits;

namespace {

constexpr std::uint32_t kPadUpdateBits = 0x00FF0000;
constexpr std::uint32_t kPadUpdateMicroseconds = 1000;
constexpr std::uint32_t kAutocalMicroseconds = 10000;
constexpr std::uint32_t kImpedanceCalibrationBits = 0xE0000000;
constexpr std::uint32_t kImpedanceCalibrationOn = 0x80000000;
constexpr std::uint32_t kAutocalOnBit = 1u << 12;
constexpr std::uint32_t kAutocalManualBit = 1u << 13;
constexpr std::uint32_t kByteEverywhere = 0x01010101;
constexpr std::uint32_t kDelayEverywhere = 0x249;  // the 3-bit delay in each of its fields
constexpr std::uint32_t kMaximumDelay = 7;
constexpr std::uint32_t kMaximumDuty = 3;
constexpr std::uint32_t kMaximumCode = 0xFF;

// The signal groups in the order the five-group operations take them.
enum Group : std::uint32_t { kClock, kAddress, kCommand, kData, kStrobe };

struct PadRegisters {
    std::uint32_t sequencer[4];
    std::uint32_t io[4];
};

const PadRegisters kPads[] = {
    {{2459, 2460, 2522, 2523}, {2508, 2509, 2542, 2543}},
    {{2467, 2468, 2530, 2531}, {2516, 2517, 2550, 2551}},
    {{2461, 2462, 2524, 2525}, {2510, 2511, 2544, 2545}},
    {{2463, 2464, 2526, 2527}, {2512, 2513, 2546, 2547}},
    {{2465, 2466, 2528, 2529}, {2514, 2515, 2548, 2549}},
};

constexpr std::uint32_t kWriteControl[] = {2506, 2507, 2540, 2541};
constexpr std::uint32_t kWriteDataDelay[] = {2518, 2519, 2552, 2553};
constexpr std::uint32_t kWriteStrobeDelay[] = {2520, 2521, 2554, 2555};
constexpr std::uint32_t kReadDataAdjust[] = {2500, 2501, 2534, 2535};
constexpr std::uint32_t kReadStrobeAdjust[] = {2502, 2503, 2536, 2537};
constexpr std::uint32_t kReadStrobe2Adjust[] = {2504, 2505, 2538, 2539};

// The fields of the write-control register: clock, command and address delays.
struct BitField {
    unsigned high;
    unsigned low;
};
constexpr BitField kClockDelay = {2, 0};
constexpr BitField kCommandDelay = {5, 3};
constexpr BitField kAddressDelay = {8, 6};

constexpr BitField kStrength = {11, 4};
constexpr BitField kStrengthCopy = {23, 16};
constexpr BitField kImpedance = {15, 8};
constexpr BitField kDriverDuty = {19, 18};
constexpr BitField kReceiverDuty = {17, 16};
constexpr BitField kTermination = {7, 0};
constexpr BitField kAdjust = {7, 0};

using GroupValue = CRavoMcControl::PadValue;
using Bank = CRavoMcControl::PadBank;

const std::uint32_t (&Copies(std::uint32_t group, Bank bank))[4]
{
    return bank == Bank::kSequencer ? kPads[group].sequencer : kPads[group].io;
}

bool AnyValue(std::initializer_list<GroupValue> values)
{
    for (const GroupValue& entry : values) {
        if (entry.value != nullptr) {
            return true;
        }
    }
    return false;
}

bool AllValuesAtMost(std::initializer_list<GroupValue> values, std::uint32_t maximum)
{
    for (const GroupValue& entry : values) {
        if (entry.value != nullptr && *entry.value > maximum) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint32_t CRavoMcControl::Read(std::uint32_t index)
{
    return m_pDevice->MMRegRead32(index);
}

void CRavoMcControl::Write(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(index, value);
}

// The memory controller's waits sleep on the host, not on the chip's timer.
void CRavoMcControl::Wait(std::uint32_t microseconds)
{
    m_pDevice->CDevice::MicroSecondDelay(microseconds);
}

bool CRavoMcControl::IsHalvo()
{
    return pravik::IsHalvoDevice(m_pDevice);
}

void CRavoMcControl::WriteField(PadCopies registers, unsigned high, unsigned low,
                                std::uint32_t field)
{
    for (const std::uint32_t index : registers) {
        Write(index, WithBits(Read(index), high, low, field));
    }
}

void CRavoMcControl::WriteWhole(PadCopies registers, std::uint32_t value)
{
    for (const std::uint32_t index : registers) {
        Write(index, value);
    }
}

// Toggles the pad-update bits 23:16 of register 393 so the pads take their new settings.
void CRavoMcControl::PulsePadUpdate()
{
    const std::uint32_t value = Read(kPadUpdate);
    Write(kPadUpdate, value | kPadUpdateBits);
    Wait(kPadUpdateMicroseconds);
    Write(kPadUpdate, value & ~kPadUpdateBits);
    Wait(kPadUpdateMicroseconds);
}

bool CRavoMcControl::GetPadFields(std::initializer_list<GroupValue> values, Bank bank,
                                  unsigned high, unsigned low)
{
    if (!AnyValue(values)) {
        return false;
    }
    for (const GroupValue& entry : values) {
        Put(entry.value, Bits(Read(Copies(entry.group, bank)[0]), high, low));
    }
    return true;
}

bool CRavoMcControl::SetPadFields(std::initializer_list<GroupValue> values, Bank bank,
                                  unsigned high, unsigned low, std::uint32_t maximum)
{
    if (!AnyValue(values) || !AllValuesAtMost(values, maximum)) {
        return false;
    }
    for (const GroupValue& entry : values) {
        if (entry.value != nullptr) {
            WriteField(Copies(entry.group, bank), high, low, *entry.value);
        }
    }
    return true;
}

std::unique_ptr<CMcControl> CRavoMcControl::Clone()
{
    return std::make_unique<CRavoMcControl>(m_pDevice);
}

bool CRavoMcControl::GetAdj(std::uint32_t* madj, std::uint32_t* qs1, std::uint32_t* qs2,
                            std::uint32_t* /*unused*/)
{
    if (!AnyGiven({madj, qs1, qs2})) {
        return false;
    }
    Put(madj, Bits(Read(kReadDataAdjust[0]), kAdjust.high, kAdjust.low));
    Put(qs1, Bits(Read(kReadStrobeAdjust[0]), kAdjust.high, kAdjust.low));
    Put(qs2, Bits(Read(kReadStrobe2Adjust[0]), kAdjust.high, kAdjust.low));
    return true;
}

bool CRavoMcControl::SetAdj(std::uint32_t* madj, std::uint32_t* qs1, std::uint32_t* qs2,
                            std::uint32_t* /*unused*/)
{
    if (!AnyGiven({madj, qs1, qs2}) || !AllAtMost({madj, qs1, qs2}, kMaximumCode)) {
        return false;
    }
    const std::pair<const std::uint32_t*, PadCopies> adjusts[] = {
        {madj, kReadDataAdjust}, {qs1, kReadStrobeAdjust}, {qs2, kReadStrobe2Adjust}};
    for (const auto& [value, registers] : adjusts) {
        if (value != nullptr) {
            WriteWhole(registers, *value * kByteEverywhere);
        }
    }
    PulsePadUpdate();
    return true;
}

bool CRavoMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* /*unused1*/,
                             std::uint32_t* /*unused2*/)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    const std::uint32_t control = Read(kWriteControl[0]);
    Put(clk, Bits(control, kClockDelay.high, kClockDelay.low));
    Put(add, Bits(control, kAddressDelay.high, kAddressDelay.low));
    Put(cmd, Bits(control, kCommandDelay.high, kCommandDelay.low));
    Put(dq, Bits(Read(kWriteDataDelay[0]), 2, 0));
    Put(qs, Bits(Read(kWriteStrobeDelay[0]), 2, 0));
    return true;
}

bool CRavoMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* /*unused1*/,
                             std::uint32_t* /*unused2*/)
{
    if (!AnyGiven({clk, add, cmd, dq, qs}) || !AllAtMost({clk, add, cmd, dq, qs}, kMaximumDelay)) {
        return false;
    }
    const std::pair<const std::uint32_t*, BitField> controlFields[] = {
        {clk, kClockDelay}, {add, kAddressDelay}, {cmd, kCommandDelay}};
    for (const auto& [value, field] : controlFields) {
        if (value != nullptr) {
            WriteField(kWriteControl, field.high, field.low, *value);
        }
    }
    if (dq != nullptr) {
        WriteWhole(kWriteDataDelay, *dq * kDelayEverywhere);
    }
    if (qs != nullptr) {
        WriteWhole(kWriteStrobeDelay, *qs * kDelayEverywhere);
    }
    PulsePadUpdate();
    return true;
}

bool CRavoMcControl::GetTRxoffset(std::uint32_t* /*tx*/, std::uint32_t* /*rx*/,
                                  std::uint32_t* /*c*/)
{
    return true;
}

bool CRavoMcControl::SetTRxoffset(std::uint32_t* /*tx*/, std::uint32_t* /*rx*/,
                                  std::uint32_t* /*c*/)
{
    return true;
}

bool CRavoMcControl::GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPadFields({{kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq},
                         {kStrobe, qs}},
                        Bank::kSequencer, 12, 12);
}

// Impedance calibration runs while any group calibrates itself.
bool CRavoMcControl::SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd,
                                std::uint32_t* dq, std::uint32_t* qs)
{
    Write(kImpedanceControl, Read(kImpedanceControl) | kImpedanceCalibrationBits);
    Wait(kAutocalMicroseconds);
    const GroupValue groups[] = {
        {kClock, &clk}, {kAddress, &add}, {kCommand, &cmd}, {kData, dq}, {kStrobe, qs}};
    for (const GroupValue& entry : groups) {
        if (entry.value == nullptr) {
            continue;
        }
        const bool on = *entry.value != 0;
        for (const std::uint32_t index : Copies(entry.group, Bank::kSequencer)) {
            const std::uint32_t pad = Read(index) & ~(kAutocalOnBit | kAutocalManualBit);
            Write(index, pad | (on ? kAutocalOnBit : kAutocalManualBit));
        }
    }
    bool anyOn = false;
    for (const PadRegisters& pads : kPads) {
        anyOn = anyOn || (Read(pads.sequencer[0]) & kAutocalOnBit) != 0;
    }
    if (!anyOn) {
        Write(kImpedanceControl, Read(kImpedanceControl) & ~kImpedanceCalibrationOn);
        Wait(kAutocalMicroseconds);
    }
    return true;
}

bool CRavoMcControl::GetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPadFields({{kData, dq}, {kStrobe, qs}}, Bank::kIo, kReceiverDuty.high,
                        kReceiverDuty.low);
}

bool CRavoMcControl::SetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPadFields({{kStrobe, qs}, {kData, dq}}, Bank::kIo, kReceiverDuty.high,
                        kReceiverDuty.low, kMaximumDuty);
}

bool CRavoMcControl::GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPadFields({{kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq},
                         {kStrobe, qs}},
                        Bank::kIo, kDriverDuty.high, kDriverDuty.low);
}

bool CRavoMcControl::SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPadFields({{kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq},
                         {kStrobe, qs}},
                        Bank::kIo, kDriverDuty.high, kDriverDuty.low, kMaximumDuty);
}

bool CRavoMcControl::GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                            std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPadFields({{kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq},
                         {kStrobe, qs}},
                        Bank::kIo, kImpedance.high, kImpedance.low);
}

bool CRavoMcControl::SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                            std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPadFields({{kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq},
                         {kStrobe, qs}},
                        Bank::kIo, kImpedance.high, kImpedance.low, kMaximumCode);
}

bool CRavoMcControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                            std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPadFields({{kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq},
                         {kStrobe, qs}},
                        Bank::kSequencer, kStrength.high, kStrength.low);
}

// The strength is written twice: bits 11:4 and its copy in bits 23:16.
bool CRavoMcControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                            std::uint32_t* dq, std::uint32_t* qs)
{
    const std::initializer_list<GroupValue> values = {
        {kClock, clk}, {kAddress, add}, {kCommand, cmd}, {kData, dq}, {kStrobe, qs}};
    if (!AnyValue(values) || !AllValuesAtMost(values, kMaximumCode)) {
        return false;
    }
    for (const GroupValue& entry : values) {
        if (entry.value == nullptr) {
            continue;
        }
        for (const std::uint32_t index : Copies(entry.group, Bank::kSequencer)) {
            const std::uint32_t pad = WithBits(Read(index), kStrength.high, kStrength.low,
                                               *entry.value);
            Write(index, WithBits(pad, kStrengthCopy.high, kStrengthCopy.low, *entry.value));
        }
    }
    return true;
}

bool CRavoMcControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPadFields({{kData, dq}, {kStrobe, qs}}, Bank::kIo, kTermination.high,
                        kTermination.low);
}

bool CRavoMcControl::SetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPadFields({{kStrobe, qs}, {kData, dq}}, Bank::kIo, kTermination.high,
                        kTermination.low, kMaximumCode);
}

bool CRavoMcControl::DecodeDrv(std::uint32_t code, std::uint32_t* pOhms, std::uint32_t* nOhms)
{
    return pravik::mc::DecodeImpedanceCode(code, pOhms, nOhms);
}

bool CRavoMcControl::DecodeTerm(std::uint32_t code, std::uint32_t* pOhms, std::uint32_t* nOhms)
{
    return DecodeDrv(code, pOhms, nOhms);
}

bool CRavoMcControl::SetVref(std::uint32_t /*mode*/, std::uint32_t* /*dqPercent*/,
                             std::int32_t* /*dqOffset*/, std::uint32_t* /*qsPercent*/,
                             std::int32_t* /*qsOffset*/)
{
    return true;
}

bool CRavoMcControl::Gddr5Functions(std::uint32_t /*command*/, std::uint32_t* /*value*/,
                                    char* /*text*/)
{
    return false;
}

bool CRavoMcControl::MiscFunctions(std::uint32_t /*command*/, std::uint32_t* /*value*/,
                                   std::uint32_t* /*extra*/)
{
    return true;
}

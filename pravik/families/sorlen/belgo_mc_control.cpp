// The Hemro and Gorlo memory controller's pad and timing operations, its clock synchronisation
// and DLL reset.
#include "pravik/families/sorlen/belgo_mc_control.h"

#include <algorithm>
#include <iterator>

#include "pravik/device/controls/mc_control_fields.h"
#include "pravik/device/graphics_device.h"

using namespace sorlen_mc;

namespace {

// I0 of the sequencer and IO pad registers of clock, address, command, data and strobe.
constexpr std::uint32_t kSequencerPads[] = {0xA46, 0xA4E, 0xA48, 0xA4A, 0xA4C};
constexpr std::uint32_t kIoPads[] = {0xA5A, 0xA62, 0xA5C, 0xA5E, 0xA60};
constexpr std::uint32_t kReadAdjust[] = {0xA52, 0xA54, 0xA56};
constexpr std::uint32_t kWriteControl = 0xA58;
constexpr std::uint32_t kWriteDq = 0xA64;
constexpr std::uint32_t kWriteQs = 0xA66;
constexpr std::uint32_t kNplControlD0 = 0xA44;
constexpr std::uint32_t kNplControlD1 = 0xA45;
constexpr std::uint32_t kAutocalOn = 1u << 12;
constexpr std::uint32_t kAutocalOff = 1u << 13;
constexpr std::uint32_t kEveryByte = 0x01010101;
constexpr std::uint32_t kEveryDelay = 0x249;
constexpr std::uint32_t kRetrainMicroseconds = 1000;
constexpr std::uint32_t kAutocalMicroseconds = 10000;
constexpr std::uint32_t kSyncMicroseconds = 100;
constexpr std::uint32_t kDllMicroseconds = 3000;

// The write-control fields of clock, address and command.
constexpr unsigned kWriteFieldLow[] = {0, 6, 3};

using pravik::mc::AnyGiven;
using pravik::mc::GivenWithin;

}  // namespace

CBelgoMcControl::CBelgoMcControl(CGraphicsDevice* device)
    : CSorlenFamilyMcControl(device, kBelgoTable)
{
}

std::unique_ptr<CMcControl> CBelgoMcControl::Clone()
{
    auto copy = std::make_unique<CBelgoMcControl>(m_pDevice);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

void CBelgoMcControl::WritePair(std::uint32_t i0, unsigned high, unsigned low, std::uint32_t field)
{
    WriteField(i0, high, low, field);
    WriteField(i0 + 1, high, low, field);
}

void CBelgoMcControl::WriteWholePair(std::uint32_t i0, std::uint32_t value)
{
    Write(i0, value);
    Write(i0 + 1, value);
}

void CBelgoMcControl::Retrain()
{
    SyncMclkYclk();
    Delay(kRetrainMicroseconds);
    ResetAsicDll();
    Delay(kRetrainMicroseconds);
}

bool CBelgoMcControl::GetPads(std::uint32_t* const (&values)[5], PadField field)
{
    if (std::none_of(std::begin(values), std::end(values),
                     [](const std::uint32_t* value) { return value != nullptr; })) {
        return false;
    }
    for (std::size_t group = 0; group < std::size(values); ++group) {
        if (values[group] != nullptr) {
            const std::uint32_t reg = field.io ? kIoPads[group] : kSequencerPads[group];
            *values[group] = Bits(Read(reg), field.high, field.low);
        }
    }
    return true;
}

bool CBelgoMcControl::SetPads(std::uint32_t* const (&values)[5], PadField field,
                              std::uint32_t limit)
{
    if (!GivenWithin({values[0], values[1], values[2], values[3], values[4]}, limit)) {
        return false;
    }
    for (std::size_t group = 0; group < std::size(values); ++group) {
        if (values[group] != nullptr) {
            WritePair(field.io ? kIoPads[group] : kSequencerPads[group], field.high, field.low,
                      *values[group]);
        }
    }
    return true;
}

bool CBelgoMcControl::GetAdj(std::uint32_t* dq, std::uint32_t* qs1, std::uint32_t* qs2,
                             std::uint32_t*)
{
    if (!AnyGiven({dq, qs1, qs2})) {
        return false;
    }
    std::uint32_t* const values[] = {dq, qs1, qs2};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (values[i] != nullptr) {
            *values[i] = Bits(Read(kReadAdjust[i]), 7, 0);
        }
    }
    return true;
}

bool CBelgoMcControl::SetAdj(std::uint32_t* dq, std::uint32_t* qs1, std::uint32_t* qs2,
                             std::uint32_t*)
{
    if (!GivenWithin({dq, qs1, qs2}, 0xFF)) {
        return false;
    }
    std::uint32_t* const values[] = {dq, qs1, qs2};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (values[i] != nullptr) {
            WriteWholePair(kReadAdjust[i], *values[i] * kEveryByte);
        }
    }
    Retrain();
    return true;
}

bool CBelgoMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs, std::uint32_t*, std::uint32_t*)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    std::uint32_t* const fields[] = {clk, add, cmd};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (fields[i] != nullptr) {
            *fields[i] = Bits(Read(kWriteControl), kWriteFieldLow[i] + 2, kWriteFieldLow[i]);
        }
    }
    if (dq != nullptr) {
        *dq = Bits(Read(kWriteDq), 2, 0);
    }
    if (qs != nullptr) {
        *qs = Bits(Read(kWriteQs), 2, 0);
    }
    return true;
}

bool CBelgoMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs, std::uint32_t*, std::uint32_t*)
{
    if (!GivenWithin({clk, add, cmd, dq, qs}, 7)) {
        return false;
    }
    std::uint32_t* const fields[] = {clk, add, cmd};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (fields[i] != nullptr) {
            WritePair(kWriteControl, kWriteFieldLow[i] + 2, kWriteFieldLow[i], *fields[i]);
        }
    }
    if (dq != nullptr) {
        WriteWholePair(kWriteDq, *dq * kEveryDelay);
    }
    if (qs != nullptr) {
        WriteWholePair(kWriteQs, *qs * kEveryDelay);
    }
    Retrain();
    return true;
}

bool CBelgoMcControl::GetTRxoffset(std::uint32_t*, std::uint32_t*, std::uint32_t*)
{
    return true;
}

bool CBelgoMcControl::SetTRxoffset(std::uint32_t*, std::uint32_t*, std::uint32_t*)
{
    return true;
}

bool CBelgoMcControl::GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                 std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPads({clk, add, cmd, dq, qs}, {false, 12, 12});
}

bool CBelgoMcControl::SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd,
                                 std::uint32_t* dq, std::uint32_t* qs)
{
    WriteField(kImpedanceControl, 31, 29, 0x7);
    Delay(kAutocalMicroseconds);
    const std::uint32_t* const values[] = {&clk, &add, &cmd, dq, qs};
    for (std::size_t group = 0; group < std::size(values); ++group) {
        if (values[group] != nullptr) {
            for (const std::uint32_t reg : {kSequencerPads[group], kSequencerPads[group] + 1}) {
                const std::uint32_t kept = Read(reg) & ~(kAutocalOn | kAutocalOff);
                Write(reg, kept | (*values[group] != 0 ? kAutocalOn : kAutocalOff));
            }
        }
    }
    if (std::none_of(std::begin(kSequencerPads), std::end(kSequencerPads),
                     [this](std::uint32_t reg) { return (Read(reg) & kAutocalOn) != 0; })) {
        WriteField(kImpedanceControl, 31, 31, 0);
        Delay(kAutocalMicroseconds);
    }
    return true;
}

bool CBelgoMcControl::GetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPads({nullptr, nullptr, nullptr, dq, qs}, {true, 17, 16});
}

bool CBelgoMcControl::SetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPads({nullptr, nullptr, nullptr, dq, qs}, {true, 17, 16}, 3);
}

bool CBelgoMcControl::GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPads({clk, add, cmd, dq, qs}, {true, 19, 18});
}

bool CBelgoMcControl::SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPads({clk, add, cmd, dq, qs}, {true, 19, 18}, 3);
}

bool CBelgoMcControl::GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPads({clk, add, cmd, dq, qs}, {true, 15, 8});
}

bool CBelgoMcControl::SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPads({clk, add, cmd, dq, qs}, {true, 15, 8}, 0xFF);
}

bool CBelgoMcControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPads({clk, add, cmd, dq, qs}, {false, 11, 4});
}

// The strength has a second copy in bits 23:16.
bool CBelgoMcControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPads({clk, add, cmd, dq, qs}, {false, 11, 4}, 0xFF) &&
           SetPads({clk, add, cmd, dq, qs}, {false, 23, 16}, 0xFF);
}

bool CBelgoMcControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    return GetPads({nullptr, nullptr, nullptr, dq, qs}, {true, 7, 0});
}

bool CBelgoMcControl::SetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    return SetPads({nullptr, nullptr, nullptr, dq, qs}, {true, 7, 0}, 0xFF);
}

bool CBelgoMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    switch (item) {
    case 2:
        *value = ProbeMemorySize();
        return true;
    case 11:
        *value = Bits(Read(kArbRamConfig), 8, 8) != 0 ? 64 : 32;
        return true;
    case 21:
        if (Bits(Read(kSeqMisc0), 31, 28) == 3) {
            *value = 49;
            return true;
        }
        return CSorlenFamilyMcControl::GetConfig(item, value);
    default:
        return CSorlenFamilyMcControl::GetConfig(item, value);
    }
}

bool CBelgoMcControl::SyncMclkYclk()
{
    const std::uint32_t d0 = Read(kNplControlD0);
    const std::uint32_t d1 = Read(kNplControlD1);
    Write(kNplControlD0, (d0 & ~0x20u) | 0x10);
    Write(kNplControlD1, (d1 & ~0x20u) | 0x10);
    Delay(kSyncMicroseconds);
    Write(kNplControlD0, d0);
    Write(kNplControlD1, d1);
    return true;
}

bool CBelgoMcControl::ResetAsicDll()
{
    const auto step = [this](std::uint32_t set, std::uint32_t clear, std::uint32_t microseconds) {
        Write(kMclkPowerManagement, (Read(kMclkPowerManagement) & ~clear) | set);
        Delay(microseconds);
    };
    step(0xFF0000, 0, kDllMicroseconds);
    step(0xFF00, 0, kDllMicroseconds);
    step(0, 0xFF00, kDllMicroseconds);
    step(0, 0xFF0000, kDllMicroseconds);
    step(0x40, 0, kSyncMicroseconds);
    return true;
}

bool CBelgoMcControl::SetVref(std::uint32_t, std::uint32_t*, std::int32_t*, std::uint32_t*,
                              std::int32_t*)
{
    return true;
}

bool CBelgoMcControl::Gddr5Functions(std::uint32_t, std::uint32_t*, char*)
{
    return false;
}

bool CBelgoMcControl::MiscFunctions(std::uint32_t, std::uint32_t*, std::uint32_t*)
{
    return true;
}

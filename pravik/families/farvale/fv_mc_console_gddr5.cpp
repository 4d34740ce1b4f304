// The console tools' GDDR5 functions: counter events, channel offsets and their table, the
// IO-debug access, the register-group listing and the DRAM's internal VREF.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc_control_fields.h"

using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kSharedChannelRemap = 0x802;
constexpr std::uint32_t kSeqPerfReset = 0xA77;
constexpr std::uint32_t kSeqPerfControl = 0xA78;
constexpr std::uint32_t kSeqMisc7 = 0xA99;
constexpr std::uint32_t kPadControlD0 = 0xA74;
constexpr std::uint32_t kPadControlD1 = 0xA75;
constexpr std::uint32_t kModeRegisterCommand = 0xA31;
constexpr std::uint32_t kModeRegisters67 = 0xA8C;
constexpr std::uint32_t kSendModeRegister = 0x10000;
constexpr std::uint32_t kEdcPerfEvents = 0xA291A291;
constexpr std::uint32_t kOffsetWord = 1;
constexpr std::uint32_t kOddOffsetWord = 9;
constexpr std::uint32_t kMicrocodeWord = 0x9F;
// "2.55, 15" and its end.
constexpr std::size_t kRevisionTextBytes = 9;

// The offset kinds of SetChannelOffsets.
constexpr std::uint32_t kDqTx = 0;
constexpr std::uint32_t kDbiTx = 1;
constexpr std::uint32_t kDqRx = 2;
constexpr std::uint32_t kDbiRx = 3;

std::uint32_t MagnitudeOf(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

std::uint32_t SignOf(std::int32_t value)
{
    return value >= 0 ? 1u : 0u;
}

}  // namespace

bool CFVMcConsole::Gddr5Functions(std::uint32_t function, std::uint32_t* value, std::uint32_t* args)
{
    switch (function) {
    case 1:
    case 2:
        WriteBits(kSeqMisc7, 26, 26, 1);
        return true;
    case 3:
    case 4: {
        const std::uint32_t old = Read(kSeqPerfControl);
        const std::uint32_t events = function == 3 ? 0xA200A200 : 0x00910091;
        const std::uint32_t keep = function == 3 ? 0x00FF00FF : 0xFF91FF91;
        Write(kSeqPerfControl, events);
        PulsePerfCounters();
        Write(kSeqPerfControl, (old & keep) | events);
        return true;
    }
    case 15:
        if (Read(kSeqPerfControl) != kEdcPerfEvents) {
            Write(kSeqPerfControl, kEdcPerfEvents);
        }
        PulsePerfCounters();
        return true;
    case 5:
    case 16:
        return value != nullptr && EDCTest(function == 5 ? 0 : 1, value);
    case 6:
        return args != nullptr && SetChannelOffsets(kDqTx, args);
    case 7:
        return args != nullptr && SetChannelOffsets(kDqRx, args);
    case 8:
        return args != nullptr && SetChannelOffsets(kDbiTx, args);
    case 9:
        return args != nullptr && SetChannelOffsets(kDbiRx, args);
    case 10:
        pravik::mc::PrintConsole(pravik::mc::ChannelOffsetTable(m_host));
        return true;
    case 11:
        return pravik::mc::WriteFrameLog(m_host, "CFVMcControl");
    case 12:
        return pravik::mc::WritePhaseLog(m_host, "CFVMcControl");
    case 13:
        return pravik::mc::WriteTrainingLog(m_host, "CFVMcControl");
    case 14:
        return LogDRAMTemperature();
    case 17: {
        if (value == nullptr || args == nullptr) {
            return false;
        }
        const std::uint32_t word = m_host.ToolReadIoDebug(kMicrocodeWord);
        *value = Bits(word, 15, 8) * 100 + Bits(word, 7, 4) * 10 + Bits(word, 3, 0);
        std::snprintf(reinterpret_cast<char*>(args), kRevisionTextBytes, "%0.2f, %d",
                      static_cast<double>(static_cast<float>(Bits(word, 15, 8)) / 100.0f),
                      static_cast<int>(Bits(word, 7, 4)));
        return true;
    }
    case 18:
        if (value == nullptr || args == nullptr) {
            return false;
        }
        *value = m_host.ToolReadIoDebug(args[1]);
        return true;
    case 19:
        if (args == nullptr) {
            return false;
        }
        m_host.ToolWriteIoDebug(args[1], args[2]);
        return true;
    case 20:
        return value != nullptr && ListGddr5Registers(value);
    case 21:
        return args != nullptr && SetDramVref(args);
    case 22:
        return SetDramVrefExternal();
    case 23:
        return args != nullptr && GetDramVref(args);
    case 24:
        return ShowGddr5Info();
    default:
        return false;
    }
}

void CFVMcConsole::PulsePerfCounters()
{
    const std::uint32_t v = Read(kSeqPerfReset) & 0x3FFFFFFF;
    Write(kSeqPerfReset, v | 0x80000000);
    Write(kSeqPerfReset, v);
}

void CFVMcConsole::SelectMcd(std::uint32_t mcd)
{
    m_host.ToolSelectMcd(mcd);
}

bool CFVMcConsole::SetChannelOffsets(std::uint32_t kind, const std::uint32_t* args)
{
    const std::uint32_t n = m_host.ToolChannelCount();
    const std::uint32_t remap = Read(kSharedChannelRemap);
    if (args[0] != n) {
        return false;
    }
    const CMcToolSelection selection(m_host);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t p = Bits(remap, 3 * i + 2, 3 * i);
        SelectMcd(p >> 1);
        SetOffsetField(kind, p, static_cast<std::int32_t>(args[1 + i]));
    }
    return true;
}

// Magnitudes above the field (0xFF for DQ, 0x3F for DBI) are clipped to its largest, so they
// never reach the neighbouring bits.
void CFVMcConsole::SetOffsetField(std::uint32_t kind, std::uint32_t channel, std::int32_t v)
{
    const bool odd = (channel & 1) != 0;
    const std::uint32_t sign = SignOf(v);
    const auto markOwnOffsets = [this] {
        m_host.ToolWriteIoDebug(kOffsetWord, m_host.ToolReadIoDebug(kOffsetWord) | 1);
    };
    switch (kind) {
    case kDqTx:
    case kDqRx: {
        const std::uint32_t word = odd ? kOddOffsetWord : kOffsetWord;
        const unsigned low = kind == kDqTx ? 24 : 16;
        const unsigned signBit = kind == kDqTx ? 10 : 2;
        const std::uint32_t keep = kind == kDqTx ? 0x00FFFBFF : 0xFF00FFFB;
        std::uint32_t updated = (m_host.ToolReadIoDebug(word) & keep) |
                                (std::min(MagnitudeOf(v), 0xFFu) << low) | (sign << signBit);
        if (!odd) {
            updated |= 1;
        }
        m_host.ToolWriteIoDebug(word, updated);
        break;
    }
    case kDbiTx: {
        markOwnOffsets();
        const std::uint32_t pads = Read(kPadControlD1);
        const unsigned low = odd ? 8 : 0;
        const std::uint32_t field = 1 | (sign << 1) | (std::min(MagnitudeOf(v), 0x3Fu) << 2);
        Write(kPadControlD1, (pads & ~(0xFFu << low)) | (field << low));
        break;
    }
    case kDbiRx: {
        markOwnOffsets();
        const std::uint32_t reg = odd ? kPadControlD0 : kPadControlD1;
        const std::uint32_t field = 1 | (sign << 1) | (std::min(MagnitudeOf(v), 0x3Fu) << 2);
        Write(reg, (Read(reg) & 0xFF00FFFF) | (field << 16));
        break;
    }
    default:
        break;
    }
}

bool CFVMcConsole::SetDramVref(const std::uint32_t* args)
{
    const std::uint32_t level = args[1];
    const auto offset = static_cast<std::int32_t>(args[2]);
    if (args[2] + 7 > 14 || (level != 50 && level != 70)) {
        Printf("DRAM Vref parameter is out of range\n");
        pravik::mc::FlushConsole();
        return false;
    }
    const std::uint32_t y = Read(kModeRegisters67);
    if (Bits(y, 3, 3) != 0) {
        Printf("mcvrefintdram setting before:");
        const int current = static_cast<int>(Bits(y, 7, 4) ^ 8) - 8;
        Printf(Bits(y, 23, 23) != 0 ? "50,%d\n" : "70,%d\n", current);
    } else {
        Printf("set as mcvrefextdram before\n");
    }
    pravik::mc::FlushConsole();
    WriteBits(kModeRegisters67, 23, 23, level == 50 ? 1 : 0);
    WriteBits(kModeRegisters67, 3, 3, 1);
    WriteBits(kModeRegisters67, 11, 4,
              static_cast<std::uint32_t>(offset >= 0 ? offset : offset + 16) * 0x11);
    const std::uint32_t updated = Read(kModeRegisters67);
    SendModeRegister(Bits(updated, 15, 0));
    SendModeRegister(Bits(updated, 31, 16));
    return true;
}

bool CFVMcConsole::SetDramVrefExternal()
{
    Printf(Bits(Read(kModeRegisters67), 3, 3) != 0 ? "mcvrefintdram\n" : "mcvrefextdram\n");
    pravik::mc::FlushConsole();
    WriteBits(kModeRegisters67, 3, 3, 0);
    SendModeRegister(Bits(Read(kModeRegisters67), 31, 16));
    return true;
}

bool CFVMcConsole::GetDramVref(std::uint32_t* args)
{
    const std::uint32_t y = Read(kModeRegisters67);
    if (Bits(y, 3, 3) == 0) {
        Printf("DRAM Vref is set to external\n");
        pravik::mc::FlushConsole();
        return false;
    }
    args[1] = Bits(y, 23, 23) != 0 ? 50 : 70;
    args[2] = static_cast<std::uint32_t>(static_cast<std::int32_t>(Bits(y, 7, 4) ^ 8) - 8);
    return true;
}

void CFVMcConsole::SendModeRegister(std::uint32_t word)
{
    Write(kModeRegisterCommand, word | kSendModeRegister);
}

bool CFVMcConsole::ListGddr5Registers(std::uint32_t* value)
{
    if (!IsGddr5()) {
        Printf("MCGLIST is for GDDR5 only\n");
        pravik::mc::FlushConsole();
        return false;
    }
    for (const FVMcListedRegister& row : m_host.ReadGddr5InitList()) {
        *value = row.value;
        Printf(" %s, %s, 0x%08X\n", row.name, row.category, row.value);
    }
    pravik::mc::FlushConsole();
    return true;
}

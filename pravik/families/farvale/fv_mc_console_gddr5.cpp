// The console tools' GDDR5 functions: counter events, channel offsets and their table, the
// IO-debug access, the register-group listing and the DRAM's internal VREF.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kMicrocodeWord = 0x9F;
// "2.55, 15" and its end.
constexpr std::size_t kRevisionTextBytes = 9;

}  // namespace

bool CFVMcConsole::Gddr5Functions(std::uint32_t function, std::uint32_t* value, std::uint32_t* args)
{
    if (const std::optional<std::uint32_t> kind = pravik::mc::OffsetKindOfGddr5Function(function)) {
        return args != nullptr && SetChannelOffsets(*kind, args);
    }
    switch (function) {
    case 1:
    case 2:
        WriteBits(kMcSeqMisc7, 26, 26, 1);
        return true;
    case 3:
    case 4:
    case 15:
        return pravik::mc::SetEdcMonitorIds(m_host, function);
    case 5:
    case 16:
        return value != nullptr && EDCTest(function == 5 ? 0 : 1, value);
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
        return args != nullptr &&
               pravik::mc::SetDramVrefInternal(m_host, args[1], static_cast<std::int32_t>(args[2]));
    case 22:
        return SetDramVrefExternal();
    case 23:
        return args != nullptr && ReadDramVref(args);
    case 24:
        return ShowGddr5Info();
    default:
        return false;
    }
}

void CFVMcConsole::SelectMcd(std::uint32_t mcd)
{
    m_host.ToolSelectMcd(mcd);
}

bool CFVMcConsole::SetChannelOffsets(std::uint32_t kind, const std::uint32_t* args)
{
    const std::uint32_t n = m_host.ToolChannelCount();
    const std::uint32_t remap = Read(kMcSharedChremap);
    if (args[0] != n) {
        return false;
    }
    const CMcToolSelection selection(m_host);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t p = Bits(remap, 3 * i + 2, 3 * i);
        SelectMcd(p >> 1);
        pravik::mc::WriteChannelOffset(m_host, kind, p, static_cast<std::int32_t>(args[1 + i]));
    }
    return true;
}

bool CFVMcConsole::SetDramVrefExternal()
{
    pravik::mc::SetDramVrefExternal(m_host, kMcSeqMisc4, 31, 16, "mcvrefintdram\n",
                                    "mcvrefextdram\n");
    return true;
}

bool CFVMcConsole::ReadDramVref(std::uint32_t* args)
{
    std::int32_t offset = 0;
    if (!pravik::mc::GetDramVref(m_host, &args[1], &offset)) {
        return false;
    }
    args[2] = static_cast<std::uint32_t>(offset);
    return true;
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

// The console tools' GDDR5 functions: replay, EDC monitor ids and the EDC summary line, channel
// offsets and their table, the microcode version, IO-debug access, the register listing, the
// DRAM's VREF, the training logs and the device readout.
#include <cstdio>
#include <cstring>
#include <optional>

#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Appendf;
using pravik::mc::Printf;

namespace {

const char kControl[] = "CGVMcControl";

constexpr std::uint32_t kEdcReadGroup = 0xA79;
constexpr std::uint32_t kEdcWriteGroup = 0xAD9;

// Errors and references of instance k of the groups that a summary's selector names.
struct EdcCounts {
    std::uint32_t errors = 0;
    std::uint32_t references = 0;
};

EdcCounts CountsOf(const std::uint32_t (&group)[4], std::uint32_t k)
{
    return {group[2 + k], group[k]};
}

}  // namespace

bool CGVMcConsole::Gddr5Functions(std::uint32_t code, std::uint32_t* out, std::int32_t* params,
                                  std::size_t textBytes)
{
    if (const std::optional<bool> done = pravik::mc::RunPortGddr5Function(
            m_host, code, out, params, [this](std::uint32_t kind, const std::int32_t* values) {
                return SetChannelOffsets(kind, values);
            })) {
        return *done;
    }
    switch (code) {
    case 1:
    case 2:
        WriteBits(kMcSeqMisc7, 26, 26, 1);
        return true;
    case 5:
    case 16:
        return out != nullptr && PrintEdcTestSummary(code == 5 ? 0 : 1, *out);
    case 10:
        return PrintChannelOffsets();
    case 11:
        return pravik::mc::WriteFrameLog(m_host, kControl, {m_host.McdCount(), 6});
    case 12:
        return pravik::mc::WritePhaseLog(m_host, kControl, {m_host.McdCount(), 6});
    case 13:
        return pravik::mc::WriteTrainingLog(m_host, kControl, {m_host.McdCount(), 6});
    case 14:
        return ReportDramTemperature();
    case 17:
        return ReportUcodeVersion(out, params, textBytes);
    case 20:
        return out != nullptr && ListGddr5Registers(out);
    case 24:
        return PrintGddr5Information();
    default:
        return false;
    }
}

// The text goes into a buffer of textBytes (truncated), none without one.
bool CGVMcConsole::ReportUcodeVersion(std::uint32_t* out, std::int32_t* params,
                                      std::size_t textBytes)
{
    std::string text;
    const std::uint32_t version = m_host.McUcodeVersion(&text);
    if (out != nullptr) {
        *out = version;
    }
    if (params != nullptr && textBytes > 0) {
        const std::size_t length = std::min(text.size(), textBytes - 1);
        char* buffer = static_cast<char*>(static_cast<void*>(params));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }
    return true;
}

bool CGVMcConsole::PrintEdcTestSummary(std::uint32_t unit, std::uint32_t selector)
{
    const char* column = unit == 0 ? "edcerrcnt" : "edcerrppm";
    std::string text;
    if (selector == 0) {
        text = pravik::mc::EdcLineHeader(m_host.ToolChannelCount(), column);
    }
    const CMcToolSelection selection(m_host);
    if (!AppendEdcSummaryCounts(text)) {
        return false;
    }
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < m_host.McdCount(); ++i) {
        m_host.ToolSelectMcd(i);
        std::uint32_t reads[4];
        std::uint32_t writes[4];
        for (std::uint32_t k = 0; k < 4; ++k) {
            reads[k] = Read(kEdcReadGroup + k);
            writes[k] = Read(kEdcWriteGroup + k);
        }
        for (std::uint32_t k = 0; k < 2; ++k) {
            EdcCounts c;
            if (selector == 2 || selector == 3) {
                c = CountsOf(reads, k);
            }
            if (selector == 1 || selector == 3) {
                const EdcCounts b = CountsOf(writes, k);
                c = {c.errors + b.errors, c.references + b.references};
            }
            total += pravik::mc::AppendEdcColumn(text, unit, c.errors, c.references);
        }
    }
    Appendf(text, "%d\n", static_cast<int>(total));
    pravik::mc::PrintConsole(text);
    return true;
}

// Magnitudes wider than their field (0xFF DQ, 0x3F DBI) are refused before anything is written.
bool CGVMcConsole::SetChannelOffsets(std::uint32_t kind, const std::int32_t* params)
{
    return pravik::mc::SetChannelOffsets(m_host, kind, m_host.ActiveChannels(), params,
                                         [this](std::uint32_t ch) { SelectChannel(ch); });
}

bool CGVMcConsole::PrintChannelOffsets()
{
    pravik::mc::PrintConsole(pravik::mc::ChannelOffsetTable(
        m_host, m_host.ActiveChannels(), [this](std::uint32_t ch) { SelectChannel(ch); }));
    return true;
}

// A pair whose name the register table does not hold prints "not found" (no value is stored).
bool CGVMcConsole::ListGddr5Registers(std::uint32_t* out)
{
    if (!IsGddr5()) {
        Printf("MCGLIST is for GDDR5 only\n");
        pravik::mc::FlushConsole();
        return false;
    }
    for (const GVMcListedRegister& row : m_host.ReadGddr5InitList()) {
        if (!row.found) {
            Printf(" %s, %s, not found\n", row.name.c_str(), row.tag.c_str());
            continue;
        }
        *out = row.value;
        Printf(" %s, %s, 0x%08X\n", row.name.c_str(), row.tag.c_str(), row.value);
    }
    pravik::mc::FlushConsole();
    return true;
}

// The console tools' GDDR5 functions that are Gorvale's own: the EDC summary line, the channel
// offsets of the active channels and their table, and the microcode version.
#include <algorithm>
#include <cstring>

#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Appendf;

namespace {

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
            reads[k] = Read(kMcSeqReadEdcReferencesD0 + k);
            writes[k] = Read(kMcSeqWriteEdcReferencesD0 + k);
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

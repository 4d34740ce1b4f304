// The console tools' GDDR5 functions that are Farvale's own: the channel offsets over the
// channel remap and their table, and the microcode's revision.
#include <cstdio>

#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// The three fields are weighted 100, 10 and 1, and none is held to a single digit. Fields 255, 15
// and 0 give 25500 + 150 + 0 = 25650.
std::uint32_t RevisionOf(std::uint32_t word)
{
    return FieldOf(word, kMcIoDebugUcodeVersionHundreds) * 100 +
           FieldOf(word, kMcIoDebugUcodeVersionTens) * 10 +
           FieldOf(word, kMcIoDebugUcodeVersionOnes);
}

}  // namespace

std::uint32_t CFVMcConsole::UcodeRevision()
{
    return RevisionOf(m_host.ToolReadIoDebug(kMcIoDebugUcodeVersion));
}

void CFVMcConsole::SelectMcd(std::uint32_t mcd)
{
    m_host.ToolSelectMcd(mcd);
}

// params[0] must repeat the channel count and params[1] onward hold one offset per logical
// channel, so four channels need five values. A different count returns false before any register
// is written.
bool CFVMcConsole::SetChannelOffsets(std::uint32_t kind, const std::int32_t* params)
{
    const std::uint32_t n = m_host.ToolChannelCount();
    const std::uint32_t remap = Read(kMcSharedChremap);
    if (static_cast<std::uint32_t>(params[0]) != n) {
        return false;
    }
    const CMcToolSelection selection(m_host);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Slot i of the remap holds the physical channel p of logical channel i, and p >> 1 is its
        // MCD: p = 5 selects MCD 2. The offset is taken by i but written to p, so the caller never
        // deals with the remap.
        const std::uint32_t p = FieldOf(remap, Nth(kMcSharedChremapSlot0, i));
        SelectMcd(p >> 1);
        pravik::mc::WriteChannelOffset(m_host, kind, p, params[1 + i]);
    }
    return true;
}

bool CFVMcConsole::PrintChannelOffsets()
{
    pravik::mc::PrintConsole(pravik::mc::ChannelOffsetTable(m_host));
    return true;
}

// The revision and its text ("2.55, 15"), the text into textBytes.
bool CFVMcConsole::ReportUcodeVersion(std::uint32_t* out, std::int32_t* params,
                                      std::size_t textBytes)
{
    if (out == nullptr || params == nullptr) {
        return false;
    }
    // One read serves both results, so the number in out and the text cannot come from different
    // register values.
    const std::uint32_t word = m_host.ToolReadIoDebug(kMcIoDebugUcodeVersion);
    *out = RevisionOf(word);
    // The text overwrites the argument block itself, so nothing in params can be read as an
    // argument after this. The bound textBytes includes the terminating null, and a longer text is
    // cut. Fields 255 and 15 print as "2.55, 15"; the ones field is not part of the text.
    std::snprintf(static_cast<char*>(static_cast<void*>(params)), textBytes, "%0.2f, %d",
                  static_cast<double>(
                      static_cast<float>(FieldOf(word, kMcIoDebugUcodeVersionHundreds)) / 100.0f),
                  static_cast<int>(FieldOf(word, kMcIoDebugUcodeVersionTens)));
    return true;
}

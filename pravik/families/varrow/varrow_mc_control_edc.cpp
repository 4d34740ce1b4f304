// The Varrow memory-controller control's EDC test line: the offsets, clocks, the test tool's
// failures and each MCD's EDC errors or error rate.
#include <string>

#include "pravik/device/controls/clock_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using namespace pravik::mc::sorlen_regs;

namespace {

// The counter pairs a selector reads.
constexpr std::uint32_t kSelectWrites = 1;
constexpr std::uint32_t kSelectReads = 2;
constexpr std::uint32_t kSelectBoth = 3;

}  // namespace

// The selected MCD's errors and references of a half: reads (2), writes (1) or both (3); none
// for another selector.
CVarrowMcControl::EdcCounts CVarrowMcControl::ReadEdcCounts(std::uint32_t half,
                                                            std::uint32_t selector) const
{
    EdcCounts counts;
    if (selector == kSelectReads || selector == kSelectBoth) {
        counts = {Read(kMcSeqReadEdcD0 + half), Read(kMcSeqReadEdcReferencesD0 + half)};
    }
    if (selector == kSelectWrites || selector == kSelectBoth) {
        counts.errors += Read(kMcSeqWriteEdcD0 + half);
        counts.references += Read(kMcSeqWriteEdcReferencesD0 + half);
    }
    return counts;
}

// One value for each MCD, of its half 0 when the test log's failure count is even and of half 1
// when it is odd; a rate without references prints "N/A" and adds nothing.
bool CVarrowMcControl::PrintEdcTestLine(std::uint32_t ppm, std::uint32_t selector)
{
    std::string text;
    if (selector == 0) {
        text = pravik::mc::EdcLineHeader(GetChannelCount(), ppm == 0 ? "edcerrcnt" : "edcerrppm");
    }
    ToolPort port(*this);
    const CMcToolSelection selection(port);
    port.ToolSelectAllMcds();
    text += pravik::mc::EdcOffsetFields(pravik::mc::ReadChannelOffsets(port));
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    if (CClockControl* clocks = m_device->GetClockControl()) {
        clocks->GetClocks(&engineClock, &memoryClock, ClockGetFlags{1});
    }
    if (!pravik::mc::AppendEdcLineCounts(port, text, memoryClock, engineClock)) {
        pravik::mc::PrintConsole(text);
        return false;
    }
    const std::uint32_t half = pravik::mc::ReadTestToolLog().fails & 1;
    std::uint32_t total = 0;
    for (std::uint32_t mcd = 0; mcd < GetChannelCount() / 2; ++mcd) {
        port.ToolSelectMcd(mcd);
        const EdcCounts counts = ReadEdcCounts(half, selector);
        total +=
            pravik::mc::AppendEdcColumn(text, ppm == 0 ? 0 : 1, counts.errors, counts.references);
    }
    pravik::mc::Appendf(text, "%d\n", static_cast<int>(total));
    pravik::mc::PrintConsole(text);
    return true;
}

// The text override file of the Glent power-state table: the engine clock, VDDC index and TDP
// limit of each clock-info record in use.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/glent/glent_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kTdpMask = 0xFFFF;
constexpr std::uint32_t kIndexMask = 0xFF;

}  // namespace

// Values are held at the full 32 bits read from the file; they are cut to their field widths only
// when the block is applied.
struct CGlentWattmodeTable::OverrideBlock {
    std::uint32_t index = 0;
    std::uint32_t engineClock = 0;
    std::uint32_t vddcIndex = 0;
    std::uint32_t tdpLimit = 0;
};

bool CGlentWattmodeTable::ReadClockBlocks(OverrideScanner& scanner,
                                          std::vector<OverrideBlock>* blocks)
{
    // Words() failing ends the loop both at the end of the text and on a spoiled scan, so
    // Spoiled() at the end tells the two apart.
    while (scanner.Words(1)) {
        OverrideBlock block;
        const std::optional<std::uint32_t> index = scanner.Line(1);
        if (!index || !scanner.Words(1)) {
            return false;
        }
        block.index = *index;
        // The order of these fields is the order of the value lines in a block, so it must change
        // together with the text that OverrideText writes.
        for (std::uint32_t* field : {&block.engineClock, &block.vddcIndex, &block.tdpLimit}) {
            const std::optional<std::uint32_t> value = scanner.Line(3);
            if (!value) {
                return false;
            }
            *field = *value;
        }
        // Only complete blocks are added, but those read before a failure stay in the vector, so
        // the caller must drop it on false.
        blocks->push_back(block);
    }
    return !scanner.Spoiled();
}

std::string CGlentWattmodeTable::OverrideText()
{
    return OverrideModeText() + ApuClockArrayText({"VDDC Index", "TDP Limit"});
}

void CGlentWattmodeTable::ApplyOverrideBlock(const OverrideBlock& block)
{
    bool used = false;
    // The loop does not stop at the first match, because more than one entry can carry the same
    // index. If the file names an index twice, the later block wins.
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.ClockArrayIndex != block.index) {
            continue;
        }
        used = true;
        std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
        StoreClock(record + kEngineClock, block.engineClock);
        record[kVddcIndex] = static_cast<std::uint8_t>(block.vddcIndex & kIndexMask);
        StoreWord(record + kRecordTdpLimit, block.tdpLimit & kTdpMask);
        // The log reads the values back from the record, so it shows them after the cut to field
        // width. The clock is divided by 100 for MHz: 60000 prints as 600.
        Debug() << "state [" << block.index << "]"
                << " ENG = " << static_cast<float>(Clock(record + kEngineClock)) / 100.0f
                << " VDDC Index = " << unsigned{record[kVddcIndex]}
                << " TDP Limit = " << Word(record + kRecordTdpLimit) << std::endl;
    }
    // An unused index is only warned about; the remaining blocks are still applied.
    if (!used) {
        Line(Warning(), "::OverrideWMTable() - no level uses clock info index ")
            << block.index << ", its block is skipped" << std::endl;
    }
}

bool CGlentWattmodeTable::OverrideWMTable(const char* path)
{
    return ApplyOverrideFile(path, [this](OverrideScanner& scanner, const std::string& file) {
        SkipOverrideModes(scanner);
        // The whole file is parsed before the first record is written, which is what keeps a bad
        // block late in the file from leaving a half-edited table.
        std::vector<OverrideBlock> blocks;
        if (!ReadClockBlocks(scanner, &blocks)) {
            Line(Error(), "::OverrideWMTable() - ")
                << file << " refused: a clock block does not read" << std::endl;
            return false;
        }
        for (const OverrideBlock& block : blocks) {
            ApplyOverrideBlock(block);
        }
        return true;
    });
}

/*
 * Opens a chip file and drives the reading of its sections into a cCHIP. ar_openChipTovrel checks
 * the path and hands on to parseCHIP, which builds the reader and runs one ChipParse over it. The
 * ChipParse loop pops SECTION_START and a section name, passes the section to its reader, and goes
 * on until the file ends, a section fails or the mode stops it. A repeated chip section does not
 * end the loop; it marks the reader as failed, and that turns the final result false.
 */
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/name_utils.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"
#include "pravik/regdb/tovrel/tovrel_parser.h"
#include "pravik/regdb/tovrel/tovrel_reader.h"

namespace {

// Each flag is set by checkRedefinition when its section is first met. At the end of the file only
// chipInfo and chipSpaces are required; the others may stay false.
struct SectionsSeen {
    bool chipInfo = false;
    bool chipSpaces = false;
    bool chipStreams = false;
    bool chipMemories = false;
    bool chipParameters = false;
};

class ChipParse {
public:
    ChipParse(cCHIP& target, TovrelReader& source, int parseMode) : chip(target), reader(source), mode(parseMode) {}

    bool run();

private:
    bool endOfFile();
    // One section after its SECTION_START; stop is set when the mode ends the parse here.
    bool readSection(const KeywordEntry& section, bool& stop);
    // A chip-level section may come once; a repeat is still read and fails the file.
    bool readChipSection(bool& seen, const KeywordEntry& section, bool (*sectionReader)(cCHIP&, TovrelReader&));

    cCHIP& chip;
    TovrelReader& reader;
    int mode;
    SectionsSeen seen;
    // The block of the latest BLOCK_INFO, which a following BLOCK_REGISTERS fills; null until the
    // first one.
    cBLOCK* block = nullptr;
};

bool ChipParse::run()
{
    for (;;) {
        const std::optional<std::string_view> token = reader.popToken(0);
        if (!token) {
            // No token means the end of the file or an aborted reader, and only the first goes on
            // to the check for required sections.
            return !reader.isAborted() && endOfFile();
        }
        const KeywordEntry* keyword = findKeyword(*token);
        if (keyword == nullptr) {
            return false;
        }
        if (keyword->id != KeywordId::SECTION_START) {
            ERRHnd(reader.current(), TovrelErrorClass::Asic, kErrSectionStart, *token);
            return false;
        }
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        const KeywordEntry* section = name ? findKeyword(*name) : nullptr;
        if (section == nullptr) {
            return false;
        }
        chip.stateFlags |= cCHIP::kStateInSection;
        bool stop = false;
        const bool read = readSection(*section, stop);
        if (stop || !read) {
            // A stop asked for by the mode leaves here without endOfFile, so a partial read is not
            // failed for sections it never reached.
            return read && !reader.hasFailed();
        }
    }
}

bool ChipParse::endOfFile()
{
    reader.closeAll();
    bool valid = !reader.hasFailed();
    // Both sections are checked before returning, so a file that lacks both gets both messages.
    if (!seen.chipInfo) {
        TOVREL_LINE_ERROR(reader.current(), "A CHIP_INFO section is required in this file.\n");
        valid = false;
    }
    if (!seen.chipSpaces) {
        TOVREL_LINE_ERROR(reader.current(), "A CHIP_SPACES section is required in this file.\n");
        valid = false;
    }
    return valid;
}

bool ChipParse::readSection(const KeywordEntry& section, bool& stop)
{
    switch (section.id) {
    case KeywordId::CHIP_INFO:
        // The stop takes effect after the section has been read, unlike kParseUpToBlocks below,
        // which leaves the first BLOCK_INFO unread.
        stop = mode == kParseChipInfo;
        return readChipSection(seen.chipInfo, section, readChipInfo);
    case KeywordId::CHIP_SPACES:
        return readChipSection(seen.chipSpaces, section, readChipSpaces);
    case KeywordId::CHIP_STREAMS:
        return readChipSection(seen.chipStreams, section, readChipStreams);
    case KeywordId::CHIP_MEMORIES:
        return readChipSection(seen.chipMemories, section, readChipMemories);
    case KeywordId::CHIP_PARAMETERS:
        return readChipSection(seen.chipParameters, section, readChipParameters);
    case KeywordId::BLOCK_INFO:
        if (mode == kParseUpToBlocks) {
            stop = true;
            return true;
        }
        // The new block becomes the current one before its statements are read, and each
        // BLOCK_INFO replaces the one before.
        block = &chip.getNewBlockObject();
        stampSource(reader, chip.texts(), *block);
        return readBlockInfo(*block, reader);
    case KeywordId::BLOCK_REGISTERS:
        return readBlockRegisters(block, reader);
    default:
        std::printf("\n  WARNING:  Skipping section '%.*s' (unrecognized)....\n\n", static_cast<int>(section.text.size()),
                    section.text.data());
        return reader.skipSection();
    }
}

bool ChipParse::readChipSection(bool& sectionSeen, const KeywordEntry& section,
                                bool (*sectionReader)(cCHIP&, TovrelReader&))
{
    // Keyword texts come from string literals, so they are terminated.
    if (checkRedefinition(sectionSeen, section.text.data(), reader.current().lineNumber())) {
        // Only the result is spoilt: the repeated section is still read below, which brings the
        // reader to the next SECTION_START.
        reader.fail();
    }
    return sectionReader(chip, reader);
}

}  // namespace

bool findFile(const char* path)
{
    if (path == nullptr) {
        std::printf("  ERROR: findFile() szFile is null\n");
        return false;
    }
    if (!TovrelLineReader::canOpen(path)) {
        std::printf("ERROR:  Can't find '%s'.\n", path);
        return false;
    }
    return true;
}

bool parseCHIP(cCHIP* chip, const char* path, int mode)
{
    if (chip == nullptr) {
        std::printf("  ERROR: parseCHIP() Chip object is null\n");
        return false;
    }
    if (path == nullptr) {
        std::printf("  ERROR: parseCHIP() No tovrel file was specified for parsing\n");
        return false;
    }
    auto file = std::make_unique<TovrelLineReader>(path);
    if (!file->isOpen()) {
        std::printf("  ERROR:  Couldn't open '%s' for reading!!!\n\n", path);
        return false;
    }
    // The path is taken from the line reader now, because file is moved into the TovrelReader
    // below.
    chip->texts().keepPath(file->path());
    chip->setSource(file->path(), 0);
    chip->setName(" ");
    TovrelReader reader(std::move(file));
    const bool valid = ChipParse(*chip, reader, mode).run();
    // The early returns of run do not pass through endOfFile, so the files are closed here for
    // them; after a regular end this is a second call.
    reader.closeAll();
    return valid;
}

bool ar_openChipTovrel(cCHIP* chip, const char* path, int mode)
{
    if (path == nullptr) {
        std::printf("  ERROR: ar_openChipTovrel() szChipFile is null\n");
        return false;
    }
    std::printf("FUNCTION:  ar_openChip (0x%lx, '%s')\n\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(chip)),
                path);
    // A null chip is let through: parseCHIP refuses it with its own message, once findFile has
    // found the file.
    if (chip != nullptr) {
        chip->stateFlags |= cCHIP::kStateOpening;
    }
    const bool opened = findFile(path) && parseCHIP(chip, path, mode);
    if (opened) {
        std::printf("'%s' opened successfully!!!\n", path);
    } else {
        std::printf("ERROR Opening '%s'!!!\n", path);
    }
    return opened;
}

/*
 * Reads CHIP_STREAM statements, creating a stream object in the chip for each name and filling it
 * through a StreamReader that lives for that one statement. read() consumes the attributes and the
 * closing semicolon and sets the flags; complete() must follow it, as it judges those flags.
 * Unreadable input stops the section, while a missing or repeated attribute only makes the final
 * result false, so later streams are still read and checked.
 */
#include <optional>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"

namespace {

// Refers to the stream and reader without owning them, so both must outlive it. Its flags cover a
// single stream and are never reset.
class StreamReader {
public:
    StreamReader(cDATA_STREAM& target, TovrelReader& source) : stream(target), reader(source), once(source) {}

    // The attributes up to "}" and the statement's ";"; false when reading must stop.
    bool read();
    // Whether the required attributes were given (each missing one is reported).
    bool complete() const;

private:
    bool readAttribute(const KeywordEntry& keyword);
    bool readDirection();
    bool readType();

    cDATA_STREAM& stream;
    TovrelReader& reader;
    OnceStatements once;
    bool described = false;
    bool directed = false;
    bool typed = false;
};

// The && chain fixes the order of brace, attributes and semicolon, and the first part that fails
// keeps the rest from consuming tokens.
bool StreamReader::read()
{
    return reader.expectKeyword(KeywordId::LeftBrace) &&
           readAttributes(reader, [this](const KeywordEntry& keyword) { return readAttribute(keyword); }) &&
           expectEnd(reader);
}

bool StreamReader::readAttribute(const KeywordEntry& keyword)
{
    switch (keyword.id) {
    case KeywordId::DESCRIPTION:
        once.see(described, "Stream DESCRIPTION");
        return readText(reader, stream.description);
    case KeywordId::DIRECTION:
        return readDirection();
    case KeywordId::STREAM_ID:
        // The three ID attributes have no flag: they are optional, and a repeat is not recorded as
        // a redefinition.
        return readNumber(reader, stream.number);
    case KeywordId::BLOCK_ID:
        return readNumber(reader, stream.blockId);
    case KeywordId::CHIP_ID:
        return readNumber(reader, stream.chipId);
    case KeywordId::TYPE:
        return readType();
    default:
        reportIllegalKeyword(reader, keyword.text);
        return false;
    }
}

bool StreamReader::readDirection()
{
    once.see(directed, "Stream DIRECTION");
    const KeywordEntry* choice = readChoice(reader);
    if (choice == nullptr) {
        return false;
    }
    switch (choice->id) {
    case KeywordId::INPUT:
        stream.direction = cDATA_STREAM::kInput;
        break;
    case KeywordId::OUTPUT:
        stream.direction = cDATA_STREAM::kOutput;
        break;
    case KeywordId::BIDIRECTIONAL:
        stream.direction = cDATA_STREAM::kBidirectional;
        break;
    default:
        // The keyword text is a view that need not end in a null character, so its length is
        // passed along; "%.*s" requires that length as an int.
        TOVREL_LINE_ERROR(reader.current(), "'%s' - Illegal stream direction '%.*s' specified.\n", stream.getName(),
                          static_cast<int>(choice->text.size()), choice->text.data());
        return false;
    }
    return expectEnd(reader);
}

bool StreamReader::readType()
{
    once.see(typed, "STREAM TYPE");
    return readTokenValue(reader, stream.typeName) && expectEnd(reader);
}

// DIRECTION and DESCRIPTION are required, TYPE is not. Both are checked before returning, so a
// stream lacking both gets two errors.
bool StreamReader::complete() const
{
    if (!directed) {
        TOVREL_LINE_ERROR(reader.current(), "'%s' No DIRECTION has been defined for this stream in the BLOCK_STREAM section.\n",
                          stream.getName());
    }
    if (!described) {
        TOVREL_LINE_ERROR(reader.current(), "'%s' No DESCRIPTION has been defined for this stream in the BLOCK_STREAM section.\n",
                          stream.getName());
    }
    return directed && described && !once.redefined();
}

}  // namespace

bool readChipStreams(cCHIP& chip, TovrelReader& reader)
{
    bool valid = true;
    const bool read = readStatements(reader, KeywordId::CHIP_STREAM, [&chip, &reader, &valid]() {
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        if (!name) {
            return false;
        }
        cDATA_STREAM& stream = chip.getNewStreamObject();
        stream.setName(chip.texts().store(*name));
        stampSource(reader, chip.texts(), stream);
        StreamReader attributes(stream, reader);
        if (!attributes.read()) {
            return false;
        }
        // Calling complete() first keeps its error messages coming for streams after one that
        // already failed. With the operands swapped, && would skip the call.
        valid = attributes.complete() && valid;
        // True even for an incomplete stream, because the fault is kept in valid and the next
        // statement can still be read.
        return true;
    });
    return read && valid;
}

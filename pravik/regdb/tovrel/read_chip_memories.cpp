/*
 * Reads CHIP_MEMORY statements, creating a memory object in the chip for each name and filling it
 * from the attributes in braces. A MemoryReader lives for one statement: read() must run first,
 * since it sets the flags that complete() judges afterwards. Syntax errors stop the section, while
 * a missing or repeated attribute lets reading go on, so that one run can report the faults of
 * several memories before the section is refused.
 */
#include <optional>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"

namespace {

// Holds references only, so the memory and the reader must outlive it. The flags start false and
// are never reset, which is why a new object is needed for each memory.
class MemoryReader {
public:
    MemoryReader(cMEMORY& target, TovrelReader& source) : memory(target), reader(source), once(source) {}

    // The attributes up to "}" and the statement's ";"; false when reading must stop.
    bool read();
    // Whether the required attributes were given (each missing one is reported).
    bool complete() const;

private:
    bool readAttribute(const KeywordEntry& keyword);
    bool readSize();
    bool readType();
    bool readAccess();
    // The caller passes the flag that belongs to the target; sharing one flag between two
    // attributes would make the second look like a repeat.
    bool readOnceNumber(bool& seen, const char* label, std::uint32_t& target);

    cMEMORY& memory;
    TovrelReader& reader;
    OnceStatements once;
    bool described = false;
    bool sized = false;
    bool numbered = false;
    bool blockGiven = false;
    bool chipGiven = false;
    bool typed = false;
    bool flagged = false;
    bool accessGiven = false;
};

bool MemoryReader::read()
{
    return reader.expectKeyword(KeywordId::LeftBrace) &&
           readAttributes(reader, [this](const KeywordEntry& keyword) { return readAttribute(keyword); }) &&
           expectEnd(reader);
}

bool MemoryReader::readAttribute(const KeywordEntry& keyword)
{
    switch (keyword.id) {
    case KeywordId::DESCRIPTION:
        once.see(described, "Memory DESCRIPTION");
        return readText(reader, memory.description);
    case KeywordId::SIZE:
        return readSize();
    case KeywordId::MEMORY_ID:
        return readOnceNumber(numbered, "MEMORY_ID", memory.number);
    case KeywordId::BLOCK_ID:
        return readOnceNumber(blockGiven, "BLOCK_ID", memory.blockId);
    case KeywordId::CHIP_ID:
        return readOnceNumber(chipGiven, "CHIP_ID", memory.chipId);
    case KeywordId::TYPE:
        return readType();
    case KeywordId::FLAGS:
        return readAccess();
    default:
        reportIllegalKeyword(reader, keyword.text);
        return false;
    }
}

// Accepts two forms: a plain number with an optional unit, or a width, an optional unit, "x" and
// an entry count. Which one it is shows only after the unit, so one token is read ahead.
bool MemoryReader::readSize()
{
    once.see(sized, "Memory SIZE");
    std::uint32_t number = 0;
    if (!reader.expectKeyword(KeywordId::Equals) || !popNumber(reader, number) ||
        !popOptionalUnit(reader, memory.unitShift)) {
        return false;
    }
    const std::optional<std::string_view> token = reader.popToken(TovrelReader::kReportEnd);
    if (!token) {
        return false;
    }
    const KeywordEntry* times = findKeyword(*token);
    if (times != nullptr && times->id == KeywordId::x) {
        memory.entryWidth = number << memory.unitShift;
        if (!popNumber(reader, memory.entryCount)) {
            return false;
        }
        // Each entry is rounded up to whole bytes before multiplying. With a width of 36 and 1024
        // entries, (36 + 7) / 8 gives 5 bytes, so the total is 5120.
        memory.byteCount = memory.entryCount * ((memory.entryWidth + 7) / 8);
    } else {
        // The token read ahead was not "x", so it goes back for expectEnd to check; otherwise the
        // statement's own end would already be consumed.
        reader.pushBackToken(true);
        memory.byteCount = number;
    }
    return expectEnd(reader);
}

bool MemoryReader::readType()
{
    once.see(typed, "MEMORY TYPE");
    return readTokenValue(reader, memory.typeName) && expectEnd(reader);
}

bool MemoryReader::readAccess()
{
    once.see(flagged, "Memory FLAGS");
    const KeywordEntry* choice = readChoice(reader);
    if (choice == nullptr) {
        return false;
    }
    switch (choice->id) {
    case KeywordId::R:
        memory.access = cMEMORY::kReadOnly;
        break;
    case KeywordId::W:
        memory.access = cMEMORY::kWriteOnly;
        break;
    case KeywordId::RW:
        memory.access = cMEMORY::kReadWrite;
        break;
    default:
        reportIllegalKeyword(reader, choice->text);
        return false;
    }
    // Reached only after R, W or RW was accepted, so an illegal choice leaves accessGiven unset.
    once.see(accessGiven, "Memory FLAGS (access)");
    return expectEnd(reader);
}

bool MemoryReader::readOnceNumber(bool& seen, const char* label, std::uint32_t& target)
{
    once.see(seen, label);
    return readNumber(reader, target);
}

// SIZE and DESCRIPTION are the required attributes; the others may be absent. Both are tested
// before returning so that both errors can appear, and a repeated attribute also gives false.
bool MemoryReader::complete() const
{
    if (!sized) {
        TOVREL_LINE_ERROR(reader.current(), "'%s' No SIZE has been defined for this memory in the BLOCK_MEMORY section.\n",
                          memory.getName());
    }
    if (!described) {
        TOVREL_LINE_ERROR(reader.current(), "'%s' No DESCRIPTION has been defined for this memory in the BLOCK_MEMORY section.\n",
                          memory.getName());
    }
    return sized && described && !once.redefined();
}

}  // namespace

bool readChipMemories(cCHIP& chip, TovrelReader& reader)
{
    bool valid = true;
    const bool read = readStatements(reader, KeywordId::CHIP_MEMORY, [&chip, &reader, &valid]() {
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        if (!name) {
            return false;
        }
        cMEMORY& memory = chip.getNewMemoryObject();
        memory.setName(chip.texts().store(*name));
        stampSource(reader, chip.texts(), memory);
        MemoryReader attributes(memory, reader);
        if (!attributes.read()) {
            return false;
        }
        // complete() stands on the left so that it runs, and reports, even when an earlier memory
        // already made valid false.
        valid = attributes.complete() && valid;
        return true;
    });
    // Only a section read to its end gets this summary error; when reading stopped early, read is
    // false and it is left out.
    if (read && !valid) {
        ERRHnd(reader.current(), TovrelErrorClass::Asic, kErrParsingSection, "CHIP_MEMORIES");
    }
    return read && valid;
}

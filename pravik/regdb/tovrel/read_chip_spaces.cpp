/*
 * Reads CHIP_SPACE statements into address space objects of the chip and checks that their
 * attributes fit together. readChipSpace creates the space, lets a SpaceReader fill it, and then
 * calls checkRules() and the space's own validate() before it expects the closing semicolon.
 * Attributes may come in any order, so rules between them can be judged only after the closing
 * brace, from the flags kept in SpaceAttributes. Broken rules are collected and reported together,
 * but a space that fails them makes readChipSpace return false.
 */
#include <optional>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"

namespace {

// Which attributes one CHIP_SPACE statement gave.
struct SpaceAttributes {
    bool type = false;
    bool description = false;
    bool size = false;
    bool base = false;
    bool allocate = false;
    bool irq = false;
    bool irqDefault = false;
    bool trapDefault = false;
    // This flag and those down to subType serve only to detect repeats; checkRules() asks nothing
    // about them.
    bool docToken = false;
    bool indexField = false;
    bool dataField = false;
    bool readDataField = false;
    bool writeDataField = false;
    bool subType = false;
    // The four base flags are counted together in checkBaseCalculation(), and repeats of these
    // attributes are not recorded.
    bool baseBlock = false;
    bool baseRegister = false;
    bool baseField = false;
    bool baseShift = false;
};

// Good for one space only, as the flags and rulesHold are never reset. readAttributes() must come
// before checkRules(), and the space and reader must outlive the object.
class SpaceReader {
public:
    SpaceReader(cADDRSPACE& target, TovrelReader& source) : space(target), reader(source), once(source) {}

    // The attributes up to "}"; false when reading must stop.
    bool readAttributes();
    // The rules that tie the attributes together; every broken rule is reported.
    bool checkRules();

private:
    bool readAttribute(const KeywordEntry& keyword);
    bool readType();
    bool readSize();
    bool readBase();
    bool readAllocate();
    bool readFlagChoice(KeywordId first, std::uint32_t firstFlag, KeywordId second, std::uint32_t secondFlag);
    bool readTrapRange();
    bool readOnceText(bool& seen, const char* label, String& target);
    bool readFlaggedText(bool& given, String& target);
    bool checkBaseCalculation();
    // A broken rule: the message names the space, or stands alone.
    void spaceRuleFailed(const char* message);
    void ruleFailed(const char* message);

    cADDRSPACE& space;
    TovrelReader& reader;
    OnceStatements once;
    SpaceAttributes given;
    // Only ever goes from true to false, so a later rule that holds cannot hide an earlier one
    // that was broken.
    bool rulesHold = true;
};

bool SpaceReader::readAttributes()
{
    // The leading "::" is needed: the member of the same name hides the free function inside this
    // class.
    return ::readAttributes(reader, [this](const KeywordEntry& keyword) { return readAttribute(keyword); });
}

bool SpaceReader::readAttribute(const KeywordEntry& keyword)
{
    std::uint32_t number = 0;
    switch (keyword.id) {
    case KeywordId::TYPE:
        return readType();
    case KeywordId::DESCRIPTION:
        return readOnceText(given.description, "Address Space DESCRIPTION", space.description);
    case KeywordId::SIZE:
        return readSize();
    case KeywordId::BASE:
        return readBase();
    case KeywordId::ALLOCATE:
        return readAllocate();
    case KeywordId::IRQ:
        once.see(given.irq, "Address Space IRQ");
        // NONE adds no bit, yet given.irq is set all the same. A configuration space with NONE
        // thus satisfies the rule that IRQ must be stated.
        return readFlagChoice(KeywordId::REQUIRED, cADDRSPACE::kIrqRequired, KeywordId::NONE, 0);
    case KeywordId::IRQ_DEFAULT:
        once.see(given.irqDefault, "Address Space IRQ_DEFAULT");
        return readFlagChoice(KeywordId::ENABLE, cADDRSPACE::kIrqDefaultEnable, KeywordId::DISABLE,
                              cADDRSPACE::kIrqDefaultDisable);
    case KeywordId::TRAP_RANGE:
        // Has no flag because the statement may be repeated; each one adds another range.
        return readTrapRange();
    case KeywordId::TRAP_DEFAULT:
        once.see(given.trapDefault, "Address Space TRAP_DEFAULT");
        return readFlagChoice(KeywordId::ENABLE, cADDRSPACE::kTrapDefaultEnable, KeywordId::DISABLE,
                              cADDRSPACE::kTrapDefaultDisable);
    case KeywordId::DOC_TOKEN:
        return readOnceText(given.docToken, "Address Space DOCUMENT_TOKEN", space.docToken);
    case KeywordId::BASE_BLOCK_NAME:
        return readFlaggedText(given.baseBlock, space.baseCalcBlock);
    case KeywordId::BASE_REG_NAME:
        return readFlaggedText(given.baseRegister, space.baseCalcRegister);
    case KeywordId::BASE_FLD_NAME:
        return readFlaggedText(given.baseField, space.baseCalcField);
    case KeywordId::BASE_LEFT_SHIFT_BITS:
        given.baseShift = true;
        if (!readNumber(reader, number)) {
            return false;
        }
        // The number is read into a 32-bit local first because readNumber cannot fill the narrower
        // field directly.
        space.baseLeftShift = static_cast<std::uint8_t>(number);
        return true;
    case KeywordId::BASE_OFFSET:
        return readNumber(reader, space.baseOffset);
    case KeywordId::INDEX_FLD_BLOCK_NAME:
        return readText(reader, space.indexFieldBlock);
    case KeywordId::INDEX_FLD_REG_NAME:
        return readText(reader, space.indexFieldRegister);
    case KeywordId::INDEX_FLD_NAME:
        return readOnceText(given.indexField, "Address Space: Index Field", space.indexFieldName);
    case KeywordId::DATA_FLD_BLOCK_NAME:
        return readText(reader, space.dataFieldBlock);
    case KeywordId::DATA_FLD_REG_NAME:
        return readText(reader, space.dataFieldRegister);
    case KeywordId::DATA_FLD_NAME:
        return readOnceText(given.dataField, "Address Space: Data Field", space.dataFieldName);
    case KeywordId::DATA_R_FLD_BLOCK_NAME:
        return readText(reader, space.readDataFieldBlock);
    case KeywordId::DATA_R_FLD_REG_NAME:
        return readText(reader, space.readDataFieldRegister);
    case KeywordId::DATA_R_FLD_NAME:
        return readOnceText(given.readDataField, "Address Space: Data Read Field", space.readDataFieldName);
    case KeywordId::DATA_W_FLD_BLOCK_NAME:
        return readText(reader, space.writeDataFieldBlock);
    case KeywordId::DATA_W_FLD_REG_NAME:
        return readText(reader, space.writeDataFieldRegister);
    case KeywordId::DATA_W_FLD_NAME:
        return readOnceText(given.writeDataField, "Address Space: Data Write Field", space.writeDataFieldName);
    case KeywordId::SUB_TYPE:
        once.see(given.subType, "Address Space SubType");
        return readNumber(reader, space.subType);
    default:
        reportIllegalKeyword(reader, keyword.text);
        return false;
    }
}

bool SpaceReader::readType()
{
    once.see(given.type, "Address Space TYPE");
    const KeywordEntry* choice = readChoice(reader);
    if (choice == nullptr) {
        return false;
    }
    switch (choice->id) {
    case KeywordId::CFG:
        space.type = cADDRSPACE::kCfg;
        break;
    case KeywordId::IO:
        space.type = cADDRSPACE::kIo;
        break;
    case KeywordId::MM:
        space.type = cADDRSPACE::kMm;
        break;
    default:
        // Any other keyword that readChoice returns selects the internal type, without an error.
        // checkRules() then requires neither DESCRIPTION nor BASE.
        space.type = cADDRSPACE::kInternal;
        break;
    }
    return expectEnd(reader);
}

// Uses popNumber, not readNumber, because a unit may stand between the number and the end of the
// statement. Without a unit the shift stays 0.
bool SpaceReader::readSize()
{
    once.see(given.size, "Address Space SIZE");
    std::uint32_t shift = 0;
    if (!reader.expectKeyword(KeywordId::Equals) || !popNumber(reader, space.size) ||
        !popOptionalUnit(reader, shift)) {
        return false;
    }
    space.shiftSize(shift);
    return expectEnd(reader);
}

// The tokens that follow depend on the kind: SPARSE and BLOCK take nothing more, FIXED takes an
// address, and OFFSET takes the name of a base and then a number.
bool SpaceReader::readBase()
{
    once.see(given.base, "Address Space BASE");
    const KeywordEntry* choice = readChoice(reader);
    if (choice == nullptr) {
        return false;
    }
    switch (choice->id) {
    case KeywordId::SPARSE:
        space.baseKind = cADDRSPACE::kSparse;
        space.baseAddress = 0;
        // SPARSE brings its own size. A SIZE statement could overwrite it or be overwritten,
        // depending on order, so checkRules() refuses the combination.
        space.size = cADDRSPACE::kSparseSize;
        break;
    case KeywordId::BLOCK:
        space.baseKind = cADDRSPACE::kBlock;
        break;
    case KeywordId::FIXED:
        space.baseKind = cADDRSPACE::kFixed;
        if (!popNumber(reader, space.baseAddress)) {
            return false;
        }
        break;
    case KeywordId::OFFSET: {
        space.baseKind = cADDRSPACE::kOffset;
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        if (!name) {
            return false;
        }
        space.offsetBaseName.set(*name);
        if (!popNumber(reader, space.baseAddress)) {
            return false;
        }
        break;
    }
    default:
        reportIllegalKeyword(reader, choice->text);
        return false;
    }
    return expectEnd(reader);
}

// The value is either a size keyword, such as DWORD for 4, or a number with an optional unit. A
// keyword is complete in itself and takes no unit.
bool SpaceReader::readAllocate()
{
    once.see(given.allocate, "Address Space ALLOCATE");
    if (!reader.expectKeyword(KeywordId::Equals)) {
        return false;
    }
    const std::optional<std::string_view> token = reader.popToken(TovrelReader::kReportEnd);
    if (!token) {
        return false;
    }
    if (const KeywordEntry* keyword = findKeyword(*token)) {
        switch (keyword->id) {
        case KeywordId::BYTE:
            space.allocation = 1;
            break;
        case KeywordId::WORD:
            space.allocation = 2;
            break;
        case KeywordId::DWORD:
            space.allocation = 4;
            break;
        case KeywordId::QWORD:
            space.allocation = 8;
            break;
        default:
            reportIllegalKeyword(reader, keyword->text);
            return false;
        }
        return expectEnd(reader);
    }
    space.allocation = reader.parseNumber(*token);
    std::uint32_t shift = 0;
    if (!popOptionalUnit(reader, shift, true)) {
        return false;
    }
    // The shift scales the number by a power of two: 4 with a shift of 10 becomes 4096, and with
    // no unit the shift of 0 leaves it at 4.
    space.allocation <<= shift;
    return expectEnd(reader);
}

// Handles attributes with exactly two legal words. The chosen bits are added to space.flags, which
// IRQ, IRQ_DEFAULT and TRAP_DEFAULT share, so bits set by the others must be kept. Repeating an
// attribute with the opposite word could leave both of its bits set, but the repeat makes
// checkRules() refuse the space.
bool SpaceReader::readFlagChoice(KeywordId first, std::uint32_t firstFlag, KeywordId second, std::uint32_t secondFlag)
{
    const KeywordEntry* choice = readChoice(reader);
    if (choice == nullptr) {
        return false;
    }
    if (choice->id == first) {
        space.flags |= firstFlag;
    } else if (choice->id == second) {
        space.flags |= secondFlag;
    } else {
        reportIllegalKeyword(reader, choice->text);
        return false;
    }
    return expectEnd(reader);
}

// Reads one number, or two with a colon between them, the higher bound first. "20:16" gives high
// 20 and low 16, while "5" alone gives 5 for both.
bool SpaceReader::readTrapRange()
{
    cAR_RANGE& range = space.getNewTrapRangeObject();
    stampSource(reader, space.getChip()->texts(), range);
    if (!reader.expectKeyword(KeywordId::Equals) || !popNumber(reader, range.high)) {
        return false;
    }
    // Set before looking further, since the form with one number returns without touching low
    // again.
    range.low = range.high;
    const KeywordEntry* next = popKeyword(reader);
    if (next == nullptr) {
        return false;
    }
    // The semicolon has been consumed here, so calling expectEnd as well would demand a second
    // one.
    if (next->id == KeywordId::Semicolon) {
        return true;
    }
    if (next->id != KeywordId::Colon) {
        reportIllegalKeyword(reader, next->text);
        return false;
    }
    return popNumber(reader, range.low) && expectEnd(reader);
}

bool SpaceReader::readOnceText(bool& seen, const char* label, String& target)
{
    once.see(seen, label);
    return readText(reader, target);
}

// Unlike readOnceText, sets the flag itself and does not go through once, so a repeat does not
// count as a redefinition.
bool SpaceReader::readFlaggedText(bool& flag, String& target)
{
    flag = true;
    return readText(reader, target);
}

// For messages that do not themselves say which space is meant. The space must have its name by
// then, which readChipSpace sees to before reading attributes.
void SpaceReader::spaceRuleFailed(const char* message)
{
    TOVREL_LINE_ERROR(reader.current(), "'%s' %s", space.getName(), message);
    rulesHold = false;
}

void SpaceReader::ruleFailed(const char* message)
{
    TOVREL_LINE_ERROR(reader.current(), "%s", message);
    rulesHold = false;
}

// Goes through all the rules instead of stopping at the first broken one. Must run after the
// attributes have been read, because it also sets hasBaseCalc through checkBaseCalculation().
bool SpaceReader::checkRules()
{
    if (!given.type) {
        spaceRuleFailed("No TYPE has been defined for this space in the CHIP_SPACES section.\n");
    }
    // When TYPE was missing, this still looks at the value the space was created with, so the
    // later checks go on from that.
    const bool internal = space.type == cADDRSPACE::kInternal;
    if (!internal && !given.description) {
        spaceRuleFailed("No DESCRIPTION has been defined for this space in the CHIP_SPACES section.\n");
    }
    if (!internal && !given.base) {
        spaceRuleFailed("No BASE has been defined for this space in the CHIP_SPACES section.\n");
    }
    // SIZE and SPARSE exclude each other, and every other kind needs a SIZE. The flag is tested,
    // not space.size, because readBase() fills in the size for SPARSE.
    if (space.baseKind == cADDRSPACE::kSparse && given.size) {
        spaceRuleFailed("SPARSE spaces cannot have a defined SIZE in the CHIP_SPACES section.\n");
    } else if (space.baseKind != cADDRSPACE::kSparse && !given.size) {
        spaceRuleFailed("Non-SPARSE spaces must have a defined SIZE in the CHIP_SPACES section.\n");
    }
    // The call comes first so that && cannot skip it when another rule has already failed.
    rulesHold = checkBaseCalculation() && rulesHold;
    if (given.allocate && space.baseKind != cADDRSPACE::kBlock) {
        TOVREL_ERROR(space, "You can only specify a COBBEL_ALLOCATE parameter for BLOCK apertures.\n");
        // This error does not go through the two helpers, so the result has to be cleared by hand.
        rulesHold = false;
    }
    // Ranges and their default belong together: either both are present or neither is.
    const bool hasRanges = !space.getTrapRanges().empty();
    if (hasRanges && !given.trapDefault) {
        ruleFailed("No COBBEL_TRAP_DEFAULT has been defined in this CHIP_SPACE section.\n");
    } else if (!hasRanges && given.trapDefault) {
        ruleFailed("No COBBEL_TRAP_RANGE has been defined in this CHIP_SPACE section although a COBBEL_TRAP_DEFAULT has.\n");
    }
    // CFG spaces must state both IRQ attributes, and other spaces may state neither.
    if (space.type == cADDRSPACE::kCfg) {
        if (!given.irq) {
            ruleFailed("No COBBEL_IRQ has been defined in this configuration CHIP_SPACE section.\n");
        }
        if (!given.irqDefault) {
            ruleFailed("No COBBEL_IRQ_DEFAULT has been defined in this configuration CHIP_SPACE section.\n");
        }
    } else if (given.irq || given.irqDefault) {
        ruleFailed("COBBEL_IRQ and COBBEL_IRQ_DEFAULT can only be specified for configuration (CFG) spaces.\n");
    }
    return rulesHold && !once.redefined();
}

// Block, register, field and shift are all or nothing. Adding the flags counts how many were
// given: 0 is fine and leaves hasBaseCalc alone, 4 turns it on, and 1 to 3 is an error. Block,
// register and field without a shift, for example, count 3 and fail. BASE_OFFSET takes no part in
// the count.
bool SpaceReader::checkBaseCalculation()
{
    const int count = given.baseBlock + given.baseRegister + given.baseField + given.baseShift;
    if (count == 4) {
        space.hasBaseCalc = true;
    } else if (count > 0) {
        ruleFailed("You have to specify BASE_BLOCK_NAME, BASE_REG_NAME, and BASE_FLD_NAME  if you have a specified "
                   "BASE_LEFT_SHIFT_BITS for this address space.\n");
        return false;
    }
    return true;
}

}  // namespace

bool readChipSpaces(cCHIP& chip, TovrelReader& reader)
{
    return readStatements(reader, KeywordId::CHIP_SPACE, [&chip, &reader]() { return readChipSpace(chip, reader); });
}

// Expects the reader to stand just after the CHIP_SPACE keyword, with the name as the next token.
// The space is created before its attributes are read, and nothing here takes it back on failure,
// so a false result can leave a partly filled space behind.
bool readChipSpace(cCHIP& chip, TovrelReader& reader)
{
    const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
    if (!name) {
        return false;
    }
    cADDRSPACE& space = chip.getNewChipSpaceObject();
    space.setName(chip.texts().store(*name));
    stampSource(reader, chip.texts(), space);
    SpaceReader attributes(space, reader);
    if (!reader.expectKeyword(KeywordId::LeftBrace) || !attributes.readAttributes()) {
        return false;
    }
    if (!attributes.checkRules()) {
        TOVREL_LINE_ERROR(reader.current(), "readChipSpaces(): Error reading tovrel file\n");
        return false;
    }
    // Runs only once the rules hold, so validate() works on a space whose attributes already fit
    // together.
    if (!space.validate()) {
        TOVREL_LINE_ERROR(reader.current(), "readChipSpaces(): AddrSpace could not be validated\n");
        return false;
    }
    return expectEnd(reader);
}

/*
 * Reads the block sections of a chip file: the statements of BLOCK_INFO, then in BLOCK_REGISTERS
 * each register with its instances, width, flags and fields. For each register readBlockRegisters
 * calls readRegisterHead and then readRegisterBody, which in turn calls readAlpha for each field.
 * They work on one TovrelReader, so each must leave it at the token where the next one starts, and
 * some therefore look at a "{" without taking it. Instances and fields are gathered in the vectors
 * of one RegisterParts, which are cleared for each register and handed over whole.
 */
#include <cstdio>
#include <optional>

#include "pravik/regdb/tovrel/block.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/name_utils.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"
#include "pravik/regdb/tovrel/text_pool.h"

namespace {

// Null counts as no match, so the result of a failed pop, or of a name or number, can be passed in
// unchecked.
bool isKeyword(const KeywordEntry* keyword, KeywordId id)
{
    return keyword != nullptr && keyword->id == id;
}

// The token just popped is the keyword.
bool isToken(const TovrelReader& reader, const std::optional<std::string_view>& token, KeywordId id)
{
    return isKeyword(token ? reader.keywordOf(*token) : nullptr, id);
}

// Pops a keyword, but the keyword id stays for the next pop. Null at the end of the file or for a
// name or a number.
const KeywordEntry* popKeywordBefore(TovrelReader& reader, KeywordId id)
{
    const KeywordEntry* keyword = nullptr;
    // The lambda decides whether the next token stays. The keyword is handed back even when it
    // stays, which is how the callers recognise a "{" that they leave for the next part.
    const bool popped = reader.popKeywordUnless(
        keyword, [id](const KeywordEntry* next) { return isKeyword(next, id); });
    return popped ? keyword : nullptr;
}

// A bit or bit range: high, optionally ":" and low (low = high without it).
bool readBitRange(TovrelReader& reader, std::uint32_t& high, std::uint32_t& low)
{
    if (!popNumber(reader, high)) {
        return false;
    }
    // Any token but ":" stays for the next part.
    const auto staysUnlessColon = [](const KeywordEntry* next) {
        return !isKeyword(next, KeywordId::Colon);
    };
    // "7:4" gives high 7 and low 4; "5" gives 5 for both. In the second case the token looked at
    // here, such as the field's kind or a ")", is still there for the caller.
    const KeywordEntry* separator = nullptr;
    if (!reader.popKeywordUnless(separator, staysUnlessColon)) {
        return false;
    }
    if (isKeyword(separator, KeywordId::Colon)) {
        return popNumber(reader, low);
    }
    low = high;
    return true;
}

// A field must name bits high:low with high >= low inside its register.
bool fitsRegister(const cFIELD& field)
{
    // The width is known by now, because the body is read only after readRegisterHead has taken
    // it. With 32 bits, 31:0 passes, 32:0 fails on the width and 0:7 fails because low is above
    // high.
    const std::uint32_t width = field.getRegister()->width;
    if (field.low <= field.high && field.high < width) {
        return true;
    }
    TOVREL_ERROR(field, "Field bits %u:%u do not fit the %u-bit register.\n", field.high, field.low, width);
    return false;
}

// After ALPHA: "=" and a macro name, or an inline value list. definitionOk turns false when
// the value list failed; reading goes on to the field's end.
bool readAlphaValues(cFIELD& field, TovrelReader& reader, bool& definitionOk)
{
    // The "{" of a value list stays for the list.
    const KeywordEntry* next = popKeywordBefore(reader, KeywordId::LeftBrace);
    if (next == nullptr) {
        return false;
    }
    if (next->id == KeywordId::Equals) {
        const std::optional<std::string_view> macro = reader.popToken(TovrelReader::kReportEnd);
        if (!macro) {
            return false;
        }
        // Only the macro's name is kept here, not its values. It is interned because the token's
        // view does not outlive the next token.
        field.alphaMacroName = field.getRegister()->texts().intern(*macro);
        return true;
    }
    if (next->id != KeywordId::LeftBrace) {
        reportIllegalKeyword(reader, next->text);
        return false;
    }
    cALPHA& alpha = field.getAlpha();
    stampSource(reader, field.getRegister()->texts(), alpha);
    // The width is set before the values are read into the alpha.
    definitionOk = alpha.setWidth(field.width());
    // The list is read first and the earlier result joined after it; the other way round, a
    // refused width would skip the list and leave its tokens to be taken for field flags.
    definitionOk = readAlphaDefinition(alpha, reader) && definitionOk;
    return true;
}

// "=" and the name of the indirect space that an INDEX or DATA field serves.
bool readIndirectSpace(cFIELD& field, TovrelReader& reader)
{
    std::string_view space;
    if (!readTokenView(reader, space)) {
        return false;
    }
    // The space is recorded by name only; nothing here checks that it exists.
    field.indirectSpaceName = field.getRegister()->texts().intern(space);
    return true;
}

// Chooses by the kind keyword what must follow it: nothing for NUM, values or a macro for ALPHA, a
// space name for INDEX and DATA. definitionOk is touched for ALPHA alone, so the caller must set
// it to true beforehand.
bool readKind(cFIELD& field, TovrelReader& reader, bool& definitionOk)
{
    const KeywordEntry* kind = popKeyword(reader);
    if (kind == nullptr) {
        return false;
    }
    switch (kind->id) {
    case KeywordId::NUM:
        field.kind = cFIELD::kNum;
        return true;
    case KeywordId::ALPHA:
        field.kind = cFIELD::kAlpha;
        return readAlphaValues(field, reader, definitionOk);
    case KeywordId::INDEX:
        field.kind = cFIELD::kIndex;
        return readIndirectSpace(field, reader);
    case KeywordId::DATA:
        field.kind = cFIELD::kData;
        return readIndirectSpace(field, reader);
    default:
        reportIllegalKeyword(reader, kind->text);
        return false;
    }
}

// A list of defaults "{" element ["=" token] {"," ...} "}", read and dropped.
bool skipDefaultList(TovrelReader& reader)
{
    if (!reader.expectKeyword(KeywordId::LeftBrace)) {
        return false;
    }
    for (;;) {
        // The element is taken before any test for "}", so a list needs at least one. In "{ A = 1,
        // B }" the first pass takes A, "=", 1 and the comma, the second B and the closing brace.
        if (!reader.popToken(TovrelReader::kReportEnd)) {
            return false;
        }
        const KeywordEntry* next = popKeyword(reader);
        if (next != nullptr && next->id == KeywordId::Equals) {
            if (!reader.popToken(TovrelReader::kReportEnd)) {
                return false;
            }
            // After "=" and its token the separator is still to come; the null test below covers
            // this pop and the one above.
            next = popKeyword(reader);
        }
        if (next == nullptr) {
            return false;
        }
        if (next->id == KeywordId::RightBrace) {
            return true;
        }
        if (next->id != KeywordId::Comma) {
            reportIllegalKeyword(reader, next->text);
            return false;
        }
    }
}

bool readDefault(cFIELD& field, TovrelReader& reader)
{
    // A name or a number can be popped and still leave next null. Both tests below then fail and
    // the malformed-default error is reported.
    const KeywordEntry* next = nullptr;
    if (!reader.popKeyword(next)) {
        return false;
    }
    if (next != nullptr && next->id == KeywordId::Equals) {
        field.flags |= cFIELD::kHasDefault;
        return popNumber(reader, field.defaultValue);
    }
    if (next != nullptr && next->id == KeywordId::LeftParen) {
        field.flags |= cFIELD::kHasDefault | cFIELD::kHasDefaultList;
        return reader.popToken(TovrelReader::kReportEnd) && skipDefaultList(reader);
    }
    ERRHnd(reader.current(), TovrelErrorClass::Asic, kErrMalformedDefault);
    return false;
}

// "(" high [":" low] ")" of a ZERO or SET range.
bool readParenthesizedRange(TovrelReader& reader, std::uint32_t& high, std::uint32_t& low)
{
    return reader.expectKeyword(KeywordId::LeftParen) && readBitRange(reader, high, low) &&
           reader.expectKeyword(KeywordId::RightParen);
}

// The field's flags up to its ";".
bool readFieldFlags(cFIELD& field, TovrelReader& reader)
{
    // The flags may come in whatever order, and a repeated one is accepted: bits add up, while a
    // later value or range replaces the earlier one.
    for (;;) {
        const KeywordEntry* flag = popKeyword(reader);
        if (flag == nullptr) {
            return false;
        }
        // Only the cases with operands change this, so one test after the switch catches a failure
        // in each of them.
        bool read = true;
        switch (flag->id) {
        case KeywordId::Semicolon:
            return true;
        case KeywordId::R:
            field.flags |= cFIELD::kReadable;
            break;
        case KeywordId::W:
            field.flags |= cFIELD::kWritable;
            break;
        case KeywordId::DEF:
            read = readDefault(field, reader);
            break;
        case KeywordId::FIX:
            // A fixed field shares defaultValue with DEF: "FIX = 3" stores 3 there, and kFixed
            // tells the two apart. It also makes the field readable without an R.
            field.flags |= cFIELD::kReadable | cFIELD::kHasDefault | cFIELD::kFixed;
            read = reader.expectKeyword(KeywordId::Equals) && popNumber(reader, field.defaultValue);
            break;
        case KeywordId::ZERO:
            field.hasZeroRange = true;
            read = readParenthesizedRange(reader, field.zeroHigh, field.zeroLow);
            break;
        case KeywordId::SET:
            field.hasSetRange = true;
            read = readParenthesizedRange(reader, field.setHigh, field.setLow);
            break;
        default:
            reportIllegalKeyword(reader, flag->text);
            return false;
        }
        if (!read) {
            return false;
        }
    }
}

// The instances "<" space ":" offset {"," offset} ">", one group or more, and the width;
// widthOk tells whether the width was taken.
bool readInstances(cREGISTER& reg, TovrelReader& reader, std::vector<cOFFSET>& built, bool& widthOk)
{
    // "<A: 0x10, 0x20> <B: 0x4> 32" builds three instances, two in space A and one in B, and then
    // sets the width to 32.
    if (!reader.expectKeyword(KeywordId::Less)) {
        return false;
    }
    for (;;) {
        const std::optional<std::string_view> spaceToken = reader.popToken(TovrelReader::kReportEnd);
        if (!spaceToken) {
            return false;
        }
        // Interned once for the group, so its instances share one storage and their space names
        // compare equal with PoolText::sameAs.
        const PoolText space = reg.texts().intern(*spaceToken);
        if (!reader.expectKeyword(KeywordId::Colon)) {
            return false;
        }
        for (bool more = true; more;) {
            // This reference holds for the current pass only, since the next emplace_back may move
            // the vector's elements.
            cOFFSET& offset = built.emplace_back();
            stampSource(reader, reg.texts(), offset);
            // This also copies the register's name, which must therefore be set before the
            // instances are read.
            offset.setRegister(&reg);
            offset.spaceName = space;
            // A bad number and a missing separator both end as null here, so one test covers them.
            const KeywordEntry* separator = popNumber(reader, offset.offset) ? popKeyword(reader) : nullptr;
            if (separator == nullptr) {
                return false;
            }
            if (separator->id == KeywordId::Greater) {
                more = false;
            } else if (separator->id != KeywordId::Comma) {
                reportIllegalKeyword(reader, separator->text);
                return false;
            }
        }
        const std::optional<std::string_view> next = reader.popToken(TovrelReader::kReportEnd);
        if (!next) {
            return false;
        }
        // After ">" a "<" opens another group; a token that is no keyword must be the width and
        // ends the list.
        const KeywordEntry* keyword = reader.keywordOf(*next);
        if (keyword == nullptr) {
            // A refused width is reported through widthOk, not the result, so the caller can still
            // read the flags that follow.
            widthOk = reg.setWidth(reader.parseNumber(*next));
            return true;
        }
        if (keyword->id != KeywordId::Less) {
            reportIllegalKeyword(reader, keyword->text);
            return false;
        }
    }
}

// The register's flags up to the "{" of its fields (left for the body).
bool readRegisterFlags(cREGISTER& reg, TovrelReader& reader)
{
    for (;;) {
        // A name or a number among the flags gives null and ends the read, just as the end of the
        // file does.
        const KeywordEntry* flag = popKeywordBefore(reader, KeywordId::LeftBrace);
        if (flag == nullptr) {
            return false;
        }
        switch (flag->id) {
        case KeywordId::R:
            reg.flags |= cREGISTER::kReadable;
            break;
        case KeywordId::W:
            reg.flags |= cREGISTER::kWritable;
            break;
        case KeywordId::OVERLAP:
            reg.flags |= cREGISTER::kOverlap;
            break;
        case KeywordId::LeftBrace:
            return true;
        default:
            reportIllegalKeyword(reader, flag->text);
            return false;
        }
    }
}

}  // namespace

bool readBlockInfo(cBLOCK& block, TovrelReader& reader)
{
    OnceStatements once(reader);
    bool named = false;
    bool described = false;
    for (;;) {
        const KeywordEntry* keyword = popKeyword(reader);
        if (keyword == nullptr) {
            return false;
        }
        switch (keyword->id) {
        case KeywordId::SECTION_END:
            // Only the description is required; a block without BLOCK_NAME passes.
            if (!described) {
                TOVREL_LINE_ERROR(reader.current(), "No DESCRIPTION has been defined for this block in the BLOCK_INFO section.\n");
                return false;
            }
            // Repeated statements fail the section only here, so the rest of it has been read and
            // its own errors reported by then.
            return !once.redefined();
        case KeywordId::BLOCK_NAME: {
            once.see(named, "Block NAME");
            String name;
            if (!readText(reader, name)) {
                return false;
            }
            // The name is put into the block's pool because the local String ends with this case.
            block.setName(block.texts().store(name.view()));
            break;
        }
        case KeywordId::DESCRIPTION:
            once.see(described, "Block DESCRIPTION");
            if (!readRawText(reader, block.description)) {
                return false;
            }
            break;
        default:
            reportIllegalKeyword(reader, keyword->text);
            return false;
        }
    }
}

bool readBlockRegisters(cBLOCK* block, TovrelReader& reader)
{
    // The block is null when BLOCK_REGISTERS comes before the first BLOCK_INFO.
    if (block == nullptr) {
        std::printf("  ERROR: readBlockRegisters() Block object is null\n");
        return false;
    }
    // Kept outside the loop so that the vectors can reuse their storage from one register to the
    // next.
    RegisterParts parts;
    for (;;) {
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        if (!name) {
            return false;
        }
        if (isToken(reader, name, KeywordId::SECTION_END)) {
            return true;
        }
        // The register belongs to the block before it is read, so one that fails halfway stays
        // there with what was read.
        cREGISTER& reg = block->getNewRegisterObject();
        // The name must come before readRegisterHead, whose instances copy it.
        reg.setName(*name);
        stampSource(reader, block->texts(), reg);
        if (!readRegisterHead(reg, reader, parts) || !readRegisterBody(reg, reader, parts)) {
            return false;
        }
        // Whatever keyword follows the closing brace is taken as the register's end, and
        // SECTION_END closes the section as well. A name or a number here fails the read.
        const KeywordEntry* end = popKeyword(reader);
        if (end == nullptr) {
            return false;
        }
        if (end->id == KeywordId::SECTION_END) {
            return true;
        }
    }
}

bool readRegisterHead(cREGISTER& reg, TovrelReader& reader, RegisterParts& parts)
{
    parts.offsets.clear();
    bool widthOk = false;
    const bool instancesRead = readInstances(reg, reader, parts.offsets, widthOk);
    // Handed over even after a failure, so the register keeps the instances that were read.
    reg.setOffsets(parts.offsets);
    // widthOk is tested last: the flags are read even when the width was refused, but the register
    // still fails and its body is not read.
    return instancesRead && readRegisterFlags(reg, reader) && widthOk;
}

bool readRegisterBody(cREGISTER& reg, TovrelReader& reader, RegisterParts& parts)
{
    // This is the "{" that readRegisterFlags saw and left in the reader.
    if (!reader.expectKeyword(KeywordId::LeftBrace)) {
        return false;
    }
    std::vector<cFIELD>& built = parts.fields;
    built.clear();
    for (;;) {
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        if (!name) {
            break;
        }
        // The brace is tested before a field is created, so an empty body "{ }" gives a register
        // without fields.
        if (*name == "}") {
            reg.setFields(built);
            return true;
        }
        // The field gets its register at once, because the bit check and the text pool are reached
        // through it. The reference ends with this pass, as the vector may grow in the next.
        cFIELD& field = built.emplace_back(&reg);
        field.setName(reg.texts().intern(*name));
        stampSource(reader, reg.texts(), field);
        if (!readAlpha(field, reader)) {
            break;
        }
    }
    // The fields read so far stay with the register, as each was added when it was met.
    reg.setFields(built);
    return false;
}

// Reads one whole field after its name, whatever its kind: the bits, the kind with its values,
// then the flags up to ";". Bits that do not fit the register stop it before the kind is read.
bool readAlpha(cFIELD& field, TovrelReader& reader)
{
    if (!readBitRange(reader, field.high, field.low) || !fitsRegister(field)) {
        return false;
    }
    bool definitionOk = true;
    // definitionOk comes last so that a field with a bad value list is still read to its ";"
    // before it fails.
    return readKind(field, reader, definitionOk) && readFieldFlags(field, reader) && definitionOk;
}

bool readAlphaDefinition(cALPHA& alpha, TovrelReader& reader)
{
    if (!reader.expectKeyword(KeywordId::LeftBrace)) {
        return false;
    }
    bool stored = true;
    // The index counts on from the last one given: "OFF", "ON", "AUTO" = 5, "MAX" get 0, 1, 5 and
    // 6, since "=" writes into the loop variable itself.
    for (std::uint32_t index = 0;; ++index) {
        std::string_view name;
        if (!readStringView(reader, name)) {
            return false;
        }
        // The name is kept now: its view ends with the next token.
        alpha.setCurrentName(alpha.texts().intern(name));
        // The separator, or "=" and an index before it.
        const KeywordEntry* separator = popKeyword(reader);
        if (isKeyword(separator, KeywordId::Equals)) {
            separator = popNumber(reader, index) ? popKeyword(reader) : nullptr;
        }
        if (separator == nullptr) {
            return false;
        }
        if (separator->id != KeywordId::Comma && separator->id != KeywordId::RightBrace) {
            reportIllegalKeyword(reader, separator->text);
            return false;
        }
        // setAlpha stands before the && so that it runs for each name, also after an earlier one
        // was refused. The failure is reported once, after the closing brace.
        stored = alpha.setAlpha(index) && stored;
        if (separator->id == KeywordId::RightBrace) {
            break;
        }
    }
    if (!stored) {
        ERRHnd(reader.current(), TovrelErrorClass::Asic, kErrParsingSection, "ALPHA_MACROS");
        return false;
    }
    return true;
}

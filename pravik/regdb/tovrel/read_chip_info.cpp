/*
 * Reads the CHIP_INFO statements into a cCHIP until SECTION_END closes the section. readChipInfo
 * takes one keyword per turn of its loop and fills the chip directly, while local flags record
 * what was given; finishChipInfo turns those flags into the result. A statement that cannot be
 * read ends the loop at once, whereas a repeated one is read on and only makes the final result
 * false.
 */
#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"

namespace {

// Tests both flags without an early return, so a section lacking DESCRIPTION and RELEASE gets both
// errors in one run.
bool finishChipInfo(bool described, bool released, const OnceStatements& once, TovrelReader& reader)
{
    bool valid = !once.redefined();
    if (!described) {
        TOVREL_LINE_ERROR(reader.current(), "No DESCRIPTION has been defined for this ASIC in the CHIP_INFO section.\n");
        valid = false;
    }
    if (!released) {
        TOVREL_LINE_ERROR(reader.current(), "No RELEASE has been defined for this ASIC in the CHIP_INFO section.\n");
        valid = false;
    }
    return valid;
}

}  // namespace

bool readChipInfo(cCHIP& chip, TovrelReader& reader)
{
    OnceStatements once(reader);
    bool named = false;
    bool described = false;
    bool released = false;
    for (;;) {
        const KeywordEntry* keyword = popKeyword(reader);
        if (keyword == nullptr) {
            return false;
        }
        std::uint32_t number = 0;
        switch (keyword->id) {
        case KeywordId::SECTION_END:
            return finishChipInfo(described, released, once, reader);
        // The braces are required: name has an initialisation that later case labels may not jump
        // past.
        case KeywordId::CHIP_NAME: {
            once.see(named, "Chip NAME");
            String name;
            if (!readText(reader, name)) {
                return false;
            }
            // The chip is named from what store() returns, not from the local String, which ends
            // with this case.
            chip.setName(chip.texts().store(name.view()));
            break;
        }
        case KeywordId::DESCRIPTION:
            once.see(described, "Chip DESCRIPTION");
            if (!readText(reader, chip.description)) {
                return false;
            }
            break;
        case KeywordId::RELEASE:
            once.see(released, "Chip RELEASE");
            if (!readRawText(reader, chip.release)) {
                return false;
            }
            break;
        case KeywordId::ASIC_VENDOR_ID:
            if (!readNumber(reader, number)) {
                return false;
            }
            chip.vendorId = static_cast<std::uint16_t>(number);
            break;
        case KeywordId::ASIC_DEVICE_ID:
            if (!readNumber(reader, number)) {
                return false;
            }
            // No flag guards this statement, so it may occur several times, handing over one ID
            // each time.
            chip.addDeviceId(number);
            break;
        default:
            reportIllegalKeyword(reader, keyword->text);
            return false;
        }
    }
}

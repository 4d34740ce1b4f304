/*
 * Reads the chip's parameter section, in which COBBEL_BOARD_CFGS is the one statement accepted
 * before SECTION_END. readChipParameters checks the keywords and passes the braced list to
 * readBoardCfgs, which adds a configuration object to the chip for each name and text.
 */
#include <optional>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/section_readers.h"
#include "pravik/regdb/tovrel/statement_reader.h"

namespace {

// "{", entries name = "text"; up to "}", then ";".
bool readBoardCfgs(cCHIP& chip, TovrelReader& reader)
{
    if (!reader.expectKeyword(KeywordId::LeftBrace)) {
        return false;
    }
    for (;;) {
        const std::optional<std::string_view> name = reader.popToken(TovrelReader::kReportEnd);
        if (!name) {
            return false;
        }
        // Compared as plain text because names here need not be keywords. A closing brace is
        // therefore the one token that cannot name a configuration.
        if (*name == "}") {
            return expectEnd(reader);
        }
        cBOARD_CFG& cfg = chip.getNewBoardCfgObject();
        cfg.cfgName.set(*name);
        stampSource(reader, chip.texts(), cfg);
        if (!readText(reader, cfg.cfgText)) {
            return false;
        }
    }
}

}  // namespace

bool readChipParameters(cCHIP& chip, TovrelReader& reader)
{
    OnceStatements once(reader);
    bool configured = false;
    for (;;) {
        const std::optional<std::string_view> token = reader.popToken(TovrelReader::kReportEnd);
        if (!token) {
            TOVREL_LINE_ERROR(reader.current(), "popToken returned NULL.\n");
            return false;
        }
        const KeywordEntry* keyword = findKeyword(*token);
        if (keyword == nullptr) {
            TOVREL_LINE_ERROR(reader.current(), "COBBEL_BOARD_CFGS expected.\n");
            return false;
        }
        if (keyword->id == KeywordId::SECTION_END) {
            if (!configured) {
                TOVREL_ERROR(chip, "You must specifiy at least one Cobbel Board Configuration.\n");
                return false;
            }
            return !once.redefined();
        }
        if (keyword->id != KeywordId::COBBEL_BOARD_CFGS) {
            reportIllegalKeyword(reader, keyword->text);
            return false;
        }
        // Sets configured, which SECTION_END tests. A second list is still read in full, but
        // redefined() then makes the section fail at its end.
        once.see(configured, "Chip COBBEL_BOARD_CFGS");
        if (!readBoardCfgs(chip, reader)) {
            return false;
        }
    }
}

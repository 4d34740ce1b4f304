/*
 * Matches README.md line by line against one pattern and returns the fitting rows keyed by machine
 * name.
 */
#include "tests/machines/readme_rows_fixture.h"

#include <cctype>
#include <fstream>
#include <regex>

#include "tests/support/source_paths.h"

namespace pravik::test {

std::map<std::string, ReadmeMachineRow> ReadmeMachineRows()
{
    std::ifstream in(SourceDir() / "README.md");
    // The last column admits no pipe, so extra pipes fall to the second: "a | b | c" splits into
    // "a | b" and "c".
    const std::regex row(R"(^\| `machines/([a-z0-9_]+)\.json` \| (.*) \| ([^|]*) \|$)");
    std::map<std::string, ReadmeMachineRow> rows;
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_match(line, match, row) &&
            !std::isdigit(static_cast<unsigned char>(match[2].str().front()))) {
            // emplace keeps the first row when a machine name repeats.
            rows.emplace(match[1], ReadmeMachineRow{match[2], match[3]});
        }
    }
    return rows;
}

}  // namespace pravik::test

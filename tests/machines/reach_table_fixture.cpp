/*
 * Finds the reach tables in the source tree and parses them into rows keyed by device and export,
 * for the tests to compare or rewrite.
 */
#include "tests/machines/reach_table_fixture.h"

#include <utility>

#include "tests/support/log_file.h"
#include "tests/support/source_paths.h"

namespace pravik::test {

std::filesystem::path ReachTableDir()
{
    return SourceDir() / "tests" / "machines" / "reach";
}

std::filesystem::path ReachTableFile(const std::string& machine)
{
    return ReachTableDir() / (machine + ".txt");
}

std::map<std::string, ReachRow> ReadReachTable(const std::filesystem::path& file)
{
    std::map<std::string, ReachRow> rows;
    for (const std::string& line : ReadLines(file)) {
        const std::size_t first = line.find('\t');
        // Carries npos over when there is no first tab, since npos + 1 wraps to 0 and would
        // restart the search.
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (line.empty() || line.front() == '#' || second == std::string::npos) {
            continue;
        }
        ReachRow row{line.substr(0, first), line.substr(first + 1, second - first - 1),
                     line.substr(second + 1)};
        // Of two rows with one key, emplace keeps the first.
        rows.emplace(row.Key(), std::move(row));
    }
    return rows;
}

}  // namespace pravik::test

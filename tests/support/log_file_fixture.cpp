#include "tests/support/log_file.h"

#include <regex>
#include <sstream>

#include "tests/support/scratch_dir.h"

namespace pravik::test {

namespace {
const std::regex kStamp(R"(^\[[0-9]{3}:[0-9]{3}\] )");
}

std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::istringstream text(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string WithoutStamp(const std::string& line)
{
    return std::regex_replace(line, kStamp, "", std::regex_constants::format_first_only);
}

std::vector<std::string> ReadLogLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    for (const std::string& line : ReadLines(path)) {
        lines.push_back(WithoutStamp(line));
    }
    return lines;
}

bool HasStamp(const std::string& line)
{
    return std::regex_search(line, kStamp);
}

}  // namespace pravik::test

#include "tests/support/export_list.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_dir.h"

namespace pravik::test {

namespace {

std::string WithoutComments(const std::string& text)
{
    std::string kept;
    std::size_t from = 0;
    for (std::size_t open = text.find("/*"); open != std::string::npos; open = text.find("/*", from)) {
        kept.append(text, from, open - from);
        const std::size_t close = text.find("*/", open + 2);
        if (close == std::string::npos) {
            throw std::runtime_error("the version script has an open comment");
        }
        from = close + 2;
    }
    return kept.append(text, from);
}

}  // namespace

std::filesystem::path ExportMapFile()
{
    return std::filesystem::path(PRAVIK_SOURCE_DIR) / "pravik/frame/pravik.map";
}

std::vector<std::string> ListedExports()
{
    const std::string script = WithoutComments(ReadFile(ExportMapFile()));
    const std::size_t global = script.find("global:");
    const std::size_t local = script.find("local:");
    if (global == std::string::npos || local == std::string::npos || local < global) {
        throw std::runtime_error("the version script has no global section before its local one");
    }
    std::istringstream section(script.substr(global + 7, local - global - 7));
    std::vector<std::string> listed;
    for (std::string entry; std::getline(section, entry, ';');) {
        std::istringstream words(entry);
        std::string name;
        if (words >> name) {
            listed.push_back(name);
        }
    }
    return listed;
}

}  // namespace pravik::test
